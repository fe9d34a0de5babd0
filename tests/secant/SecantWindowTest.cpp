// The secant window driven through its handlers, as a pupil would click through a run.
#include "secant/Unit4.h"

#include "evaluation/mathVell.h"
#include "mainwindow/Unit1.h"
#include "platform/QtText.h"
#include "secant/SecantText.h"
#include "tests/support/Gui.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTest>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {
using Lines = std::vector<std::string>;

// The first start field falls back to -10 and the second to 10. The second message also serves for
// two equal start values, although its text speaks of something that is not a number.
const std::string kMsgMinus10 =
    U("Fehler: Startwert ist keine Zahl!\r(Er wird auf -10 gesetzt. Ändere ihn gegebenenfalls.");
const std::string kMsg10 =
    U("Fehler: Startwert ist keine Zahl!\r(Er wird auf 10 gesetzt. Ändere ihn gegebenenfalls.");
const std::string kMsgSameSign =
    "Sie starten mit zwei Werten, bei denen f gleiches Vorzeichen hat. Ob das gut geht?";

// An empty text gives no lines at all, so that an empty memo compares equal to an empty list and
// Memo().empty() works. Otherwise the text is cut at each line break.
Lines Split(const std::string& text)
{
    Lines out;
    if (text.empty())
        return out;
    std::size_t start = 0;
    for (;;) {
        auto nl = text.find('\n', start);
        out.push_back(text.substr(start, nl - start));
        if (nl == std::string::npos)
            return out;
        start = nl + 1;
    }
}

// The tests work on the program's own windows Form1 and Form4 and on the globals StepIndex, NextX1
// and NextX2, which outlive a single test. SetUp therefore has to put back everything a test can
// change and a later one relies on; a test that touches further state needs a line here.
class SecantWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 0 means that no step has been made: the next step then reads the start fields instead of
        // the stored pair.
        StepIndex = 0;
        NextX1 = NextX2 = 0;
        Form4->hide();
        for (QLineEdit* e : {Form4->EStart1, Form4->EStart2, Form4->Ey1, Form4->Ey2, Form4->Exm, Form4->Eym})
            SetTextOf(e, " ");
        Form4->Memo1->clear();
        Form4->CBSekante->setChecked(true);
        // -1 means no method chosen, which lets the tests see whether a command selects one.
        Form4->RadioGroup1->SetItemIndex(-1);
        Form4->move(246, 89);
        Form1->PlotListClear();
        Form1->SetTerm("x^2 - 3");
        SetTextOf(Form1->ELEx, "1");
        SetTextOf(Form1->ELEy, "1");
        SetTextOf(Form1->Ex0, "0");
        SetTextOf(Form1->Ey0, "0");
        {
            // The box is reset without its signal, so that its handler does not run in the middle
            // of the reset.
            QSignalBlocker block(Form1->CBAlle);
            Form1->CBAlle->setChecked(false);
        }
        Form1->move(318, 163);
        // This comes last, so that messages recorded while the windows were being reset do not
        // count against the test.
        ClearMessages();
    }

    static Lines Memo() { return Split(Form4->MemoText()); }
    static std::string Text(QLineEdit* e) { return TextOf(e); }
    // Fills both start fields. The values take effect at the next step made with StepIndex 0.
    static void Starts(const char* a, const char* b)
    {
        SetTextOf(Form4->EStart1, a);
        SetTextOf(Form4->EStart2, b);
    }
    // Opens the window for the current term, as the main menu does.
    static void Open() { Form1->Newton1Click(nullptr); }
    // Calls the handler directly with its button as the sender; no mouse event is involved, so the
    // window need not be visible.
    static void Step() { Form4->BnextClick(Form4->Bnext); }
};

