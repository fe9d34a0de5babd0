// The main menu's analysis windows, and the host the tool windows reach the graph through.
#include "mainwindow/Unit1.h"

#include "analysis/IntersectionsWindow.h"
#include "analysis/IntegralWindow.h"
#include "analysis/PointsWindow.h"
#include "analysis/TableWindow.h"
#include "analysis/TangentWindow.h"
#include "analysis/ToolPlaces.h"
#include "analysis/ValueTable.h"
#include "platform/QtText.h"
#include "platform/Screen.h"
#include "platform/WindowPlace.h"
#include "rendering/Renderer.h"
#include "rendering/ToolHost.h"
#include "rendering/Unit2.h"
#include "secant/Unit4.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// A window opened after the first two stands where it covers none of the open ones.
void PlaceFurtherWindow(QWidget* window, QSize size)
{
    const bool secantOpen = Form4 && Form4->isVisible();
    const ToolRoom room{AvailableArea(Form1), OuterFrame(Form1), secantOpen ? OuterFrame(Form4) : QRect()};
    std::vector<QRect> taken;
    for (QWidget* w : {(QWidget*)PointsForm, (QWidget*)TableForm, (QWidget*)IntersectionsForm, (QWidget*)TangentForm,
                       (QWidget*)IntegralForm})
        if (w && w != window && w->isVisible())
            taken.push_back(OuterFrame(w));
    if (secantOpen)
        taken.push_back(room.secantFrame);
    SetOuterFrame(window, FurtherToolFrame(room, size, taken));
}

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
    for (const auto& [w, size] : {std::pair<QWidget*, QSize>{IntersectionsForm, kIntersectionsSize},
                                  {TangentForm, kTangentSize}, {IntegralForm, kIntegralSize}}) {
        if (!w || !w->isVisible())
            continue;
        const QRect now = OuterFrame(w);
        if (!room.area.contains(now) || now.intersects(room.mainFrame) || (secantOpen && now.intersects(room.secantFrame)))
            PlaceFurtherWindow(w, size);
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
    void DrawIntoPicture(const std::vector<std::string>& lines) override
    {
        // As a curve of the screen picture is drawn: white on the black ground.
        for (const std::string& line : lines)
            DrawGraph(false, line, Form2->Canvas(), TPenStyle::psSolid, 1, clWhite, 0, Form2->height(),
                      Form2->width(), 50, false, Form1->CurrentScaleTexts());
        Form2->ShowPicture();
    }

protected:
    DrawingInfo DrawingNow() const override
    {
        DrawingInfo d =
            MakeDrawingInfo(Form1->CurrentScaleTexts(), Form1->PlotList(), Form2->width(), Form2->height());
        d.wholeList = Form1->CBAlle->isChecked();
        return d;
    }
};

} // namespace

void InstallMainHost()
{
    static TMainHost host;
    SetHost(&host);
    // After the open tool windows have followed a drawing, they are put clear of the others.
    static bool placing = false;
    if (!placing) {
        placing = true;
        host.ListenToDrawings([](const DrawingInfo&) { PlaceToolWindows(); });
    }
}

void TForm1::BesonderePunkte1Click(QObject*)
{
    // Made at the first use, so that the program starts with its four windows as before.
    if (!PointsForm)
        PointsForm = new TPointsForm();
    WatchSecantWindow();
    PointsForm->ShowPointsFor(Host().LastDrawing());
    if (!PointsForm->isVisible())
        PlaceToolWindows(PointsForm);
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
    WatchSecantWindow();
    if (!TableForm->isVisible())
        PlaceToolWindows(TableForm);
    TableForm->show();
    BringToFront(TableForm);
}

namespace {
// Shows a tool window made at its first use, placed when it was closed, on top of the picture.
template <class Form>
Form* OpenToolWindow(Form*& form, QSize size)
{
    if (!form)
        form = new Form();
    WatchSecantWindow();
    if (!form->isVisible())
        PlaceFurtherWindow(form, size);
    form->show();
    BringToFront(form);
    return form;
}
} // namespace

void TForm1::Schnittpunkte1Click(QObject*)
{
    OpenToolWindow(IntersectionsForm, kIntersectionsSize)->ShowIntersectionsFor(Host().LastDrawing());
}

void TForm1::Tangente1Click(QObject*)
{
    // The field keeps what the user typed while the window is open; opened anew it starts at 0.
    OpenTangent(TangentForm && TangentForm->isVisible() ? TextOf(TangentForm->Ex0) : "0");
}

void TForm1::OpenTangent(const std::string& x0)
{
    if (!TangentForm)
        TangentForm = new TTangentForm();
    {
        QSignalBlocker block(TangentForm->Ex0);
        SetTextOf(TangentForm->Ex0, x0);
    }
    OpenToolWindow(TangentForm, kTangentSize)->ShowTangentFor(Host().LastDrawing());
}

void TForm1::Integral1Click(QObject*)
{
    OpenToolWindow(IntegralForm, kIntegralSize)->Follow(Host().LastDrawing(), true);
}
