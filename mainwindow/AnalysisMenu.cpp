// The main menu's «Besondere Punkte ...» and «Wertetabelle ...», and the host the tool windows
// reach the graph through.
#include "mainwindow/Unit1.h"

#include "analysis/PointsWindow.h"
#include "analysis/TableWindow.h"
#include "analysis/ValueTable.h"
#include "platform/QtText.h"
#include "platform/Screen.h"
#include "rendering/ToolHost.h"
#include "rendering/Unit2.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

class TMainHost : public ToolHost {
public:
    void AppendPlotLines(const std::vector<std::string>& lines) override
    {
        for (const std::string& line : lines)
            Form1->PlotListAdd(line);
    }
    void Redraw(bool wholeList) override
    {
        // Checking "Alle" draws at once.
        if (wholeList && !Form1->CBAlle->isChecked())
            Form1->CBAlle->setChecked(true);
        else
            Form1->Schaubild1Click(nullptr);
    }

protected:
    DrawingInfo DrawingNow() const override
    {
        return MakeDrawingInfo(Form1->CurrentScaleTexts(), Form1->PlotList(), Form2->width(), Form2->height());
    }
};

} // namespace

void InstallMainHost()
{
    static TMainHost host;
    SetHost(&host);
}

void TForm1::BesonderePunkte1Click(QObject*)
{
    // Made at the first use, so that the program starts with its four windows as before.
    if (!PointsForm)
        PointsForm = new TPointsForm();
    PointsForm->ShowPointsFor(Host().LastDrawing());
    PointsForm->show();
    BringToFront(PointsForm);
}

void TForm1::Wertetabelle1Click(QObject*)
{
    if (!TableForm)
        TableForm = new TTableForm();
    const DrawingInfo drawing = Host().LastDrawing();
    const TableRange fields = DefaultTableRange(drawing.xRange.from, drawing.xRange.to);
    SetTextOf(TableForm->EVon, fields.from);
    SetTextOf(TableForm->EBis, fields.to);
    SetTextOf(TableForm->ESchritt, fields.step);
    TableForm->SetTerm(drawing.texts.term);
    TableForm->BBerechnenClick(nullptr);
    TableForm->show();
    BringToFront(TableForm);
}