// A freshly built window is examined instead of Form4, whose fields and position SetUp and other
// tests have already changed.
TEST_F(SecantWindow, ControlsAsDesigned)
{
    TForm4 w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Sekantenverfahren"));
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.pos(), QPoint(246, 89));
    for (QLineEdit* e : {w.EStart1, w.EStart2, w.Ey1, w.Ey2, w.Exm, w.Eym})
        EXPECT_EQ(e->text(), QStringLiteral(" "));
    EXPECT_EQ(w.Bnext->text(), QString::fromUtf8("Berechne nächste Sekante"));
    EXPECT_EQ(w.Button1->text(), QString::fromUtf8("löschen"));
    EXPECT_EQ(w.BLupe->text(), QStringLiteral("Lupe"));
    EXPECT_EQ(w.Label3->text(), QStringLiteral("Nullstelle der Sekante x="));
    EXPECT_EQ(w.Label4->text(), QStringLiteral("y ="));
    EXPECT_TRUE(w.CBSekante->isChecked());
    EXPECT_EQ(w.CBSekante->text(), QStringLiteral("Strecke"));
    EXPECT_EQ(w.RadioGroup1->ItemIndex(), -1);
    EXPECT_EQ(w.RadioGroup1->Item(0)->text(), QStringLiteral("Sekantenverfahren"));
    EXPECT_EQ(w.RadioGroup1->Item(1)->text(), QStringLiteral("Regula Falsi"));
    EXPECT_TRUE(w.Memo1->toPlainText().isEmpty());
    EXPECT_EQ(w.Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(QFontInfo(w.Memo1->font()).fixedPitch());

    QStringList menu;
    for (QAction* a : w.menuBar()->actions())
        menu << a->text();
    EXPECT_EQ(menu, (QStringList{QString::fromUtf8("Zurück"), QString::fromUtf8("Erläuterung"),
                                 QStringLiteral("Beispiele")}));
    QStringList examples;
    for (QAction* a : w.Beispiele1->actions())
        examples << a->text();
    EXPECT_EQ(examples, (QStringList{"Beispiel 1", "Beispiel 2", "Beispiel 3", "Beispiel 4"}));

    // The expected Tab order. For the radio group its first button stands in, since the buttons
    // take the focus and no method is chosen yet.
    const std::vector<QWidget*> order = {w.EStart1, w.Bnext, w.Button1, w.BLupe, w.CBSekante,
                                         w.EStart2, w.Ey1, w.Ey2, w.Exm, w.Eym, w.Memo1,
                                         w.RadioGroup1->Item(0)};
    // Tab goes on to the next widget in the chain that takes focus by Tab.
    auto nextTabStop = [&w](QWidget* from) {
        // Qt's focus chain also holds labels, containers and other widgets that Tab passes over,
        // so these are skipped. The window is not shown here, hence isVisibleTo, which asks
        // whether the widget would be visible if the window were. The walk stops at its starting
        // point if it finds no other stop.
        QWidget* n = from->nextInFocusChain();
        while (n != from && !((n->focusPolicy() & Qt::TabFocus) && n->isEnabled() && n->isVisibleTo(&w)))
            n = n->nextInFocusChain();
        return n;
    };
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        EXPECT_EQ(nextTabStop(order[i]), order[i + 1]) << i;
    // Without this, Tab would insert a tab character into the table and the focus could not move
    // on to the radio buttons.
    EXPECT_TRUE(w.Memo1->tabChangesFocus());
}

// Geometry is settled when the window is shown and its events have been processed, so both come
// before the first measurement.
TEST_F(SecantWindow, TableLeavesTheLastRowOfControlsVisible)
{
    TForm4 w;
    w.show();
    ProcessEvents();
    for (QWidget* c : std::initializer_list<QWidget*>{w.Label4, w.Eym, w.BLupe, w.Exm, w.RadioGroup1})
        EXPECT_LE(c->geometry().bottom(), w.Memo1->geometry().top()) << c->metaObject()->className();
    EXPECT_EQ(w.Memo1->height(), 398);
    EXPECT_EQ(w.Memo1->width(), w.centralWidget()->width());
    // No label runs into its field.
    EXPECT_LE(w.Label3->geometry().right(), w.Exm->geometry().left());
    EXPECT_LE(w.Label4->geometry().right(), w.Eym->geometry().left());
    EXPECT_LE(w.Label1->geometry().right(), w.EStart1->geometry().left());
    EXPECT_LE(w.Label2->geometry().right(), w.Ey1->geometry().left());
    // ... and none is cut off.
    for (QLabel* l : {w.Label1, w.Label2, w.Label3, w.Label4})
        EXPECT_GE(l->width(), QFontMetrics(l->font()).horizontalAdvance(l->text())) << l->text().toStdString();
    // The table follows the window's size; the controls stay.
    w.resize(600, 300);
    // The new size has to be worked through before the table's geometry can be read.
    ProcessEvents();
    // The bottom of a QRect is its top plus its height minus 1, so a table reaching the lower edge
    // ends at height - 1.
    EXPECT_EQ(w.Memo1->geometry().bottom(), w.centralWidget()->height() - 1);
    EXPECT_GE(w.Memo1->geometry().top(), w.Eym->geometry().bottom());
    w.hide();
}

