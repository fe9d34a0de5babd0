// The main window, the drawing command and the graph window, driven in-process.
#include "tests/support/Gui.h"

#include "evaluation/mathVell.h"
#include "platform/ListFile.h"
#include "mainwindow/Unit1.h"
#include "platform/Printer.h"
#include "platform/QtText.h"
#include "rendering/Unit2.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include "platform/Cp1252.h"

#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace {

// Counts background fills and keeps the pen colour of every line drawn.
class CountingCanvas : public TCanvas {
public:
    // The tests read this as the number of drawings made so far, since one drawing command is
    // expected to fill the background once.
    int fills = 0;
    std::vector<TColor> lineColors;
    void TextOut(int, int, const std::string&) override {}
    void Ellipse(int, int, int, int) override {}
    void Rectangle(int, int, int, int) override { ++fills; }
protected:
    // The coordinates are dropped; the pen colour at the moment of the call is kept, so lineColors
    // holds one entry per line segment, in drawing order.
    void DoLineTo(int, int, int, int) override { lineColors.push_back(PenColor()); }
};

// Form1 and Form2 are shared by the tests, so SetUp puts them into a known state and then diverts
// the drawing into the fixture's own canvas. Several tests count on the term x^2 standing in the
// box after the reset.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetMainWindow();
        Form2->CanvasOverride = &canvas;
    }
    // Form2 outlives the fixture, so the pointer to the member canvas has to go before the fixture
    // does; otherwise a later drawing would use a destroyed object.
    void TearDown() override { Form2->CanvasOverride = nullptr; }

    // Clears first, so the list is exactly the given lines, blanks and repeats included. The term
    // box keeps its text, which PlotListChangesKeepTheTermBoxText checks.
    void SetList(std::initializer_list<const char*> lines)
    {
        Form1->PlotListClear();
        for (const char* l : lines)
            Form1->PlotListAdd(l);
    }
    CountingCanvas canvas;
};

std::string Slurp(const std::string& path)
{
    // Binary mode keeps \r\n as two bytes, so callers can compare line ends exactly. A file that
    // cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reduces the recorded segments to a sequence of curves. With keep = {red, white}, the colours
// red, red, grey, red, white become red, white: grey is skipped before the comparison and does not
// split a run. Two neighbouring curves of the same colour would merge into one.
std::vector<TColor> Runs(const std::vector<TColor>& colors, std::initializer_list<TColor> keep)
{
    std::vector<TColor> runs;
    for (TColor c : colors) {
        if (std::find(keep.begin(), keep.end(), c) == keep.end())
            continue;
        if (runs.empty() || runs.back() != c)
            runs.push_back(c);
    }
    return runs;
}

} // namespace

