// Where the windows stand on the screen it runs on (1024 x 768, or a scaled 1920 x 1080 and
// 3840 x 2160: a logical 1280 x 720): inside the area left to windows, none over another.
#include "analysis/ParameterWindow.h"
#include "analysis/PointsWindow.h"
#include "analysis/TableWindow.h"
#include "analysis/ToolPlaces.h"

#include "listwindow/Unit3.h"
#include "mainwindow/Unit1.h"
#include "platform/Dialogs.h"
#include "platform/QtText.h"
#include "platform/WindowPlace.h"
#include "secant/Unit4.h"
#include "tests/support/Gui.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Formats a rectangle for the failure messages: QRect(318, 163, 397, 98) becomes "318,163 397x98".
std::string Show(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
        + std::to_string(r.height());
}

TEST(ToolFrames, SideBySideClearOfTheOthers)
{
    struct Case {
        const char* name;
        // The braces below fill the area left to windows, the main window's frame and the secant
        // window's frame, in that order. An empty third member stands for a secant window that is
        // not open.
        ToolRoom room;
    };
    // The main window at two places: where the 1024 x 768 case has it, and pushed into the top
    // left corner. The secant frames in the two "secant window open" cases sit on the bottom edge:
    // 720 - 200 = 520 and 768 - 200 = 568.
    const QRect main1024(318, 163, 397, 98), corner(0, 0, 397, 98);
    for (const Case& c : {
             Case{"1024 x 768, main window at its place", {QRect(0, 0, 1024, 768), main1024, {}}},
             Case{"1280 x 720, secant window open", {QRect(0, 0, 1280, 720), corner, QRect(246, 520, 812, 200)}},
             Case{"1024 x 768, secant window open", {QRect(0, 0, 1024, 768), corner, QRect(246, 568, 812, 200)}},
             Case{"1280 x 720, a panel above, main window lower", {QRect(0, 30, 1280, 690), QRect(318, 163, 397, 140), {}}},
             Case{"800 x 600, secant window where it was made", {QRect(0, 0, 800, 600), main1024, QRect(246, 89, 812, 300)}},
         }) {
        SCOPED_TRACE(c.name);
        // The binding depends on the order of the result: the points window first, the table
        // second.
        const auto [points, table] = ToolFrames(c.room);
        EXPECT_TRUE(c.room.area.contains(points)) << Show(points);
        EXPECT_TRUE(c.room.area.contains(table)) << Show(table);
        // Windows that merely touch pass, because QRect::intersects needs at least one shared
        // pixel.
        EXPECT_FALSE(points.intersects(table)) << Show(points) << " " << Show(table);
        for (const QRect& r : {points, table}) {
            // A null rectangle intersects nothing, so this holds by itself in the cases without a
            // secant window.
            EXPECT_FALSE(r.intersects(c.room.secantFrame)) << Show(r);
            EXPECT_FALSE(r.intersects(c.room.mainFrame)) << Show(r);
            // The tool windows may be made smaller than kPointsSize and kTableSize to fit, but not
            // below these limits. Without them a layout could meet the other checks with windows
            // too small to use.
            EXPECT_GE(r.width(), kToolMinWidth) << Show(r);
            EXPECT_GE(r.height(), kToolMinHeight) << Show(r);
        }
        // Even when space is short, the points window starts at the left edge of the area and both
        // windows share one top edge.
        EXPECT_EQ(points.left(), c.room.area.left());
        EXPECT_EQ(points.top(), table.top());
    }
    // Where there is room, the places they are made for.
    const auto [points, table] = ToolFrames({QRect(0, 0, 1280, 1024), QRect(318, 163, 397, 98), {}});
    // With 1024 rows of height nothing has to shrink, so the exact sizes and the gap between the
    // windows can be checked here.
    EXPECT_EQ(points, QRect(QPoint(0, kToolTop), kPointsSize));
    EXPECT_EQ(table, QRect(QPoint(kPointsSize.width() + kToolGap, kToolTop), kTableSize));
}