// The numbers rest on a screen of 1024 x 768. Opening reduces the plot list to the current term,
// moves the main window into the corner and puts the secant window near the lower edge.
TEST_F(SecantWindow, OpeningFromTheMainMenu)
{
    Form1->SetTerm("sin(x)");
    Form1->PlotListAdd("x^2");
    Open();
    EXPECT_EQ(Form1->PlotList(), Lines{"sin(x)"});
    EXPECT_TRUE(Form1->CBAlle->isChecked());
    EXPECT_EQ(Form1->pos(), QPoint(0, 0));
    EXPECT_TRUE(Form4->isVisible());
    // geometry() leaves the window frame out, whereas pos() and frameGeometry() below include it.
    // The top is therefore checked for the contents and the bottom for the frame.
    EXPECT_EQ(Form4->geometry().top(), 768 - 200);
    // Its upper 200 pixels are all of it, so that it keeps inside the screen; its left stays
    // where the screen is wide enough for it.
    EXPECT_EQ(Form4->frameGeometry().bottom(), 767);
    EXPECT_EQ(Form4->pos().x(), std::min(246, 1024 - Form4->frameGeometry().width()));
    EXPECT_EQ(Form4->focusWidget(), Form4->EStart1);
    // SetUp left the group without a choice, so opening has selected the secant method.
    EXPECT_EQ(Form4->RadioGroup1->ItemIndex(), 0);
    // A chosen method stays.
    Form4->RadioGroup1->SetItemIndex(1);
    Open();
    EXPECT_EQ(Form4->RadioGroup1->ItemIndex(), 1);
}

// The main window's paint after the drawing arrives later than the command: the start field
// that the command focused last keeps the keys, also when the window opens a second time.
TEST_F(SecantWindow, StartFieldKeepsTheFocusAfterThePaints)
{
    // The commands are triggered through their menu actions, so the path through the signal
    // connections is covered too. The second case closes the window by its own menu first and lets
    // the events run before opening it again.
    struct Case { const char* name; std::function<void()> command; };
    const Case cases[] = {
        {"menu", [] { Form1->Newton1->trigger(); }},
        {"reopened", [] { Form4->Datei1->trigger(); ProcessEvents(); Form1->Newton1->trigger(); }},
        {"Beispiel 1", [] { Form4->Beispiel12->trigger(); }},
        {"Beispiel 4", [] { Form4->Beispiel41->trigger(); }},
    };
    for (const Case& c : cases) {
        c.command();
        // Here the delayed paints of the main window arrive, which could draw the focus away from
        // the start field.
        ProcessEvents();
        EXPECT_EQ(QGuiApplication::focusWindow(), Form4->windowHandle()) << c.name;
        ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(Form4->EStart1)) << c.name;
        // Keys that go astray would land in the term box, so its text is kept for comparison.
        const std::string before = Form1->Term();
        SetTextOf(Form4->EStart1, "1");
        // The key goes to whichever widget holds the focus, not to EStart1 by name; otherwise the
        // test would pass even with the focus in the wrong place. The 7 is added after the 1.
        QTest::keyClicks(QApplication::focusWidget(), "7");
        EXPECT_EQ(Text(Form4->EStart1), "17") << c.name;
        EXPECT_EQ(Form1->Term(), before) << c.name;
    }
    // A step by Enter draws and shows the main window: the focus goes back to the term box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ProcessEvents();
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(Form1->ComboBox1));
}

// A window manager activates a window on a title-bar click (or a drag by it) without a key or
// mouse press reaching the program: that activation ends the hold, and the keys go where the
// user chose.
TEST_F(SecantWindow, AWindowTheUserActivatesKeepsTheFocus)
{
    struct Case { const char* name; std::function<void()> command; };
    const Case cases[] = {
        {"menu", [] { Form1->Newton1->trigger(); }},
        {"Beispiel 1", [] { Form4->Beispiel12->trigger(); }},
    };
    // Each round first checks that the secant window has the focus, since without that the later
    // change to the main window would prove nothing.
    for (const Case& c : cases) {
        c.command();
        ProcessEvents();
        ASSERT_EQ(QGuiApplication::focusWindow(), Form4->windowHandle()) << c.name;
        SetTextOf(Form4->EStart1, "1");
        Form1->SetTerm("x^2");
        Form1->activateWindow();  // what the window manager does, seen from inside
        ProcessEvents();
        // A further paint of the main window is forced, as this is the moment at which a hold
        // still in force would pull the focus back.
        Form1->repaint();
        ProcessEvents();
        EXPECT_EQ(QGuiApplication::focusWindow(), Form1->windowHandle()) << c.name;
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(Form1->ComboBox1)) << c.name;
        // The typed letter shows where keys really go: it must be the last character of the term,
        // with the start field unchanged.
        QTest::keyClicks(QApplication::focusWidget(), "a");
        EXPECT_EQ(Text(Form4->EStart1), "1") << c.name;
        EXPECT_EQ(Form1->Term().back(), 'a') << c.name;
    }
}

