// The main menu's «Besondere Punkte ...» and «Wertetabelle ...», and what each drawing tells
// the two windows.
#include "analysis/AnalysisMenu.h"

#include "analysis/PointsWindow.h"
#include "analysis/SpecialPoints.h"
#include "analysis/TableWindow.h"
#include "mainwindow/Unit1.h"
#include "platform/QtText.h"
#include "platform/Screen.h"

#include <QLineEdit>
#include <optional>

namespace {
std::optional<ScaleTexts> gLastDrawing;
} // namespace

ScaleTexts LastDrawingTexts()
{
    return gLastDrawing ? *gLastDrawing : Form1->CurrentScaleTexts();
}

void FollowDrawing()
{
    gLastDrawing = Form1->CurrentScaleTexts();
    // The picture covers the screen: an open window comes back on top of it.
    if (PointsForm && PointsForm->isVisible()) {
        PointsForm->ShowPointsFor(*gLastDrawing);
        BringToFront(PointsForm);
    }
    if (TableForm && TableForm->isVisible()) {
        TableForm->SetTerm(gLastDrawing->term);
        TableForm->BBerechnenClick(nullptr);
        BringToFront(TableForm);
    }
}

void TForm1::BesonderePunkte1Click(QObject*)
{
    // Made at the first use, so that the program starts with its four windows as before.
    if (!PointsForm)
        PointsForm = new TPointsForm();
    PointsForm->ShowPointsFor(LastDrawingTexts());
    PointsForm->show();
    BringToFront(PointsForm);
}

void TForm1::Wertetabelle1Click(QObject*)
{
    if (!TableForm)
        TableForm = new TTableForm();
    const ScaleTexts drawing = LastDrawingTexts();
    const XRange range = PictureXRange(drawing.LEx, drawing.x0);
    const TableRange fields = DefaultTableRange(range.from, range.to);
    SetTextOf(TableForm->EVon, fields.from);
    SetTextOf(TableForm->EBis, fields.to);
    SetTextOf(TableForm->ESchritt, fields.step);
    TableForm->SetTerm(drawing.term);
    TableForm->BBerechnenClick(nullptr);
    TableForm->show();
    BringToFront(TableForm);
}
