// Not a test: starts the program's windows, draws a term and opens «Besondere Punkte»,
// «Wertetabelle», «Schnittpunkte» (with the next line x, marked), «Tangente» (at 1, drawn) or
// «Integral», so that a screenshot can show them. «integral» draws x^2 with its tangent at 1 and
// shades the area from 0 to 1,5.
//   analysis_shot [punkte|markiert|tabelle|schnittpunkte|tangente|integral] [TERM]
#include "analysis/IntegralWindow.h"
#include "analysis/IntersectionsWindow.h"
#include "analysis/PointsWindow.h"
#include "analysis/TableWindow.h"
#include "analysis/TangentWindow.h"
#include "evaluation/mathVell.h"
#include "mainwindow/Unit1.h"
#include "platform/QtText.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    SetDecimalMark(',');
    const std::string what = argc > 1 ? argv[1] : "punkte";
    const std::string term = argc > 2 ? argv[2] : "1/3*x^3-3*x";
    CreateAllForms();
    Form1->show();
    QTimer::singleShot(300, [=] {
        if (what == "integral") {
            Form1->PlotListAdd("2*x-1");
            Form1->SetTerm("x^2");
            Form1->CBAlle->setChecked(true);
            Form1->Integral1Click(nullptr);
            SetTextOf(IntegralForm->EVon, "0");
            SetTextOf(IntegralForm->EBis, "1,5");
            IntegralForm->BBerechnen->click();
            return;
        }
        Form1->SetTerm(term);
        Form1->Schaubild1Click(nullptr);
        if (what == "tabelle") {
            Form1->Wertetabelle1Click(nullptr);
        } else if (what == "schnittpunkte") {
            Form1->PlotListAdd("x");
            Form1->CBAlle->setChecked(true);
            Form1->Schnittpunkte1Click(nullptr);
            auto* poll = new QTimer(qApp);
            QObject::connect(poll, &QTimer::timeout, [poll] {
                if (IntersectionsForm->Busy())
                    return;
                poll->stop();
                IntersectionsForm->BMarkieren->click();
            });
            poll->start(20);
        } else if (what == "tangente") {
            Form1->OpenTangent("1");
            TangentForm->BZeichnen->click();
        } else {
            Form1->BesonderePunkte1Click(nullptr);
            if (what == "markiert") {
                // The points are found beside the drawing; mark them once they are there.
                auto* poll = new QTimer(qApp);
                QObject::connect(poll, &QTimer::timeout, [poll] {
                    if (PointsForm->Busy())
                        return;
                    poll->stop();
                    PointsForm->BMarkieren->click();
                });
                poll->start(20);
            }
        }
    });
    return app.exec();
}