TEST_F(MainWindow, ControlsAndMenuAsDesigned)
{
    EXPECT_EQ(Form1->windowTitle(), "Eingabe");
    EXPECT_EQ(Form1->Label1->text(), "f(x)=");
    EXPECT_EQ(Form1->CBAbleitung->text(), "Auch Ableitung");
    EXPECT_EQ(Form1->CBAlle->text(), "Alle");
    std::vector<QString> menus;
    for (QAction* a : Form1->menuBar()->actions())
        menus.push_back(a->text());
    EXPECT_EQ(menus, (std::vector<QString>{"Datei", "Schaubild", "Drucken", "Hilfe", "Sekantenverfahren .."}));
    std::vector<QString> datei;
    // A separator has no useful text, so it stands as "-" and its place in the menu is checked
    // too.
    for (QAction* a : Form1->Datei1->actions())
        datei.push_back(a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(datei, (std::vector<QString>{"Liste ... ", "-", "Beenden"}));
    std::vector<QString> hilfe;
    for (QAction* a : Form1->Hilfe1->actions())
        hilfe.push_back(a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(hilfe, (std::vector<QString>{
        "Beispiel  mit Ableitung", QString::fromUtf8("Beispiel  veränderte Längeneinheiten"),
        "Beispiel Tangens", QString::fromUtf8("Beispiel Gauß'sche Klammerfunktion"), "Beispiel Liste",
        "Beispiel abschnittweise definiert", "Beispiel M( 7|6)", "-", "Info...", "Hinweise",
        "Letzter Fehler"}));
    EXPECT_EQ(Form1->SchaubildinZwischenablagefrWordetc1->text(),
              QString::fromUtf8("Schaubild in Zwischenablage (für Word etc.)"));

    // Tab order: ELEx, ELEy, CBAbleitung, ComboBox1, Ex0, Ey0, CBAlle
    std::vector<QWidget*> order{Form1->ELEx, Form1->ELEy, Form1->CBAbleitung, Form1->ComboBox1,
                                Form1->Ex0, Form1->Ey0, Form1->CBAlle};
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        // The focus chain also holds widgets that Tab does not stop at: those with NoFocus, and
        // children that pass focus to a proxy, as the line edit inside an editable combo box does.
        // They are skipped so that the comparison follows what the user meets.
        QWidget* next = order[i]->nextInFocusChain();
        while (next && (next->focusPolicy() == Qt::NoFocus || next->focusProxy()))
            next = next->nextInFocusChain();
        EXPECT_EQ(next, order[i + 1]) << "after " << i;
    }
}

TEST(IsPlainLength, AcceptsDigitsCommasAndSlashesEndingInADigit)
{
    struct Case { const char* text; bool plain; };
    // The comma is the decimal mark, so "0.5" fails on its point. "1/" and "1," have permitted
    // characters but do not end in a digit, and the empty string has no last digit at all.
    for (Case c : {Case{"1", true}, {"0,5", true}, {"1/90", true}, {"10", true}, {"0.5", false},
                   {"a", false}, {"1+2", false}, {"-1", false}, {"1/", false}, {"", false},
                   {" 1", false}, {"1,", false}})
        EXPECT_EQ(IsPlainLength(c.text), c.plain) << c.text;
}

TEST_F(MainWindow, PromoteTermPutsTheTrimmedTermFirstAndDropsRepeatsAndBlanks)
{
    SetList({"sin(x)", "x^2", "cos(x)"});
    Form1->PromoteTerm("x^2");
    EXPECT_EQ(Form1->PlotList(), (std::vector<std::string>{"x^2", "sin(x)", "cos(x)"}));

    SetList({"sin(x)", "x^2"});
    // The list gets the trimmed term, while the box keeps the blanks the user typed.
    Form1->SetTerm("  x^2  ");
    Form1->PromoteTerm(Form1->Term());
    EXPECT_EQ(Form1->PlotList(), (std::vector<std::string>{"x^2", "sin(x)"}));
    EXPECT_EQ(Form1->Term(), "  x^2  ");

    // A blank term adds nothing, but the list is still tidied: the blank item goes, " b " is
    // trimmed and the second "a" is dropped.
    SetList({"a", "  ", " b ", "a"});
    Form1->PromoteTerm("   ");
    EXPECT_EQ(Form1->PlotList(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(MainWindow, PromoteTermLooksUpTheUntrimmedItemAndTakesItTrimmed)
{
    using Lines = std::vector<std::string>;
    // The table pins a lookup with the raw item in the list built so far, followed by adding its
    // trimmed copy. In the third row the list starts as c; " a " is not found and adds a; both "a"
    // are found and dropped; b is added; the last " a " is again not found and adds a second a.
    // Trimming before the lookup would give c, a, b instead.
    struct Case {
        const char* name;
        Lines list;
        const char* term;
        Lines result;
    } cases[] = {
        // " x^2" is not "x^2", so its trimmed copy is taken again; "x^2" itself is not.
        {"blanks around a repeat", {" x^2", "x^2", "x^2 "}, "x^2", {"x^2", "x^2", "x^2"}},
        {"blank term", {"sin(x)", " sin(x)", "sin(x)", " sin(x)"}, "", {"sin(x)", "sin(x)", "sin(x)"}},
        {"repeats of a trimmed item", {" a ", "a", "a", "b", " a "}, "c", {"c", "a", "b", "a"}},
        {"case counts", {"X^2", "x^2"}, "x^2", {"x^2", "X^2"}},
        {"blank items dropped", {"", "a", "   ", "", "a"}, " \t", {"a"}},
    };
    for (const auto& c : cases) {
        Form1->PlotListSet(c.list);
        Form1->PromoteTerm(c.term);
        EXPECT_EQ(Form1->PlotList(), c.result) << c.name;
    }
}

TEST_F(MainWindow, PlotListChangesKeepTheTermBoxText)
{
    Form1->SetTerm("tan(x)");
    Form1->PlotListClear();
    EXPECT_EQ(Form1->Term(), "tan(x)");
    // A Qt combo box makes the first item put into an empty list current, which would copy "x"
    // into the edit field. The term typed there must survive that.
    Form1->PlotListAdd("x");
    EXPECT_EQ(Form1->Term(), "tan(x)");
    Form1->PlotListAdd("x^3");
    EXPECT_EQ(Form1->Term(), "tan(x)");
    // Setting the whole list, into an empty box and into a full one.
    Form1->PlotListClear();
    // The same risk exists when the whole list is set into an empty box; the next call covers
    // replacing a filled one.
    Form1->PlotListSet({"a", "b"});
    EXPECT_EQ(Form1->Term(), "tan(x)");
    Form1->PlotListSet({"c"});
    EXPECT_EQ(Form1->Term(), "tan(x)");
    EXPECT_EQ(Form1->PlotList(), std::vector<std::string>{"c"});
}

TEST_F(MainWindow, EnterInTheTermBoxDrawsAndBringsTheMainWindowBack)
{
    Form1->ComboBox1->setFocus();
    QTest::keyClick(Form1->ComboBox1, Qt::Key_Return);
    EXPECT_EQ(canvas.fills, 1);
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_TRUE(Form1->isVisible());
    // Drawing also promotes the term, so x^2 is now the head of the list.
    EXPECT_EQ(Form1->PlotList(), std::vector<std::string>{"x^2"});
    EXPECT_EQ(Form1->ComboBox1->count(), 1) << "Enter must not insert an item of its own";
    // Activation and focus changes arrive as events, so they have to be handled before the focus
    // can be checked.
    ProcessEvents();
    EXPECT_TRUE(Form1->ComboBox1->hasFocus());

    // Key_Enter is the keypad key, where Key_Return above is the main one. Each of the two fields
    // draws once, which takes the count from 1 to 3.
    for (QLineEdit* e : {Form1->Ex0, Form1->Ey0}) {
        QTest::keyClick(e, Qt::Key_Enter);
        EXPECT_TRUE(Form1->isVisible());
    }
    EXPECT_EQ(canvas.fills, 3);
}

TEST_F(MainWindow, TypingAfterADrawingReplacesTheTerm)
{
    // Fetched once and used after each ResetMainWindow, so the reset must keep this same line edit
    // alive.
    QLineEdit* edit = Form1->ComboBox1->lineEdit();
    // The commands differ in how they end: Enter brings the main window back by itself, while the
    // menu command leaves it hidden until the picture is clicked. In each case the term box must
    // end up with focus and its whole text selected.
    struct Case { const char* name; std::function<void()> draw; std::string term; };
    const Case cases[] = {
        {"Enter in the term box", [] { QTest::keyClick(Form1->ComboBox1, Qt::Key_Return); }, "x^2"},
        {"Enter in M(", [] { QTest::keyClick(Form1->Ex0, Qt::Key_Return); }, "x^2"},
        {"an example", [] { Form1->BeispielM751->trigger(); }, "x/(x-6)/(x-8) + 5"},
        {"the picture's click", [] { Form1->Schaubild1->trigger(); Form2->Image1Click(nullptr); }, "x^2"},
    };
    for (const Case& c : cases) {
        ResetMainWindow();
        // Focus starts in another field, so finding it in the term box afterwards shows that the
        // command moved it there.
        Form1->Ex0->setFocus();
        c.draw();
        ProcessEvents();
        // A fatal check, because the keys typed below would prove nothing without the focus.
        ASSERT_TRUE(Form1->ComboBox1->hasFocus()) << c.name;
        EXPECT_EQ(ToCp(edit->selectedText()), c.term) << c.name;
        QTest::keyClicks(Form1->ComboBox1, "sin(x)");
        EXPECT_EQ(Form1->Term(), "sin(x)") << c.name;
    }
    // The cursor keys keep the selected term and edit it.
    QTest::keyClick(Form1->ComboBox1, Qt::Key_Return);
    // The box still holds sin(x) from the last case, so that is the term now drawn and selected.
    ProcessEvents();
    EXPECT_EQ(ToCp(edit->selectedText()), "sin(x)");
    // Right drops the selection and leaves the cursor at the end, so ^2 is appended. Home then
    // goes to the front for 2*, which gives 2*sin(x)^2.
    QTest::keyClick(Form1->ComboBox1, Qt::Key_Right);
    QTest::keyClicks(Form1->ComboBox1, "^2");
    QTest::keyClick(Form1->ComboBox1, Qt::Key_Home);
    QTest::keyClicks(Form1->ComboBox1, "2*");
    EXPECT_EQ(Form1->Term(), "2*sin(x)^2");
    // A click puts the cursor where it points, without selecting.
    Form1->Ex0->setFocus();
    // Two pixels inside the right edge at half height is within the edit field. The focus comes
    // from the mouse here, and must not select the text as it does after a drawing.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 2, edit->height() / 2));
    EXPECT_TRUE(Form1->ComboBox1->hasFocus());
    EXPECT_FALSE(edit->hasSelectedText());
}

TEST_F(MainWindow, TypedTermIsDrawnAsTypedNotCompletedFromTheList)
{
    SetList({"x^2"});
    Form1->SetTerm("");
    Form1->ComboBox1->setFocus();
    // An editable combo box completes inline by default: after "x" it would offer "x^2" from the
    // list, and Enter would then draw that. The result must hold "x" as a term of its own, ahead
    // of x^2.
    QTest::keyClicks(Form1->ComboBox1, "x");
    QTest::keyClick(Form1->ComboBox1, Qt::Key_Return);
    EXPECT_EQ(Form1->PlotList(), (std::vector<std::string>{"x", "x^2"}));
}

TEST_F(MainWindow, MenuCommandLeavesTheMainWindowHidden)
{
    // Unlike Enter in a field, the menu command does not show the main window again after drawing.
    Form1->Schaubild1->trigger();
    EXPECT_EQ(canvas.fills, 1);
    EXPECT_FALSE(Form1->isVisible());
    // A click on the picture brings it back, the next one hides it.
    Form2->Image1Click(nullptr);
    EXPECT_TRUE(Form1->isVisible());
    Form2->Image1Click(nullptr);
    EXPECT_FALSE(Form1->isVisible());
    // Closing the graph window from the desktop brings the main window back.
    Form2->close();
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_FALSE(Form2->isVisible());
}

TEST_F(MainWindow, EnterInTheLengthFields)
{
    // Enter in ELEx copies a plain length to ELEy and draws.
    SetTextOf(Form1->ELEx, "0,5");
    QTest::keyClick(Form1->ELEx, Qt::Key_Return);
    EXPECT_EQ(TextOf(Form1->ELEy), "0,5");
    EXPECT_EQ(canvas.fills, 1);

    for (const char* bad : {"0.5", "a", "-1", "1/", ""}) {
        // ELEy is set to 3 on each pass, so a wrong copy from ELEx would show at once.
        SetTextOf(Form1->ELEy, "3");
        SetTextOf(Form1->ELEx, bad);
        QTest::keyClick(Form1->ELEx, Qt::Key_Return);
        EXPECT_EQ(TextOf(Form1->ELEy), "3") << bad;
    }
    // Still the one drawing from "0,5": none of the five refused texts drew.
    EXPECT_EQ(canvas.fills, 1);

    // The copy goes one way. Enter in ELEy draws with 7 and 2 and leaves ELEx alone.
    SetTextOf(Form1->ELEx, "7");
    SetTextOf(Form1->ELEy, "2");
    QTest::keyClick(Form1->ELEy, Qt::Key_Return);
    EXPECT_EQ(canvas.fills, 2);
    EXPECT_EQ(TextOf(Form1->ELEx), "7");
    // ELEy is checked as well: "2." does not end in a digit, so nothing is drawn.
    SetTextOf(Form1->ELEy, "2.");
    QTest::keyClick(Form1->ELEy, Qt::Key_Return);
    EXPECT_EQ(canvas.fills, 2);
}

TEST_F(MainWindow, CheckBoxesDrawOnEveryChangeOnly)
{
    Form1->CBAbleitung->setChecked(true);
    EXPECT_EQ(canvas.fills, 1);
    // Setting the state that is already there is no change, so no toggled signal comes and the
    // count stays at 1.
    Form1->CBAbleitung->setChecked(true);
    EXPECT_EQ(canvas.fills, 1);
    QTest::mouseClick(Form1->CBAlle, Qt::LeftButton);
    EXPECT_TRUE(Form1->CBAlle->isChecked());
    EXPECT_EQ(canvas.fills, 2);
    Form1->CBAlle->setChecked(false);
    EXPECT_EQ(canvas.fills, 3);
}

// For each list line the derivative is drawn in red before the function itself. The function is
// light blue for the first line and white for the others, which gives three pairs. Neighbouring
// curves differ in colour, so each one shows as a run of its own.
TEST_F(MainWindow, AllLinesWithDerivativesDrawSixCurvesInOrder)
{
    SetList({"x", "x^2", "x^3"});
    Form1->SetTerm("x");
    Form1->CBAlle->setChecked(true);
    // Checking "Alle" has already drawn once; those lines must not count with the drawing under
    // test.
    canvas.lineColors.clear();
    Form1->CBAbleitung->setChecked(true);
    EXPECT_EQ(Runs(canvas.lineColors, {clRed, clLightBlue, clWhite}),
              (std::vector<TColor>{clRed, clLightBlue, clRed, clWhite, clRed, clWhite}));
}

// If the drawing ran before the box took the picked text, it would promote the old term x^2 and
// put it ahead of sin(x). Checking the box and the head of the list together catches that order.
TEST_F(MainWindow, PickingAnItemPutsItIntoTheBoxBeforeDrawing)
{
    SetList({"sin(x)", "x^2", "cos(x)"});
    Form1->SetTerm("x^2");
    Form1->ComboBox1->setFocus();
    // Down on the closed box picks the first item, as a choice from the list does.
    QTest::keyClick(Form1->ComboBox1, Qt::Key_Down);
    EXPECT_EQ(canvas.fills, 1);
    EXPECT_EQ(Form1->Term(), "sin(x)");
    EXPECT_EQ(Form1->PlotList().front(), "sin(x)");
}

TEST_F(MainWindow, FocusStaysWhereTheUserPutsIt)
{
    Form1->ELEx->setFocus();
    // Asks for a repaint while the user is in another field; painting must not pull the focus to
    // the term box.
    Form1->ELEx->update();
    ProcessEvents();
    EXPECT_TRUE(Form1->ELEx->hasFocus());
    QTest::keyClick(Form1->ELEx, Qt::Key_Tab);
    ProcessEvents();
    EXPECT_TRUE(Form1->ELEy->hasFocus());
}

TEST_F(MainWindow, PaintTidiesTheListAndFillsABlankTermBox)
{
    // Painting drops the blank items, then fills the blank term box with the first item left.
    SetList({"x^2", "", "  ", "sin(x)"});
    Form1->SetTerm("");
    Form1->FormPaint();
    EXPECT_EQ(Form1->PlotList(), (std::vector<std::string>{"x^2", "sin(x)"}));
    EXPECT_EQ(Form1->Term(), "x^2");

    // With no item to take, the built-in term is used. A box holding just a blank counts as empty.
    Form1->PlotListClear();
    Form1->SetTerm(" ");
    Form1->FormPaint();
    EXPECT_EQ(Form1->Term(), "1/3*x^3-3*x");

    // Blanks at both ends and in between go; a term that is not blank stays.
    SetList({"", " ", "x^2", "", "  sin(x) ", " ", ""});
    Form1->SetTerm("tan(x)");
    Form1->FormPaint();
    // Painting removes blank items but does not trim the others, unlike PromoteTerm: "  sin(x) "
    // keeps its blanks.
    EXPECT_EQ(Form1->PlotList(), (std::vector<std::string>{"x^2", "  sin(x) "}));
    EXPECT_EQ(Form1->Term(), "tan(x)");
}

TEST_F(MainWindow, ListFileIsReadAtStartAndWrittenAtTheEnd)
{
    const std::string path = TForm1::ListFileName();
    EXPECT_EQ(path.substr(path.size() - 4), ".ini");
    // 19 is the length of "mainwindow_test.ini", so the path must end with that name.
    EXPECT_EQ(path.find("mainwindow_test.ini") + 19, path.size());

    // Lines may end in \r\n, a lone \r or a lone \n. The explicit length in the third case lets
    // the NUL reach the file, and "y\0z" is read as "y", without what follows the NUL. An empty
    // file is a valid list and replaces the previous lines with none.
    struct Case { std::string bytes; std::vector<std::string> afterPaint; };
    for (const Case& c : {Case{"x^2\r\n\r\n\r\nsin(x)\r\n", {"x^2", "sin(x)"}},
                          Case{"a\rb\nc", {"a", "b", "c"}},
                          Case{std::string("x\r\ny\0z\r\n", 9), {"x", "y"}},
                          Case{"", {}}}) {
        {
            // The inner block closes the stream, so the bytes are in the file before FormCreate
            // reads it.
            std::ofstream f(path, std::ios::binary);
            f << c.bytes;
        }
        Form1->FormCreate();
        Form1->SetTerm("");
        Form1->FormPaint();
        EXPECT_EQ(Form1->PlotList(), c.afterPaint);
    }

    SetList({"1/3*x^3-3*x", "x\xB7x"});
    std::string error;
    EXPECT_TRUE(Form1->SaveListFile(error)) << error;
    // Each line ends in \r\n, the last one too, and the character \xB7 is written as its single
    // code page 1252 byte.
    EXPECT_EQ(Slurp(path), "1/3*x^3-3*x\r\nx\xB7x\r\n");
    std::remove(path.c_str());
    Form1->FormCreate();  // a missing file leaves the list as it is, without a message
    EXPECT_TRUE(RecordedMessages().empty());
}

TEST_F(MainWindow, ListFileThatExistsButCannotBeLoadedIsToldOnceAndNeverOverwritten)
{
    const std::string path = TForm1::ListFileName();
    // One file is a single byte over the limit. The other is a pipe without a writer, where an
    // ordinary open for reading would block and hang the start of the program.
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string reason;
    } cases[] = {
        {"larger than a list may be",
         [&] { std::ofstream(path, std::ios::binary) << std::string(kMaxListBytes + 1, 'x'); },
         U("Die Datei ist größer als ") + SizeText(kMaxListBytes)},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         U("Das ist keine gewöhnliche Datei")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // mkfifo fails if the name is taken, so the previous case's file has to go first.
        std::remove(path.c_str());
        c.make();
        struct stat before {};
        // An ASSERT inside the lambda leaves only the lambda. This check ends the test if nothing
        // was made.
        ASSERT_EQ(::stat(path.c_str(), &before), 0);

        ClearMessages();
        SetList({"sin(x)"});
        Form1->FormCreate();
        const auto list = Form1->PlotList();
        // Compared as a bool, so a failure prints the number of lines and not the contents, which
        // could be the whole oversized file.
        EXPECT_TRUE(list == std::vector<std::string>{"sin(x)"}) << list.size() << " lines";
        EXPECT_EQ(RecordedMessages(),
                  std::vector<std::string>{U("Die Listendatei \"") + path +
                                           U("\" kann nicht geladen werden.\r") + c.reason +
                                           U(".\rSie bleibt unverändert und wird bei "
                                             "Programmende nicht überschrieben.")});
        // Neither way of ending writes it, nor tells about it again.
        ClearMessages();
        // FormDestroy is the end without a closed window, close() the end by the user. FormCreate
        // between them starts a new run and reports the file again, hence the clearing before
        // close().
        Form1->FormDestroy();
        Form1->FormCreate();
        ClearMessages();
        Form1->close();
        EXPECT_TRUE(RecordedMessages().empty());

        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        // The same inode shows that the file was not replaced by a new one under its name; size,
        // mode and time show that it was not written in place.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
    std::remove(path.c_str());
}

TEST_F(MainWindow, ListIsSavedOncePerExit)
{
    const std::string path = TForm1::ListFileName();
    std::remove(path.c_str());
    // The missing file is no error, so the save at the end stays allowed.
    Form1->FormCreate();
    SetList({"x^2"});
    Form1->Beenden1Click(Form1->Beenden1);
    EXPECT_EQ(Slurp(path), "x^2\r\n");
    // The end of the program after the window was closed must not save again.
    std::ofstream(path, std::ios::binary) << "sin(x)\r\n";
    // The file now holds other text than the list, so a second save would be seen as x^2 coming
    // back.
    Form1->FormDestroy();
    EXPECT_EQ(Slurp(path), "sin(x)\r\n");
    EXPECT_TRUE(RecordedMessages().empty());
    std::remove(path.c_str());
}

TEST_F(MainWindow, FailedSaveIsToldInABoxWhenTheUserEndsAndOnStandardErrorOtherwise)
{
    const std::string path = TForm1::ListFileName();
    std::remove(path.c_str());
    const std::string text = U("Die Liste kann nicht in \"") + path + U("\" gespeichert werden");
    const std::string reason = U("Der Name bezeichnet einen Ordner");

    // Something takes the list file's place while the program runs.
    Form1->FormCreate();
    SetList({"x^2"});
    ASSERT_TRUE(std::filesystem::create_directory(path));
    testing::internal::CaptureStderr();
    // Nobody is there to answer a box at this point, so the failure goes to standard error, as one
    // UTF-8 line with the program's name in front.
    Form1->FormDestroy();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "schaubild: " + Cp1252ToUtf8(text) + ": " + Cp1252ToUtf8(reason) + ".\n");
    EXPECT_TRUE(RecordedMessages().empty());
    std::filesystem::remove(path);

    // A run saves once, so a new one has to begin before the second way of ending can be tried.
    Form1->FormCreate();
    ASSERT_TRUE(std::filesystem::create_directory(path));
    testing::internal::CaptureStderr();
    Form1->close();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The box gets the same text and reason in code page 1252, with \r as the line break.
    EXPECT_EQ(RecordedMessages(), std::vector<std::string>{text + ".\r" + reason + "."});
    std::filesystem::remove(path);
}

// A list file that is a symbolic link: the failed save names the file it points to.
TEST_F(MainWindow, FailedSaveThroughALinkNamesTheFileItPointsTo)
{
    const std::string path = TForm1::ListFileName();
    std::remove(path.c_str());
    char tmpl[] = "/tmp/sb-linktarget-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::string target = std::string(tmpl) + "/liste.ini";
    std::ofstream(target, std::ios::binary) << "x^2\r\n";
    // The link can be read through but its target must not be written, so loading succeeds and
    // just the save fails.
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);  // kept also when root runs the program
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
    Form1->FormCreate();
    EXPECT_EQ(Form1->PlotList(), std::vector<std::string>{"x^2"});
    // Differs from the file's contents, so a save that went through after all would show in the
    // comparison below.
    SetList({"sin(x)"});
    ClearMessages();
    Form1->close();
    EXPECT_EQ(RecordedMessages(),
              std::vector<std::string>{U("Die Liste kann nicht in \"") + target +
                                       U("\" gespeichert werden.\rZugriff verweigert.")});
    EXPECT_EQ(Slurp(target), "x^2\r\n");
    // This removes the link itself; the target goes with its directory.
    std::remove(path.c_str());
    std::filesystem::remove_all(tmpl);
}

// Printing puts the term at the head of the list when "Alle" is checked; the term that was
// selected stays selected, so typing replaces it, as after any other command.
TEST_F(MainWindow, AfterPrintingTheSelectedTermIsReplacedByTyping)
{
    char tmpl[] = "/tmp/sb-print-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    // A static setting that outlasts the test, so it is cleared again at the end.
    TPrinter::OutputFile = std::string(tmpl) + "/seite.pdf";
    for (bool alle : {false, true}) {
        SCOPED_TRACE(alle ? "Alle" : "one term");
        ResetMainWindow();
        SetList({"sin(x)", "x^2"});
        Form1->SetTerm("x^2");
        {
            // Toggling "Alle" would draw, and a drawing promotes the term and moves the selection.
            // The blocker keeps the list as set, until the block ends.
            QSignalBlocker quiet(Form1->CBAlle);
            Form1->CBAlle->setChecked(alle);
        }
        Form1->show();
        Form1->activateWindow();
        Form1->ComboBox1->setFocus(Qt::OtherFocusReason);
        ProcessEvents();
        // Set by hand, because the test is about a selection that exists before printing and must
        // outlast it.
        Form1->ComboBox1->lineEdit()->selectAll();
        Form1->Schaubilddrucken1Click(Form1->Schaubilddrucken1);
        ProcessEvents();
        EXPECT_TRUE(RecordedMessages().empty());
        // Printing one term leaves the list alone, so sin(x) stays first; with "Alle" the term x^2
        // moves ahead of it.
        EXPECT_EQ(Form1->PlotList().front(), alle ? "x^2" : "sin(x)");
        QTest::keyClicks(Form1->ComboBox1, "x^3");
        EXPECT_EQ(Form1->Term(), "x^3");
    }
    TPrinter::OutputFile.clear();
    std::filesystem::remove_all(tmpl);
}

TEST_F(MainWindow, StartRemovesTemporaryFilesThatAKilledSaveLeft)
{
    const std::string path = TForm1::ListFileName();
    // The leftover lies beside the list file. Without a slash in the path rfind gives npos, and
    // adding 1 wraps to 0, which leaves an empty folder part.
    const std::string stale = path.substr(0, path.rfind('/') + 1) + ".schaubild-k1LLed";
    std::ofstream(stale) << "x^2\r\n";
    // Access and change time are both set an hour back, so the test speaks for old leftovers and
    // not for a file written just now.
    timespec times[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, stale.c_str(), times, 0), 0);
    Form1->FormCreate();
    EXPECT_FALSE(std::filesystem::exists(stale));
}

TEST_F(MainWindow, TermBoxTakesOnlyCodePage1252)
{
    Form1->SetTerm("");
    Form1->ComboBox1->setFocus();
    for (QChar c : QString::fromUtf8("x·2€√")) {
        // The key code is 0, so the character travels in the event's text alone.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(Form1->ComboBox1, &press);
    }
    // The root sign has no place in code page 1252 and is dropped; the dot becomes B7 and the euro
    // sign 80. The literal is split because the 2 would otherwise be read as part of the hex
    // escape.
    EXPECT_EQ(Form1->Term(), "x\xB7" "2\x80");
}

// ---- the real picture ----

class Picture : public MainWindow {
protected:
    // Takes the override away again, so drawings reach Image1's picture and its pixels can be
    // read. The counting canvas gets nothing in these tests.
    void SetUp() override
    {
        MainWindow::SetUp();
        Form2->CanvasOverride = nullptr;
    }
    // The mask removes the alpha byte, so colours compare as plain RRGGBB.
    QRgb At(int x, int y) { return Form2->Image1->Picture.pixel(x, y) & 0xFFFFFF; }
    // Whether a pixel of the colour lies within r pixels of (x, y).
    bool Near(int x, int y, QRgb color, int r = 2)
    {
        // With r = 2 this is a square of 5 by 5 pixels, which allows for rounding and line width.
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (At(x + dx, y + dy) == (color & 0xFFFFFF))
                    return true;
        return false;
    }
};

TEST_F(Picture, CurveAndDerivativeOnTheScreen)
{
    Form1->SetTerm("1/3*x^3-3*x");
    Form1->CBAbleitung->setChecked(true);
    const QImage& img = Form2->Image1->Picture;
    ASSERT_EQ(img.size(), QSize(1024, 768));
    // One unit is 64 pixels; the origin is at (512, 384).
    EXPECT_TRUE(Near(512, 384, 0xFFFFFF));        // f(0) = 0
    EXPECT_TRUE(Near(512 + 192, 384, 0xFFFFFF));  // f(3) = 0
    EXPECT_TRUE(Near(512 - 192, 384, 0xFFFFFF));  // f(-3) = 0
    // 1/3 - 3 = -8/3, times 64 is about -170.7. Pixel rows grow downwards, so the point lies 171
    // below the origin.
    EXPECT_TRUE(Near(512 + 64, 384 + 171, 0xFFFFFF));  // f(1) = -8/3
    EXPECT_TRUE(Near(512, 384 + 192, 0xFF0000));  // f'(0) = -3, red
    // The derivative is x^2 - 3, so f'(2) = 1, which is 64 pixels up.
    EXPECT_TRUE(Near(512 + 128, 384 - 64, 0xFF0000));  // f'(2) = 1
    EXPECT_EQ(At(5, 5), 0x000000u);               // background
    EXPECT_EQ(At(700, 500), 0x000000u);
}

TEST_F(Picture, FirstListLineIsLightBlueUnderAlle)
{
    SetList({"x^2", "2"});
    Form1->SetTerm("x^2");
    Form1->CBAlle->setChecked(true);
    EXPECT_TRUE(Near(512 + 64, 384 - 64, qRgb(117, 207, 255)));  // (1|1) on x^2
    // At x = 300/64, about 4.7, x^2 is near 22 and far above the picture, so the white found here
    // belongs to the constant.
    EXPECT_TRUE(Near(512 + 300, 384 - 128, 0xFFFFFF));           // the constant 2, white
}

TEST_F(Picture, CopyOfTheDefaultMarkersIs659By425)
{
    Form1->Schaubild1Click(nullptr);
    Form2->Button1->show();
    Form2->Button2->show();
    Form2->Button3->show();
    Form2->Button3->click();
    QImage copy = QApplication::clipboard()->image();
    // From the first marker at (56, 80) to the second at (640, 480) is 584 by 400. The copy goes
    // 75 and 25 pixels further, which makes 659 by 425.
    EXPECT_EQ(copy.size(), QSize(659, 425));
    EXPECT_EQ(copy.pixel(0, 0) & 0xFFFFFF, Form2->Image1->Picture.pixel(56, 80) & 0xFFFFFF);
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0], U("Dieser Auschnitt ist in der Zwischenablage und kann z.B. in Word eingefügt werden."));
    EXPECT_FALSE(Form2->Button1->isVisible());

    // Dragging with the left button moves a marker; the right button does not start a drag.
    Form2->Button2->show();
    QTest::mousePress(Form2->Button2, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseMove(Form2->Button2, QPoint(30, 30));
    EXPECT_EQ(Form2->Button2->pos(), QPoint(640, 480));
    // The marker is held at (5, 5), so a move to (15, 25) shifts it by (10, 20), from (640, 480)
    // to (650, 500). After the button is up, the move to (100, 100) has no effect.
    Form2->Button2MouseDown(Qt::LeftButton, 5, 5);
    Form2->Button2MouseMove(15, 25);
    Form2->Button2MouseUp(Qt::LeftButton);
    Form2->Button2MouseMove(100, 100);
    EXPECT_EQ(Form2->Button2->pos(), QPoint(650, 500));

    // An inverted rectangle copies nothing.
    ClearMessages();
    Form2->Button1->show();
    Form2->Button3->show();
    // Now the first marker is right of and below the second one at (650, 500), so the rectangle
    // would have a negative size.
    Form2->Button1->move(900, 700);
    Form2->Button3->click();
    EXPECT_TRUE(RecordedMessages().empty());
    // The form is shared, so the markers go back to their places and are hidden for later tests.
    Form2->Button1->move(56, 80);
    Form2->Button2->move(640, 480);
    for (QPushButton* b : {Form2->Button1, Form2->Button2, Form2->Button3})
        b->hide();
}

TEST_F(Picture, XButtonShowsTheMainWindowTopLeftAndItsHintOnce)
{
    Form1->move(300, 200);
    Form1->Schaubild1->trigger();
    EXPECT_FALSE(Form1->isVisible());
    Form2->BxClick(nullptr);
    EXPECT_TRUE(Form1->isVisible());
    // The window was at (300, 200) before, so BxClick must have moved it to the corner.
    EXPECT_EQ(Form1->pos(), QPoint(0, 0));
    Form2->BxClick(nullptr);
    // Two clicks, one message: the second click shows the window without the hint.
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0],
              U("Das Menü wird mit \"KLick auf beliebige Stelle des Schaubildes\" an der alten Stelle eingeblendet."));
    EXPECT_EQ(Form2->Bx->geometry(), QRect(1024 - 16, 0, 16, 16));
}