TEST(ParameterFrame, BesideTheMainWindowWhereThereIsRoom)
{
    // The frame and size that the sums in the case comments start from.
    const QRect main(318, 163, 397, 98);
    const QSize size(560, 85);
    const struct {
        // Above or below the main window, the expected frame keeps the main window's left edge
        // unless it has to be pushed inside. In the 800 x 600 case 300 + 560 passes the right
        // edge, so it lands at 800 - 560 = 240.
        QRect area, main, expected;
    } cases[] = {
        // Right of it (725 = 318 + 397 + 10) on a wide screen.
        {QRect(0, 0, 1920, 1080), main, QRect(725, 163, 560, 85)},
        // 725 + 560 > 1024 and 1280: above it, 163 - 10 - 85 = 68.
        {QRect(0, 0, 1024, 768), main, QRect(318, 68, 560, 85)},
        {QRect(0, 0, 1280, 720), main, QRect(318, 68, 560, 85)},
        // Without the main window: beside its place.
        {QRect(0, 0, 1024, 768), QRect(), QRect(318, 68, 560, 85)},
        // No room above: below it, 98 + 10; pushed left to stay inside.
        {QRect(0, 0, 800, 600), QRect(300, 0, 397, 98), QRect(240, 108, 560, 85)},
        // No room anywhere: right of it, pushed inside the screen (700 - 560 = 140).
        {QRect(0, 0, 700, 150), QRect(0, 0, 397, 98), QRect(140, 0, 560, 85)},
    };
    // The secant frame is left empty, so only the area, the main window and the size decide the
    // place.
    for (const auto& c : cases)
        EXPECT_EQ(ParameterFrame({c.area, c.main, {}}, size), c.expected) << Show(c.area) << " " << Show(c.main);
}

// Works on the program's real forms, which are global and outlive a single test. SetUp therefore
// resets the main window and TearDown puts away what the tests opened. The expectations compare
// frame geometry, title bar and borders included, with the area the desktop leaves free.
class WindowLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetMainWindow();
        // The available geometry leaves out panels and task bars, which the full screen geometry
        // would include. It is read anew for each test.
        area_ = QGuiApplication::primaryScreen()->availableGeometry();
    }
    void TearDown() override
    {
        // A test may never have opened some of these windows, so null pointers are passed over.
        for (QWidget* w : std::initializer_list<QWidget*>{PointsForm, TableForm, Form3, Form4})
            if (w)
                w->hide();
        // The secant test moves this window to the bottom of the screen. Place and size are put
        // back so that the next test does not depend on the order in which the tests run.
        Form4->move(246, 89);
        Form4->resize(Form4->sizeHint());
    }
    static void WaitForWindows()
    {
        // Runs the event loop for up to 60 seconds until neither window is busy; a window not yet
        // created counts as idle. ASSERT_TRUE leaves only this helper: after a timeout the test is
        // marked as failed, but the calling test goes on.
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return !(PointsForm && PointsForm->Busy()) && !(TableForm && TableForm->Busy()); }, 60000));
    }
    void ExpectInside(const QWidget* w) const
    {
        // QRect::contains accepts a frame that touches the edge of the area, so a window flush
        // with the border passes.
        EXPECT_TRUE(area_.contains(w->frameGeometry()))
            << w->windowTitle().toStdString() << " at " << Show(w->frameGeometry()) << " in " << Show(area_);
    }
    static void ExpectApart(const QWidget* a, const QWidget* b)
    {
        // Two frames side by side pass: one ending at column 99 and one starting at column 100
        // share no pixel.
        EXPECT_FALSE(a->frameGeometry().intersects(b->frameGeometry()))
            << a->windowTitle().toStdString() << " " << Show(a->frameGeometry()) << " / "
            << b->windowTitle().toStdString() << " " << Show(b->frameGeometry());
    }
    QRect area_;
};

