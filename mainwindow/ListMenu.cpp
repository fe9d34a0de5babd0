#include "listwindow/Unit3.h"
#include "mainwindow/ListFile.h"
#include "mainwindow/Unit1.h"

void TForm1::Listebearbeiten1Click(QObject*)
{
    Form3->show();
    Form3->raise();
    Form3->activateWindow();
    // The window edits a copy; every line ends with CR LF, the last one too.
    Form3->SetMemoText(EncodeListLines(PlotList()));
}
