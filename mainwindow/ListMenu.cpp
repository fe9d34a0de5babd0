#include "mainwindow/Unit1.h"

void TForm1::Listebearbeiten1Click(QObject*) {}
