#include "mainwindow/Unit1.h"

void TForm1::Beispiel21Click(QObject*) {}
void TForm1::Beispiel11Click(QObject*) {}
void TForm1::Beispiel31Click(QObject*) {}
void TForm1::Beispiel41Click(QObject*) {}
void TForm1::BeispielListe1Click(QObject*) {}
void TForm1::Beispielabschnittweisedefiniert1Click(QObject*) {}
void TForm1::BeispielM751Click(QObject*) {}
void TForm1::ber1Click(QObject*) {}
void TForm1::Hinweise1Click(QObject*) {}
void TForm1::LezterFehler1Click(QObject*) {}