// Follows one run over four steps and checks each place a step writes to: the y fields, the table,
// the fields for the new point, the plot list and the globals.
TEST_F(SecantWindow, SecantMethodOnExampleOne)
{
    Form4->Beispiel12Click(nullptr);
    EXPECT_EQ(Form1->Term(), "x^2 - 3");
    Step();
    EXPECT_TRUE(RecordedMessages().empty());
    EXPECT_EQ(Text(Form4->Ey1), "-2");
    EXPECT_EQ(Text(Form4->Ey2), "1");
    EXPECT_EQ(Memo(), (Lines{TableHeaderLine1(), TableHeaderLine2(),
                             TableNumber(1) + "  " + TableNumber(-2),
                             TableNumber(2) + "  " + TableNumber(1),
                             "Sekante durch (1|-2)  und (2|1)",
                             "   1,666 666 666 667  -  0,222 222 222 222"}));
    EXPECT_EQ(Text(Form4->Exm), "   1,666 666 666 667");
    EXPECT_EQ(Text(Form4->Eym), "-  0,222 222 222 222");
    EXPECT_EQ(Form1->PlotList(),
              (Lines{"x^2 - 3", "3*(x-(2))+(1)  [1 ; 2]", "Kreis 1,66666666666667  0 1/20",
                     "Strecke 1,66666666666667  0 1,66666666666667  -0,222222222222222"}));
    // The first step takes the counter from 0 to 3, and each later one adds 1. In a run without a
    // root it thus matches the index of the newest value: x3 after the first step, x6 after the
    // fourth.
    EXPECT_EQ(StepIndex, 3);
    // The older point of the pair is dropped: 1 and 2 become 2 and 5/3.
    EXPECT_EQ(NextX1, 2);
    EXPECT_EQ(NextX2, 5.0 / 3);
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(Form1->pos(), QPoint(0, 0));
    EXPECT_TRUE(Form1->CBAlle->isChecked());

    // The start fields are not read again.
    Starts("abc", "abc");
    // With StepIndex above 0 the pair comes from NextX1 and NextX2, so the nonsense in the fields
    // raises no message.
    Step();
    EXPECT_TRUE(RecordedMessages().empty());
    auto memo = Memo();
    ASSERT_EQ(memo.size(), 8u);
    EXPECT_EQ(memo[6], "Sekante durch (2|1)  und (1,666667|-0,222222)");
    EXPECT_EQ(memo[7], "   1,727 272 727 273   -  0,016 528 925 62");
    auto plot = Form1->PlotList();
    // The term plus three entries for each of the two steps: secant, circle and drop line. Entry 4
    // is thus the second secant.
    ASSERT_EQ(plot.size(), 7u);
    EXPECT_EQ(plot[4], "3,667*(x-(1,667))+(-0,222)  [2 ; 1,66666666666667]");
    EXPECT_EQ(StepIndex, 4);

    Step();
    EXPECT_EQ(Memo()[8], "Sekante durch (1,666667|-0,222222)  und (1,727273|-0,016529)");

    // Near the root the drop's y is written "0" while Eym shows the small value.
    Step();
    // After the fourth step NextX2 is the newest value x6. Its y is recomputed from the term, so
    // that the expected texts follow from the value and not from a copied string.
    const double x6 = NextX2;
    const double y6 = static_cast<double>(TermValue("x^2 - 3", x6));
    // Below 1E-4 the general number text would need a negative exponent, and CoordText writes 0
    // for that. TableNumber keeps 12 decimals and still shows the value.
    ASSERT_LT(std::fabs(y6), 1e-4);
    EXPECT_EQ(Form1->PlotList().back(),
              "Strecke " + CoordText(x6) + "  0 " + CoordText(x6) + "  0");
    EXPECT_EQ(Text(Form4->Eym), TableNumber(y6));
    EXPECT_NE(Text(Form4->Eym).find("0,000 000"), std::string::npos);
}

// With the method Regula Falsi the point (2|1) stays in the pair throughout, since each new point
// lies below the root and has a negative y.
TEST_F(SecantWindow, RegulaFalsiKeepsThePointWithTheOtherSign)
{
    Form4->Beispiel12Click(nullptr);
    Form4->RadioGroup1->SetItemIndex(1);
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_EQ(NextX1, 2);
    Lines secants;
    for (const auto& line : Memo())
        if (line.rfind("Sekante durch", 0) == 0)
            secants.push_back(line);
    ASSERT_EQ(secants.size(), 5u);
    EXPECT_EQ(secants[0], "Sekante durch (1|-2)  und (2|1)");
    // The prefix ends in "(1," because the moving points all lie between 1 and 2.
    for (std::size_t i = 1; i < secants.size(); ++i)
        EXPECT_EQ(secants[i].rfind("Sekante durch (2|1)  und (1,", 0), 0u) << secants[i];
    EXPECT_EQ(Form1->PlotList().size(), 1u + 5 * 3);
}

