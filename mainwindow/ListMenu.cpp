#include "listwindow/Unit3.h"
#include "mainwindow/Unit1.h"
#include "platform/ListFile.h"
#include "platform/Screen.h"
#include "platform/WindowPlace.h"

void TForm1::Listebearbeiten1Click(QObject*)
{
    // On a small screen its designed place would reach below the lower edge. Once shown, the
    // window manager's frame is known for sure.
    KeepInsideArea(Form3);
    Form3->show();
    KeepInsideArea(Form3);
    BringToFront(Form3);
    // The window edits a copy; every line ends with CR LF, the last one too.
    Form3->SetMemoText(EncodeListLines(PlotList()));
}
