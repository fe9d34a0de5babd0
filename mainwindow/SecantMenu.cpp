#include "mainwindow/Unit1.h"

void TForm1::Newton1Click(QObject*) {}
void TForm1::Bespiel1Click(QObject*) {}