// The caption follows the state of the box, whether it is set by code or by a click. The state is
// read anew at each step, so both forms of the secant can stand in one plot list: entry 1 without
// an interval and entry 4 with one.
TEST_F(SecantWindow, WholeLineWhenStreckeIsUnchecked)
{
    Form4->Beispiel12Click(nullptr);
    Form4->CBSekante->setChecked(false);
    EXPECT_EQ(Form4->CBSekante->text(), QStringLiteral("Gerade"));
    Step();
    EXPECT_EQ(Form1->PlotList()[1], "3*(x-(2))+(1)");
    Form4->CBSekante->click();
    EXPECT_EQ(Form4->CBSekante->text(), QStringLiteral("Strecke"));
    Step();
    EXPECT_EQ(Form1->PlotList()[4], "3,667*(x-(1,667))+(-0,222)  [2 ; 1,66666666666667]");
}

// A bad pair costs one click: the message appears, the field is corrected and no step is made. The
// step follows at the next click with the corrected values.
TEST_F(SecantWindow, BadStartValues)
{
    Open();
    // The blank fields both read 0: equal values.
    Step();
    EXPECT_EQ(RecordedMessages(), Lines{kMsg10});
    // The correction goes into the second field; the first keeps its blank, which goes on reading
    // as 0. The next click therefore starts from 0 and 10 with the values -3 and 97.
    EXPECT_EQ(Text(Form4->EStart2), "10");
    EXPECT_EQ(Text(Form4->EStart1), " ");
    EXPECT_EQ(StepIndex, 0);
    EXPECT_TRUE(Memo().empty());
    EXPECT_EQ(Form1->PlotList(), Lines{"x^2 - 3"});
    ClearMessages();
    Step();
    EXPECT_TRUE(RecordedMessages().empty());
    EXPECT_EQ(Text(Form4->Ey1), "-3");
    EXPECT_EQ(Text(Form4->Ey2), "97");
    EXPECT_EQ(StepIndex, 3);

    // Not a number in the first field: the second is not looked at.
    Form4->Button1Click(nullptr);
    ClearMessages();
    Starts("abc", "2");
    Step();
    EXPECT_EQ(RecordedMessages(), Lines{kMsgMinus10});
    EXPECT_EQ(Text(Form4->EStart1), "-10");
    EXPECT_EQ(Text(Form4->EStart2), "2");
    // StepIndex stays 0, so the next click reads the fields again and picks up the corrected
    // value.
    EXPECT_EQ(StepIndex, 0);
    // The next click starts from -10 and 2, where f is positive twice: a warning, then the step.
    ClearMessages();
    Step();
    EXPECT_EQ(RecordedMessages(), Lines{kMsgSameSign});
    // (-10)^2 - 3 = 97 and 2^2 - 3 = 1. Equal signs bring a warning but do not stop the step.
    EXPECT_EQ(Text(Form4->Ey1), "97");
    EXPECT_EQ(Text(Form4->Ey2), "1");
    EXPECT_EQ(StepIndex, 3);
    EXPECT_EQ(Memo()[4], "Sekante durch (-10|97)  und (2|1)");

    // Equal start values: the same message at every click.
    Form4->Button1Click(nullptr);
    ClearMessages();
    Starts("10", "10");
    Step();
    Step();
    // The correction sets the second field to 10, which it already holds, so the pair stays equal
    // and the second click meets the same condition.
    EXPECT_EQ(RecordedMessages(), (Lines{kMsg10, kMsg10}));
    EXPECT_EQ(Text(Form4->EStart2), "10");
    // A second field that is no number gets the same message.
    ClearMessages();
    Starts("1", "2x");
    Step();
    EXPECT_EQ(RecordedMessages(), Lines{kMsg10});
    EXPECT_EQ(StepIndex, 0);
    EXPECT_EQ(Form1->PlotList(), Lines{"x^2 - 3"});
}

// Both y fields are filled before the root is noticed, and StepIndex moves on to 3 although no new
// point was made. NextX1 and NextX2 keep their 0 from SetUp.
TEST_F(SecantWindow, RootAtAStartValue)
{
    Form1->SetTerm("x^2 - 4");
    Open();
    Starts("2", "3");
    Step();
    EXPECT_EQ(Text(Form4->Ey1), "0");
    EXPECT_EQ(Text(Form4->Ey2), "5");
    EXPECT_EQ(Memo(), Lines{RootLine(2)});
    EXPECT_EQ(Form1->PlotList(), Lines{"x^2 - 4"});
    EXPECT_EQ(Text(Form4->Exm), " ");
    EXPECT_EQ(NextX1, 0);
    EXPECT_EQ(NextX2, 0);
    EXPECT_EQ(StepIndex, 3);
    EXPECT_TRUE(RecordedMessages().empty());

    // The next click starts from the untouched pair 0 and 0: the secant's slope is 0/0.
    Step();
    EXPECT_EQ(RecordedMessages(), Lines{U("Ungültige Gleitkommaoperation")});
    // The root line is not a header: the table starts afresh.
    EXPECT_EQ(Memo(), (Lines{TableHeaderLine1(), TableHeaderLine2(),
                             TableNumber(0) + "  " + TableNumber(-4),
                             "Sekante durch (0|-4)  und (0|-4)"}));
    EXPECT_EQ(Form1->PlotList(), Lines{"x^2 - 4"});
    // The counter advances on a step that ends in a fault, too.
    EXPECT_EQ(StepIndex, 4);
}

