# tests of secant