TEST_F(WindowLayout, EveryWindowInsideTheScreenNoneOverAnother)
{
    // The term has to be set before the clicks, which draw the graph and open the points and table
    // windows for it.
    Form1->SetTerm("1/3*x^3-3*x");
    Form1->Schaubild1Click(nullptr);
    Form1->BesonderePunkte1Click(nullptr);
    Form1->Wertetabelle1Click(nullptr);
    // The frames are compared only after both calculations have ended and the pending events have
    // been handled, so that late moves and resizes are included.
    WaitForWindows();
    ProcessEvents();
    for (const QWidget* w : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(PointsForm),
                             static_cast<QWidget*>(TableForm)})
        ExpectInside(w);
    ExpectApart(Form1, PointsForm);
    ExpectApart(Form1, TableForm);
    ExpectApart(PointsForm, TableForm);
    // The places they are made for, where the screen has room for them.
    if (area_.width() >= 1120 && area_.height() >= 270 + 440) {
        // Checked only from 1120 x 710 of free space. A screen 1024 wide skips this, since there
        // the windows may be narrower or stand elsewhere.
        EXPECT_EQ(PointsForm->frameGeometry().topLeft(), QPoint(0, kToolTop));
        EXPECT_EQ(TableForm->frameGeometry().topLeft(), QPoint(kPointsSize.width() + kToolGap, kToolTop));
    }

    // The secant window opens at the bottom, always on top: the others make room.
    Form1->Newton1Click(nullptr);
    // The tool windows may calculate again once they have made room, so the wait is repeated
    // before anything is measured.
    WaitForWindows();
    ProcessEvents();
    ASSERT_TRUE(Form4->isVisible());
    // QRect::bottom() is the last row inside, hence the + 1. An area of rows 0 to 719 gives 719 +
    // 1 - 200 = 520, the top used for the secant frame in the ToolFrames cases.
    EXPECT_EQ(Form4->frameGeometry().top(), area_.bottom() + 1 - 200);
    for (const QWidget* w : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(PointsForm),
                             static_cast<QWidget*>(TableForm), static_cast<QWidget*>(Form4)})
        ExpectInside(w);
    // Form4 is tested against each of the others, because a window that stays on top would hide
    // whatever lies under it.
    for (const QWidget* w : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(PointsForm),
                             static_cast<QWidget*>(TableForm)})
        ExpectApart(w, Form4);
    ExpectApart(Form1, PointsForm);
    ExpectApart(PointsForm, TableForm);
    // The cut notice and the table's message line lie inside their windows.
    for (QWidget* label : {static_cast<QWidget*>(PointsForm->LHinweis), static_cast<QWidget*>(TableForm->LHinweis)})
        EXPECT_LE(label->geometry().bottom(), label->window()->height() - 1);
    Form4->Datei1Click(nullptr);

    // The list window, on any screen.
    Form1->Listebearbeiten1Click(nullptr);
    ProcessEvents();
    ExpectInside(Form3);
    Form3->BAbbruchClick(nullptr);
}

TEST_F(WindowLayout, TheParameterWindowLeavesTheMainWindowFree)
{
    Form1->SetTerm("x^3-t*x");
    Form1->Schaubild1Click(nullptr);
    Form1->Parameter1Click(nullptr);
    ProcessEvents();
    // Stops the test before a null ParameterForm is used below.
    ASSERT_TRUE(ParameterForm && ParameterForm->isVisible());
    ExpectInside(ParameterForm);
    ExpectApart(Form1, ParameterForm);
    // TearDown does not hide this window, so the test closes it itself and lets the close take
    // effect.
    ParameterForm->close();
    ProcessEvents();
}

