// The menu "Drucken": the graph on paper, and the white picture for the clipboard.
#include "mainwindow/Unit1.h"

#include "platform/Cp1252.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"
#include "rendering/Surfaces.h"
#include "rendering/Unit2.h"

#include <QCheckBox>
#include <QPushButton>

// Serves more than one sender: only SchaubilddruckenmitText1 turns on the last argument of the
// request.
void TForm1::Schaubilddrucken1Click(QObject* Sender)
{
    TPrinter printer;
    std::string error;
    // Captures error by reference, so it shows the reason from BeginDoc or EndDoc, whichever
    // failed.
    auto fail = [&] {
        ShowMessage(Utf8ToCp1252("Das Schaubild kann nicht gedruckt werden: ") + Utf8ToCp1252(error));
    };
    if (!printer.BeginDoc("", error)) {
        fail();
        return;
    }
    // Must come before the request below, which reads PlotList().
    if (CBAlle->isChecked())
        PromoteTerm(Term());
    DrawOnPaper(printer, MakePictureRequest(Surface::Paper, CurrentScaleTexts(), PlotList(), CBAlle->isChecked(),
                                            CBAbleitung->isChecked(), Sender == SchaubilddruckenmitText1));
    // A job can still fail on closing, after all drawing is done, so this result is reported too.
    if (!printer.EndDoc(error))
        fail();
}

void TForm1::SchaubildinZwischenablagefrWordetc1Click(QObject*)
{
    DrawOnScreen(Surface::Clipboard);
    Form2->Button1->show();
    Form2->Button2->show();
    Form2->Button3->show();
    // Only the height changes; the button keeps its x.
    Form2->Button3->move(Form2->Button3->x(), 1);
    // Raised in this order, Button3 ends up on top wherever the buttons overlap.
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
    // The main window goes last, once the instructions have been shown.
    hide();
}
