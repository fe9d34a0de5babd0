# tests of rendering