// After the root is found the stored pair does not change, so each further click finds the same
// root and appends its line again. The rule against repeated rows does not cover this line.
TEST_F(SecantWindow, ConvergedRunRepeatsTheRootLine)
{
    Form4->Beispiel12Click(nullptr);
    int clicks = 0;
    // The memo is empty before the first step, and back() on an empty list is undefined, hence the
    // test for empty first. The limit of 30 keeps a run that does not converge from looping
    // forever.
    while (clicks < 30 && (Memo().empty() || Memo().back().find("Nullstelle") == std::string::npos)) {
        Step();
        ++clicks;
    }
    ASSERT_LT(clicks, 30);
    const auto plot = Form1->PlotList();
    const std::string root = Memo().back();
    EXPECT_EQ(root.substr(0, 20), "   1,732 050 807 569");
    Step();
    Step();
    auto memo = Memo();
    EXPECT_EQ(memo[memo.size() - 1], root);
    EXPECT_EQ(memo[memo.size() - 2], root);
    // The line found by the loop and one from each of the two further clicks.
    EXPECT_EQ(memo[memo.size() - 3], root);
    EXPECT_EQ(Form1->PlotList(), plot);
    EXPECT_TRUE(RecordedMessages().empty());
}

// Both values are -2, so the warning about equal signs comes first and the division by the slope 0
// fails afterwards. The table keeps the lines written up to then; the fields, the pair and the
// plot list stay as they were.
TEST_F(SecantWindow, FailingStepKeepsPairFieldsAndPlotList)
{
    Open();
    Starts("-1", "1");
    Step();
    EXPECT_EQ(RecordedMessages(), (Lines{kMsgSameSign, "Division durch Null"}));
    EXPECT_EQ(Memo(), (Lines{TableHeaderLine1(), TableHeaderLine2(),
                             TableNumber(-1) + "  " + TableNumber(-2),
                             TableNumber(1) + "  " + TableNumber(-2),
                             "Sekante durch (-1|-2)  und (1|-2)"}));
    EXPECT_EQ(StepIndex, 3);
    EXPECT_EQ(Text(Form4->Exm), " ");
    EXPECT_EQ(Text(Form4->Eym), " ");
    EXPECT_EQ(NextX1, 0);
    EXPECT_EQ(NextX2, 0);
    EXPECT_EQ(Form1->PlotList(), Lines{"x^2 - 3"});

    // A start value beyond the double range.
    Form4->Button1Click(nullptr);
    ClearMessages();
    Starts("1E400", "1");
    Step();
    EXPECT_EQ(RecordedMessages(), Lines{U("Gleitkommaüberlauf")});
    // Here the fault arises while the start value is being read, before the counter moves. The
    // next click will therefore read the fields again, unlike after a fault within the step.
    EXPECT_EQ(StepIndex, 0);
}

// Enter steps from the first field but not from the second. Both the main Return key and the one
// on the keypad work, also with Shift held, while other keys are typed as usual.
TEST_F(SecantWindow, EnterInTheFirstStartFieldSteps)
{
    Form4->Beispiel12Click(nullptr);
    QTest::keyClick(Form4->EStart2, Qt::Key_Return);
    EXPECT_EQ(StepIndex, 0);
    QTest::keyClick(Form4->EStart1, Qt::Key_Return);
    EXPECT_EQ(StepIndex, 3);
    QTest::keyClick(Form4->EStart1, Qt::Key_Enter, Qt::ShiftModifier);
    EXPECT_EQ(StepIndex, 4);
    EXPECT_EQ(Text(Form4->EStart1), "1");
    QTest::keyClick(Form4->EStart1, Qt::Key_5);
    EXPECT_EQ(Text(Form4->EStart1), "15");
    EXPECT_EQ(StepIndex, 4);
}

// The magnifier uses the stored pair, here 2 and 5/3, not the start fields. It sets both lengths
// and the x centre.
TEST_F(SecantWindow, LupeZoomsOntoTheNextPair)
{
    Form4->Beispiel12Click(nullptr);
    Form4->BLupeClick(nullptr);  // before the first step: nothing
    EXPECT_EQ(Text(Form1->ELEx), "1");
    Step();
    // A value other than the default shows that the magnifier leaves the y centre alone.
    SetTextOf(Form1->Ey0, "3");
    Form4->BLupeClick(Form4->BLupe);
    EXPECT_EQ(Text(Form1->ELEx), "10");
    EXPECT_EQ(Text(Form1->ELEy), "1");
    EXPECT_EQ(Text(Form1->Ex0), "1,8");
    EXPECT_EQ(Text(Form1->Ey0), "3");
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(RecordedMessages().empty());

    // After "löschen" nothing again.
    Form4->Button1Click(nullptr);
    // After the reset the length is 1, so another value is set first; a magnifier that still acted
    // would overwrite it.
    SetTextOf(Form1->ELEx, "2");
    Form4->BLupeClick(nullptr);
    EXPECT_EQ(Text(Form1->ELEx), "2");
}

