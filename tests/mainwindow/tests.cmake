# tests of mainwindow
