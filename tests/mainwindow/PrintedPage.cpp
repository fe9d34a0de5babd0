// Not a test: prints "Beispiel M( 7|6)" with "Alle" and the caption into a PDF file, the page
// shown in the README (docs/printed-m76.pdf; its PNG is `pdftoppm -r 100 -png -singlefile`).
//   QT_QPA_PLATFORM=offscreen printed_page docs/printed-m76.pdf
#include "evaluation/mathVell.h"
#include "mainwindow/Unit1.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: printed_page FILE.pdf\n");
        return 2;
    }
    SetDecimalMark(',');
    int status = 0;
    ShowMessageHook = [&](const std::string& text) {
        std::fprintf(stderr, "%s\n", text.c_str());
        status = 1;
    };
    std::remove(TForm1::ListFileName().c_str());   // start from an empty list
    CreateAllForms();
    Form1->BeispielM751Click(nullptr);
    {
        QSignalBlocker b(Form1->CBAlle);
        Form1->CBAlle->setChecked(true);
    }
    TPrinter::OutputFile = argv[1];
    Form1->Schaubilddrucken1Click(Form1->SchaubilddruckenmitText1);
    std::remove(TForm1::ListFileName().c_str());
    return status;
}
