// Zoom and pan in the graph window with real wheel, mouse and key events, offscreen on a
// 1024 x 768 screen: one picture centimetre is 64 pixels both ways, the origin at (512, 384).
#include "tests/support/Gui.h"

#include "analysis/PointsWindow.h"
#include "evaluation/mathVell.h"
#include "mainwindow/Unit1.h"
#include "platform/QtText.h"
#include "rendering/ToolHost.h"
#include "rendering/Unit2.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

struct Fields {
    std::string LEx, LEy, x0, y0;
    bool operator==(const Fields&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Fields& f)
{
    return o << f.LEx << " " << f.LEy << " (" << f.x0 << "|" << f.y0 << ")";
}

Fields Now()
{
    return {TextOf(Form1->ELEx), TextOf(Form1->ELEy), TextOf(Form1->Ex0), TextOf(Form1->Ey0)};
}

void Wheel(QPoint at, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWheelEvent e(at, Form2->Image1->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(Form2->Image1, &e);
}

void MoveWithLeftButton(QPoint at)
{
    QMouseEvent e(QEvent::MouseMove, at, Form2->Image1->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(Form2->Image1, &e);
}

class GraphZoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetMainWindow();
        announced_ = 0;
        static bool listening = false;
        if (!listening) {
            Host().ListenToDrawings([](const DrawingInfo&) { ++announced_; });
            listening = true;
        }
        Form1->Schaubild1Click(nullptr);   // x^2, as after Enter in the term box
        ProcessEvents();
        announced_ = 0;
    }
    QRgb At(int x, int y) { return Form2->Image1->Picture.pixel(x, y) & 0xFFFFFF; }
    bool Near(int x, int y, QRgb color, int r = 2)
    {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (At(x + dx, y + dy) == color)
                    return true;
        return false;
    }
    static int announced_;
};
int GraphZoom::announced_ = 0;

TEST_F(GraphZoom, WheelZoomsAroundThePointUnderTheMouse)
{
    ASSERT_TRUE(Near(640, 128, 0xFFFFFF));   // (2|4) on x^2
    // One notch up at (2|4), 2 cm right of and 4 cm above the centre: x0 = 2 - 2/1,25, y0 = 4 - 4/1,25.
    Wheel({640, 128}, 120);
    EXPECT_EQ(Now(), (Fields{"1,25", "1,25", "0,4", "0,8"}));
    ProcessEvents();
    EXPECT_EQ(announced_, 1);
    EXPECT_TRUE(Near(640, 128, 0xFFFFFF));    // (2|4) stays under the mouse
    // 80 pixels a unit now: (1|1) at (512 + 0,6·80 | 384 - 0,2·80), (1,5|2,25) at (600|268).
    EXPECT_TRUE(Near(560, 368, 0xFFFFFF));
    EXPECT_TRUE(Near(600, 268, 0xFFFFFF));
    EXPECT_FALSE(Near(576, 320, 0xFFFFFF));   // where (1|1) was
    EXPECT_EQ(Host().LastDrawing().texts.LEx, "1,25");

    // Shift: LEx only, down, with (576|320) 1 cm right of and above the centre: the value there
    // is 0,4 + 1/1,25 = 1,2, so x0 = 1,2 - 1/1 = 0,2.
    Wheel({576, 320}, -120, Qt::ShiftModifier);
    EXPECT_EQ(Now(), (Fields{"1", "1,25", "0,2", "0,8"}));
    // Ctrl: LEy only, up: 1,25·1,25 = 1,5625, written to the 3 decimals a length of 768 pixels
    // needs; the value 0,8 + 1/1,25 = 1,6 stays: y0 = 1,6 - 1/1,563 = 0,9602, one pixel being
    // 12/(768·1,563) = 0,009997 -> 3 decimals.
    Wheel({576, 320}, 120, Qt::ControlModifier);
    EXPECT_EQ(Now(), (Fields{"1", "1,563", "0,2", "0,96"}));
    // Half notches add up to one.
    Wheel({512, 384}, 60, Qt::ShiftModifier);
    EXPECT_EQ(Now(), (Fields{"1", "1,563", "0,2", "0,96"}));
    Wheel({512, 384}, 60, Qt::ShiftModifier);
    EXPECT_EQ(Now(), (Fields{"1,25", "1,563", "0,2", "0,96"}));
}

TEST_F(GraphZoom, StepsComingFasterThanPicturesGiveOnePictureOfTheLastState)
{
    Wheel({512, 384}, 120);
    Wheel({512, 384}, 120);
    Wheel({512, 384}, -120);
    QTest::keyClick(Form2, Qt::Key_Right);
    EXPECT_TRUE(Form2->StepPending());
    ProcessEvents();
    EXPECT_EQ(announced_, 1);
    // 1,25 -> 1,5625 written 1,563 -> 1,2504 written 1,25; then one centimetre right: 0,8.
    EXPECT_EQ(Now(), (Fields{"1,25", "1,25", "0,8", "0"}));
    const QImage stepped = Form2->Image1->Picture.copy();
    // The same fields drawn by the drawing command give the same picture.
    Form1->Schaubild1Click(nullptr);
    ProcessEvents();
    EXPECT_TRUE(stepped == Form2->Image1->Picture);
}

TEST_F(GraphZoom, DragPansAndAClickStillHidesTheMainWindow)
{
    ASSERT_TRUE(Form1->isVisible());
    // Within the drag distance the picture stays.
    QTest::mousePress(Form2->Image1, Qt::LeftButton, {}, {600, 400});
    MoveWithLeftButton({601, 400});
    ProcessEvents();
    EXPECT_EQ(Now(), (Fields{"1", "1", "0", "0"}));
    // One centimetre right and down: the picture follows while the button is down.
    MoveWithLeftButton({664, 464});
    ProcessEvents();
    EXPECT_EQ(Now(), (Fields{"1", "1", "-1", "1"}));
    EXPECT_TRUE(Near(576 + 64, 320 + 64, 0xFFFFFF));   // (1|1) moved with the mouse
    MoveWithLeftButton({632, 400});                      // half a centimetre right, not down
    QTest::mouseRelease(Form2->Image1, Qt::LeftButton, {}, {632, 400});
    ProcessEvents();
    EXPECT_EQ(Now(), (Fields{"1", "1", "-0,5", "0"}));
    EXPECT_TRUE(Form1->isVisible());   // a drag is no click
    EXPECT_EQ(announced_, 2);

    // Press and release on the spot: the designed click.
    QTest::mouseClick(Form2->Image1, Qt::LeftButton, {}, {300, 300});
    ProcessEvents();
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_EQ(Now(), (Fields{"1", "1", "-0,5", "0"}));

    // The markers are dragged as before, the picture stays.
    Form2->Button1->show();
    QTest::mousePress(Form2->Button1, Qt::LeftButton, {}, {5, 5});
    QMouseEvent move(QEvent::MouseMove, QPointF(45, 25), Form2->Button1->mapToGlobal(QPointF(45, 25)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form2->Button1, &move);
    QTest::mouseRelease(Form2->Button1, Qt::LeftButton, {}, {45, 25});
    ProcessEvents();
    EXPECT_EQ(Form2->Button1->pos(), QPoint(96, 100));
    EXPECT_EQ(Now(), (Fields{"1", "1", "-0,5", "0"}));
    Form2->Button1->move(56, 80);
    Form2->Button1->hide();
}

TEST_F(GraphZoom, KeysPanZoomAndGoHome)
{
    // Home is what the user drew last: LEx 1/2 and y0 1/3, typed.
    SetTextOf(Form1->ELEx, "1/2");
    SetTextOf(Form1->Ey0, "1/3");
    Form1->Ex0KeyDown(Qt::Key_Return);
    ProcessEvents();
    QTest::keyClick(Form2, Qt::Key_Right);   // one centimetre is 2 units: x0 = 2
    QTest::keyClick(Form2, Qt::Key_Up);      // and 1 unit up: 1/3 + 1 written to 0,02 -> 1,33
    EXPECT_EQ(Now(), (Fields{"1/2", "1", "2", "1,33"}));
    QTest::keyClick(Form2, Qt::Key_Left);
    QTest::keyClick(Form2, Qt::Key_Down);
    EXPECT_EQ(Now(), (Fields{"1/2", "1", "0", "0,33"}));
    QTest::keyClick(Form2, Qt::Key_Plus);   // around the centre: only the lengths change
    EXPECT_EQ(Now(), (Fields{"0,625", "1,25", "0", "0,33"}));
    QTest::keyClick(Form2, Qt::Key_Minus);
    QTest::keyClick(Form2, Qt::Key_Minus);
    EXPECT_EQ(Now(), (Fields{"0,4", "0,8", "0", "0,33"}));
    ProcessEvents();
    QTest::keyClick(Form2, Qt::Key_Home);
    EXPECT_EQ(Now(), (Fields{"1/2", "1", "0", "1/3"}));
    ProcessEvents();
    // A zoom step is no drawing the user started: Home still goes back to the typed fields.
    Wheel({700, 200}, 120);
    ProcessEvents();
    QTest::keyClick(Form2, Qt::Key_Home);
    EXPECT_EQ(Now(), (Fields{"1/2", "1", "0", "1/3"}));
    // Other keys do nothing here.
    QTest::keyClick(Form2, Qt::Key_A);
    EXPECT_EQ(Now(), (Fields{"1/2", "1", "0", "1/3"}));
}

TEST_F(GraphZoom, AStepDrawsWhatTheLastCommandDrewAndLeavesTheWindowsAlone)
{
    Form1->PlotListAdd("x");
    Form1->PlotListAdd("Kreis 1 1 0,2");
    Form1->PlotListAdd("1/x");
    Form1->PlotListAdd("Strecke 0 0 2 1");
    Form1->CBAbleitung->setChecked(true);
    Form1->CBAlle->setChecked(true);   // draws the list, the term lines with their derivatives
    ProcessEvents();
    Form1->SetTerm("x^5");              // typed but not drawn
    Form1->ComboBox1->setFocus();
    ProcessEvents();
    ASSERT_TRUE(Form1->isVisible());
    Wheel({700, 200}, -120);
    ProcessEvents();
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Form1->ComboBox1);
    const QImage stepped = Form2->Image1->Picture.copy();
    // x^2 is the light blue head of the list, derivatives red.
    bool lightBlue = false, red = false;
    for (int y = 0; y < stepped.height(); y += 2)
        for (int x = 0; x < stepped.width(); x += 2) {
            const QRgb c = stepped.pixel(x, y) & 0xFFFFFF;
            lightBlue |= c == 0x75CFFF;
            red |= c == 0xFF0000;
        }
    EXPECT_TRUE(lightBlue);
    EXPECT_TRUE(red);
    // The drawing command with the term that was drawn gives the same picture, also where the
    // step drew grid, axes and labels once only.
    Form1->SetTerm("x^2");
    Form1->Schaubild1Click(nullptr);
    ProcessEvents();
    EXPECT_TRUE(stepped == Form2->Image1->Picture);
    {
        QSignalBlocker a(Form1->CBAlle), b(Form1->CBAbleitung);
        Form1->CBAlle->setChecked(false);
        Form1->CBAbleitung->setChecked(false);
    }
}

// Steps lay the ground again only where the last picture drew, evaluate curves on a second
// thread and copy the picture into the window themselves: the window must show exactly the
// picture, and "Letzter Fehler" must tell what the drawing command would tell.
TEST_F(GraphZoom, TheWindowShowsTheSteppedPictureAndItsLastError)
{
    Form1->PlotListAdd("wur(x)");
    Form1->PlotListAdd("ln(x-1)");
    Form1->PlotListAdd("x^3 [-1;1]");
    Form1->CBAbleitung->setChecked(true);
    Form1->CBAlle->setChecked(true);
    ProcessEvents();
    Wheel({300, 200}, 120);
    ProcessEvents();
    QTest::keyClick(Form2, Qt::Key_Left);
    ProcessEvents();
    Wheel({700, 500}, -120);
    ProcessEvents();
    const std::string stepError = LastError;
    EXPECT_FALSE(stepError.empty());
    const QImage stepped = Form2->Image1->Picture.copy();
    const QImage shown = Form2->screen()->grabWindow(Form2->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), stepped.size());
    int differ = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (!Form2->Bx->geometry().contains(x, y) &&
                !(Form2->PointLabel->isVisible() && Form2->PointLabel->geometry().contains(x, y)))
                differ += (shown.pixel(x, y) & 0xFFFFFF) != (stepped.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(differ, 0);
    Form1->Schaubild1Click(nullptr);
    ProcessEvents();
    EXPECT_TRUE(stepped == Form2->Image1->Picture);
    EXPECT_EQ(LastError, stepError);
    {
        QSignalBlocker a(Form1->CBAlle), b(Form1->CBAbleitung);
        Form1->CBAlle->setChecked(false);
        Form1->CBAbleitung->setChecked(false);
    }
}

TEST_F(GraphZoom, ToolWindowsFollowWithoutTakingTheKeys)
{
    Form1->BesonderePunkte1Click(nullptr);
    ProcessEvents();
    ASSERT_TRUE(PointsForm && PointsForm->isVisible());
    Form1->hide();
    Form2->activateWindow();
    ProcessEvents();
    ASSERT_EQ(QApplication::activeWindow(), Form2);
    QTest::keyClick(Form2, Qt::Key_Plus);
    ProcessEvents();
    EXPECT_EQ(announced_, 1);
    EXPECT_EQ(Host().LastDrawing().texts.LEx, "1,25");
    EXPECT_EQ(QApplication::activeWindow(), Form2);
    PointsForm->hide();
}

} // namespace
