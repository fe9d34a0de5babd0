# tests of listwindow