TEST_F(WindowLayout, LongTextsStayInTheirWindows)
{
    // An accepted term of 801 characters.
    std::string term = "x";
    // Each round adds two characters to a single "x", so the length runs 1, 3, 5 and ends at
    // exactly 801.
    while (term.size() < 801)
        term += "+x";
    Form1->SetTerm("x^2");
    Form1->Schaubild1Click(nullptr);
    Form1->BesonderePunkte1Click(nullptr);
    Form1->Wertetabelle1Click(nullptr);
    WaitForWindows();
    // The frames under a short term are the measure: the long term must neither widen nor move the
    // windows.
    const QRect points = PointsForm->frameGeometry(), table = TableForm->frameGeometry();
    Form1->SetTerm(term.substr(0, 801));
    Form1->Schaubild1Click(nullptr);
    WaitForWindows();
    ProcessEvents();
    EXPECT_EQ(PointsForm->frameGeometry(), points);
    EXPECT_EQ(TableForm->frameGeometry(), table);
    // The tool tip must carry the whole term, not a shortened one. ToCp gives one byte per
    // character, so the umlaut counts once and the length is 5 + 801 + 21 = 827.
    EXPECT_EQ(ToCp(PointsForm->LBereich->toolTip()).size(), 5 + 801 + std::string("   f\xFCr x von -8 bis 8").size());

    // The table's messages: nothing lies beyond the right edge.
    Form1->SetTerm("ln(x)");
    Form1->Schaubild1Click(nullptr);
    // From -0,0001 to 0 in steps of 1/10000, ln(x) is undefined at both places, so the table has
    // to write its logarithm message.
    SetTextOf(TableForm->EVon, "-0,0001");
    SetTextOf(TableForm->EBis, "0");
    SetTextOf(TableForm->ESchritt, "1/10000");
    TableForm->BBerechnenClick(nullptr);
    WaitForWindows();
    ProcessEvents();
    // Makes sure the message is there; an empty memo would pass the scroll bar check without
    // showing anything.
    ASSERT_NE(TableForm->Memo1->toPlainText().indexOf(QStringLiteral("Logarithmus")), -1);
    // A maximum of 0 means there is nothing to scroll to, so each line fits the width of the memo.
    EXPECT_EQ(TableForm->Memo1->horizontalScrollBar()->maximum(), 0);
    ExpectInside(TableForm);
}

TEST_F(WindowLayout, ButtonTextsKeepTheirMargins)
{
    Form1->BesonderePunkte1Click(nullptr);
    WaitForWindows();
    Form1->Listebearbeiten1Click(nullptr);
    ProcessEvents();
    for (const QPushButton* b : {PointsForm->BMarkieren, Form3->BZurueck}) {
        const int text = b->fontMetrics().horizontalAdvance(b->text());
        // Four pixels are kept on each side: a text 60 pixels wide needs a button of at least 68.
        // The text is measured in the button's own font, so the check follows the font in use.
        EXPECT_GE(b->width() - text, 2 * 4) << b->text().toStdString() << ": " << b->width() << " for " << text;
    }
    Form3->BAbbruchClick(nullptr);
}

TEST_F(WindowLayout, MessageBoxesHaveOnlyACloseButton)
{
    auto hook = std::move(ShowMessageHook);
    // Without a hook ShowMessage opens a real box. Moving from the hook does not promise to leave
    // it empty, so it is cleared explicitly.
    ShowMessageHook = nullptr;
    Qt::WindowFlags flags;
    bool seen = false;
    QTimer poll;
    // ShowMessage blocks until the box is closed, but the box's own event loop still delivers
    // timer ticks. The flags are therefore read from inside that loop, and closing the box lets
    // ShowMessage return.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            flags = box->windowFlags();
            seen = true;
            box->close();
        }
    });
    poll.start(10);
    ShowMessage("Test");
    // Restored before the assertion, so that a failure does not leave later tests without their
    // hook.
    ShowMessageHook = std::move(hook);
    ASSERT_TRUE(seen);
    // The toolkit adds the system menu hint to a close button; nothing else may come with it.
    EXPECT_EQ(flags & ~Qt::WindowSystemMenuHint, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}
} // namespace
