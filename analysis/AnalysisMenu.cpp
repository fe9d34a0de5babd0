// The main menu's «Besondere Punkte ...» and «Wertetabelle ...», and what each drawing tells
// the two windows.
#include "analysis/AnalysisMenu.h"

#include "analysis/PointsWindow.h"
#include "analysis/SpecialPoints.h"
#include "analysis/TableWindow.h"
#include "analysis/ToolPlaces.h"
#include "mainwindow/Unit1.h"
#include "platform/QtText.h"
#include "platform/Screen.h"
#include "platform/WindowPlace.h"
#include "secant/Unit4.h"

#include <QEvent>
#include <QLineEdit>
#include <optional>

namespace {
std::optional<ScaleTexts> gLastDrawing;

// Puts the open analysis windows back where they stand clear of the others: `opened` at its
// place in any case, the others only when they leave the screen or cover another window.
void PlaceToolWindows(QWidget* opened = nullptr)
{
    const bool secantOpen = Form4 && Form4->isVisible();
    const ToolRoom room{AvailableArea(Form1), OuterFrame(Form1), secantOpen ? OuterFrame(Form4) : QRect()};
    const auto [pointsFrame, tableFrame] = ToolFrames(room);
    struct Tool {
        QWidget* window;
        QRect place;
        QWidget* other;
    };
    for (const Tool& t : {Tool{PointsForm, pointsFrame, TableForm}, Tool{TableForm, tableFrame, PointsForm}}) {
        if (!t.window || (t.window != opened && !t.window->isVisible()))
            continue;
        const QRect now = OuterFrame(t.window);
        const bool clear = room.area.contains(now) && !now.intersects(room.mainFrame)
            && !(secantOpen && now.intersects(room.secantFrame))
            && !(t.other && t.other->isVisible() && now.intersects(OuterFrame(t.other)));
        if (t.window == opened || !clear)
            SetOuterFrame(t.window, t.place);
    }
}

// The secant window stays on top: when it shows, moves or grows, the analysis windows make room.
class FollowSecantWindow : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)
            PlaceToolWindows();
        return QObject::eventFilter(watched, event);
    }
};

void WatchSecantWindow()
{
    static FollowSecantWindow* watcher = nullptr;
    if (watcher || !Form4)
        return;
    watcher = new FollowSecantWindow(Form4);
    Form4->installEventFilter(watcher);
}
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
    PlaceToolWindows();
}

void TForm1::BesonderePunkte1Click(QObject*)
{
    // Made at the first use, so that the program starts with its four windows as before.
    if (!PointsForm)
        PointsForm = new TPointsForm();
    WatchSecantWindow();
    PointsForm->ShowPointsFor(LastDrawingTexts());
    if (!PointsForm->isVisible())
        PlaceToolWindows(PointsForm);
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
    WatchSecantWindow();
    if (!TableForm->isVisible())
        PlaceToolWindows(TableForm);
    TableForm->show();
    BringToFront(TableForm);
}
