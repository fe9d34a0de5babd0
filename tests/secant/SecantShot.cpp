// Not a test: starts the program's windows and runs "Beispiel 1" of the secant window with a
// few steps, so that a screenshot can show the window and the picture.
//   secant_shot [STEPS] [lupe] [regula]
#include "evaluation/mathVell.h"
#include "mainwindow/Unit1.h"
#include "secant/Unit4.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    SetDecimalMark(',');
    const int steps = argc > 1 ? std::atoi(argv[1]) : 3;
    bool lupe = false, regula = false;
    for (int i = 2; i < argc; ++i) {
        lupe = lupe || std::strcmp(argv[i], "lupe") == 0;
        regula = regula || std::strcmp(argv[i], "regula") == 0;
    }
    CreateAllForms();
    Form1->show();
    QTimer::singleShot(300, [=] {
        Form4->Beispiel12Click(nullptr);
        if (regula)
            Form4->RadioGroup1->SetItemIndex(1);
        for (int i = 0; i < steps; ++i)
            Form4->BnextClick(Form4->Bnext);
        if (lupe)
            Form4->BLupeClick(Form4->BLupe);
    });
    return app.exec();
}
