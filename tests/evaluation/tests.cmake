# tests of evaluation
