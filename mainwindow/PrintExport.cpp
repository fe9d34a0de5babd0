// The menu "Drucken": the graph on paper, and the white picture for the clipboard.
#include "mainwindow/Unit1.h"
#include "mainwindow/GraphOutput.h"

#include "platform/Cp1252.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"
#include "rendering/Surfaces.h"
#include "rendering/Unit2.h"

#include <QCheckBox>
#include <QPushButton>

void PrintGraphPage(TPrinter& printer, const std::vector<std::string>& list, bool withText)
{
    const bool derivative = Form1->CBAbleitung->isChecked();
    if (Form1->CBAlle->isChecked()) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (derivative)
                PlotOnPrinter(printer, true, list[i], TPenStyle::psSolid, 1, false);
            PlotOnPrinter(printer, false, list[i], TPenStyle::psSolid, 2, withText && i == 0);
        }
    } else {
        // Only the term as typed, and never a caption.
        const std::string term = Form1->Term();
        if (derivative)
            PlotOnPrinter(printer, true, term, TPenStyle::psSolid, 1, false);
        PlotOnPrinter(printer, false, term, TPenStyle::psSolid, 2, false);
    }
}

void TForm1::Schaubilddrucken1Click(QObject* Sender)
{
    TPrinter printer;
    std::string error;
    auto fail = [&] {
        ShowMessage(Utf8ToCp1252("Das Schaubild kann nicht gedruckt werden: ") + Utf8ToCp1252(error));
    };
    if (!printer.BeginDoc("", error)) {
        fail();
        return;
    }
    if (CBAlle->isChecked())
        PromoteTerm(Term());
    PrintGraphPage(printer, PlotList(), Sender == SchaubilddruckenmitText1);
    if (!printer.EndDoc(error))
        fail();
}

void TForm1::SchaubildinZwischenablagefrWordetc1Click(QObject*)
{
    StartGraph(clWhite);
    std::vector<std::string> lines = PlotList();
    if (!CBAlle->isChecked())
        lines = {lines.empty() ? std::string() : lines.front()};
    for (const std::string& line : lines) {
        if (CBAbleitung->isChecked())
            PlotOnScreen(true, line, TPenStyle::psSolid, clBlack, 50, false);
        PlotOnScreen(false, line, TPenStyle::psSolid, clWhite, 50, false);
    }
    Form2->Button1->show();
    Form2->Button2->show();
    Form2->Button3->show();
    Form2->Button3->move(Form2->Button3->x(), 1);
    Form2->Button1->raise();
    Form2->Button2->raise();
    Form2->Button3->raise();
    const std::string text = MessageLines({
        "Jetzt auf dem Schaubild die zwei Punkte setzten!",
        "1. Punkt: Rechtecksauschnitt links oben.",
        "2. Punkt: Rechtecksauschnitt rechts unten.",
        "",
        "Ziehen Sie Punkt 1 und Punkt 2 an die richtige Position!",
        "Dann: \"Kopieren in die Zwischeablage aufrufen!",
        "",
        "Bei Punkt 1 ist die linke obere Ecke maßgebend (°)",
        "Bei Punkt 2 ist die rechte untere Ecke maßgebend(.)"});
    ShowMessage(text);
    hide();
}
