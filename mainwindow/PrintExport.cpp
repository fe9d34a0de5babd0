#include "mainwindow/Unit1.h"

void TForm1::Schaubilddrucken1Click(QObject*) {}
void TForm1::SchaubildinZwischenablagefrWordetc1Click(QObject*) {}