// The counter and the pair are set directly, because a run from the start fields would not leave
// such a pair behind. The first pair has equal x values, the second equal y values: (-1)^2 - 3 and
// 1^2 - 3 are both -2.
TEST_F(SecantWindow, LupeWithoutAFiniteScale)
{
    Form4->Beispiel12Click(nullptr);
    // This additional entry must not supply the y values: for the function x, -1 and 1 would give
    // different values and no fault.
    Form1->PlotListAdd("x");
    StepIndex = 5;
    struct Case { double a, b; };
    for (const Case c : {Case{1.5, 1.5}, Case{-1, 1}}) {
        ClearMessages();
        NextX1 = c.a;
        NextX2 = c.b;
        Form4->BLupeClick(nullptr);
        EXPECT_EQ(RecordedMessages(), Lines{"Division durch Null"}) << c.a;
        // The fault comes before the first field is written, so no half-changed scale remains.
        EXPECT_EQ(Text(Form1->ELEx), "1");
        EXPECT_EQ(Text(Form1->ELEy), "1");
        EXPECT_EQ(Text(Form1->Ex0), "0");
    }
}

// Clearing sets StepIndex back to 0, so the next step reads the start fields, which now hold -10
// and 10. The main window's scale goes back to its defaults as well, and the plot list is reduced
// to the term.
TEST_F(SecantWindow, LoeschenStartsANewRun)
{
    Form4->Beispiel12Click(nullptr);
    Step();
    Step();
    SetTextOf(Form1->ELEx, "10");
    SetTextOf(Form1->Ey0, "2");
    Form4->Button1Click(Form4->Button1);
    EXPECT_EQ(StepIndex, 0);
    EXPECT_EQ(Text(Form4->EStart1), "-10");
    EXPECT_EQ(Text(Form4->EStart2), "10");
    EXPECT_TRUE(Memo().empty());
    EXPECT_EQ(Form1->PlotList(), Lines{"x^2 - 3"});
    EXPECT_EQ(Text(Form1->ELEx), "1");
    EXPECT_EQ(Text(Form1->ELEy), "1");
    EXPECT_EQ(Text(Form1->Ex0), "0");
    EXPECT_EQ(Text(Form1->Ey0), "0");
    // The next step reads -10 and 10.
    Step();
    EXPECT_EQ(Text(Form4->Ey1), "97");
    EXPECT_EQ(Text(Form4->Ey2), "97");
}

// A step looks for the table header at the start of the memo. If something else stands there, be
// it the explanation or the user's own text, it is replaced by a new table.
TEST_F(SecantWindow, ExplanationAndHeaderWrittenAfresh)
{
    Form4->Beispiel12Click(nullptr);
    Form4->Erluterung1Click(nullptr);
    EXPECT_EQ(Memo(), ExplanationLines());
    Step();
    auto memo = Memo();
    ASSERT_EQ(memo.size(), 6u);
    EXPECT_EQ(memo[0], TableHeaderLine1());
    // Counted in the widget's own text, where the byte 0x97 of the header must have become the
    // character U+2014.
    EXPECT_EQ(Form4->Memo1->toPlainText().count(QChar(0x2014)), 65);

    // Text typed into the table: the next step puts the header back and its pair on top.
    Form4->SetMemoText("Notiz");
    Step();
    memo = Memo();
    // Six lines although this is the second step: the earlier rows went with the old table, so
    // both points of the pair are written again before the secant and the new point.
    ASSERT_EQ(memo.size(), 6u);
    EXPECT_EQ(memo[2], TableNumber(2) + "  " + TableNumber(1));
    EXPECT_EQ(memo[3], TableNumber(5.0 / 3) + "  " + TableNumber(-2.0 / 9));
    EXPECT_EQ(memo[4], "Sekante durch (2|1)  und (1,666667|-0,222222)");
}

// Hiding and reopening leave the counter, the pair and the table untouched, so the next step
// continues the run with its second secant instead of reading the start fields.
TEST_F(SecantWindow, ZurueckHidesAndKeepsTheRun)
{
    Form4->Beispiel12Click(nullptr);
    Step();
    const auto memo = Memo();
    Form4->Datei1Click(Form4->Datei1);
    EXPECT_FALSE(Form4->isVisible());
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(StepIndex, 3);
    EXPECT_EQ(Memo(), memo);
    Open();
    Step();
    EXPECT_EQ(StepIndex, 4);
    EXPECT_EQ(Memo()[6], "Sekante durch (2|1)  und (1,666667|-0,222222)");
}

