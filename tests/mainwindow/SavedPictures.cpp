// Not a test: saves "Beispiel Liste" with "Auch Ableitung" as PNG, SVG and PDF, the files shown
// in the README (docs/beispiel-liste.*), on an offscreen screen of 1024 x 768.
//   QT_QPA_PLATFORM=offscreen:configfile=tests/support/screens-1024x768.json saved_pictures docs/beispiel-liste
#include "evaluation/mathVell.h"
#include "listwindow/Unit3.h"
#include "mainwindow/GraphOutput.h"
#include "mainwindow/Unit1.h"
#include "platform/Dialogs.h"
#include "platform/ListFile.h"

#include <QApplication>
#include <QCheckBox>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: saved_pictures PATH-WITHOUT-EXTENSION\n");
        return 2;
    }
    SetDecimalMark(',');
    int status = 0;
    ShowMessageHook = [](const std::string&) {};   // the example's explanation
    std::remove(TForm1::ListFileName().c_str());   // start from an empty list
    CreateAllForms();
    Form1->BeispielListe1Click(nullptr);
    Form3->hide();
    {
        QSignalBlocker b(Form1->CBAbleitung);
        Form1->CBAbleitung->setChecked(true);
    }
    Form1->Schaubild1Click(nullptr);
    const std::pair<PictureFormat, const char*> formats[] = {
        {PictureFormat::Png, ".png"}, {PictureFormat::Svg, ".svg"}, {PictureFormat::Pdf, ".pdf"}};
    for (const auto& [format, ext] : formats) {
        std::string bytes, error;
        if (!GraphFileBytes(format, bytes, error) || !WriteFileAtomically(argv[1] + std::string(ext), bytes, error)) {
            std::fprintf(stderr, "%s%s: %s\n", argv[1], ext, error.c_str());
            status = 1;
        }
    }
    std::remove(TForm1::ListFileName().c_str());
    return status;
}
