#include "listwindow/Unit3.h"
#include "mainwindow/Unit1.h"
#include "platform/ListFile.h"
#include "platform/Screen.h"

void TForm1::Listebearbeiten1Click(QObject*)
{
    Form3->show();
    BringToFront(Form3);
    // The window edits a copy; every line ends with CR LF, the last one too.
    Form3->SetMemoText(EncodeListLines(PlotList()));
}