// Each example fills the start fields, the term and the scale and arranges the windows, but it
// does not reset the step counter.
TEST_F(SecantWindow, ExamplesOfTheSecantWindow)
{
    // The handlers are stored as pointers to member functions, so one loop can check all four
    // examples.
    struct Case {
        void (TForm4::*handler)(QObject*);
        const char *start1, *start2, *term, *lex;
    };
    const Case cases[] = {
        {&TForm4::Beispiel12Click, "1", "2", "x^2 - 3", "1"},
        {&TForm4::Beispiel11Click, "-4", "-3", "1/8*x^4-2*x^2-x+1", "1"},
        {&TForm4::Beispiel21Click, "-0,1", "1", "1/8*x^4-2*x^2-x+1", "1"},
        {&TForm4::Beispiel41Click, "13", "15", "sin(x)  - x*cos(x)", "1/10"},
    };
    for (const auto& c : cases) {
        // The fixture runs SetUp once per test, so it is called by hand to keep one example's
        // state from satisfying the checks of the next.
        SetUp();
        // The counter, the old plot entry and the x centre are set to values other than the
        // defaults, so that the checks below can tell what the handler changed from what it left
        // alone.
        StepIndex = 7;
        Form1->PlotListAdd("old");
        SetTextOf(Form1->Ex0, "5");
        (Form4->*c.handler)(nullptr);
        EXPECT_EQ(Text(Form4->EStart1), c.start1);
        EXPECT_EQ(Text(Form4->EStart2), c.start2);
        EXPECT_EQ(Form1->Term(), c.term);
        EXPECT_EQ(Form1->PlotList(), Lines{c.term});
        EXPECT_EQ(Text(Form1->ELEx), c.lex);
        EXPECT_EQ(Text(Form1->ELEy), c.lex);
        EXPECT_EQ(Text(Form1->Ex0), "0");
        EXPECT_EQ(StepIndex, 7);
        EXPECT_TRUE(Form4->isVisible());
        EXPECT_EQ(Form4->geometry().top(), 568);
        EXPECT_EQ(Form4->RadioGroup1->ItemIndex(), 0);
        EXPECT_EQ(Form1->pos(), QPoint(0, 0));
        EXPECT_TRUE(Form1->CBAlle->isChecked());
    }
    // "Beispiel 3" reads its decimal comma.
    StepIndex = 0;
    // Worked out: f(-0,1) = 0,0000125 - 0,02 + 0,1 + 1 = 1,0800125 and f(1) = 0,125 - 2 - 1 + 1 =
    // -1,875. The counter has to be 0 for the step to read the fields.
    Form4->Beispiel21Click(nullptr);
    Step();
    EXPECT_EQ(Text(Form4->Ey1), "1,0800125");
    EXPECT_EQ(Text(Form4->Ey2), "-1,875");
}

// Unlike the examples in the secant window itself, this one selects no method and leaves the
// window where it stood, moved just as far as the screen requires. Its term is also written
// without blanks.
TEST_F(SecantWindow, ExampleOfTheMainMenu)
{
    Form4->move(300, 400);
    StepIndex = 5;
    Form1->PlotListAdd("old");
    SetTextOf(Form1->ELEx, "3");
    Form1->Bespiel1Click(Form1->Bespiel1);
    EXPECT_EQ(Form1->Term(), "x^2-3");
    EXPECT_EQ(Form1->PlotList(), Lines{"x^2-3"});
    EXPECT_EQ(Text(Form1->ELEx), "1");
    EXPECT_EQ(Text(Form4->EStart1), "1");
    EXPECT_EQ(Text(Form4->EStart2), "2");
    EXPECT_TRUE(Form4->isVisible());
    // Where it stood, as far as the screen allows.
    EXPECT_EQ(Form4->pos(), QPoint(std::min(300, 1024 - Form4->frameGeometry().width()),
                                   std::min(400, 768 - Form4->frameGeometry().height())));
    EXPECT_EQ(Form4->RadioGroup1->ItemIndex(), -1);
    EXPECT_EQ(StepIndex, 5);
    EXPECT_TRUE(Form1->CBAlle->isChecked());
    EXPECT_EQ(Form1->pos(), QPoint(0, 0));
    EXPECT_TRUE(Form1->isVisible());

    // No method chosen counts as the secant method.
    StepIndex = 0;
    for (int i = 0; i < 2; ++i)
        Step();
    // After two steps the secant method holds 5/3 and 19/11. Regula Falsi would still have 2 as
    // the first value, so this tells the two methods apart.
    EXPECT_EQ(NextX1, 5.0 / 3);
}
} // namespace
