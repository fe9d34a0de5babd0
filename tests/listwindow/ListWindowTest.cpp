// The list window driven in-process: layout, take-over into the plot list, saving and loading.
#include "listwindow/Unit3.h"
#include "platform/ListFile.h"
#include "mainwindow/Unit1.h"
#include "platform/Canvas.h"
#include "platform/QtText.h"
#include "rendering/Unit2.h"
#include "tests/support/Gui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::string_literals;
using Lines = std::vector<std::string>;

namespace {
// Sets the main window's state without going through the list window. The term is set apart from
// the list, so a test can start with a term that no line of the list holds.
void SetPlotList(const Lines& lines, const std::string& term)
{
    // Form1 is shared by all tests, so lines left by an earlier one have to go first.
    Form1->PlotListClear();
    for (const auto& l : lines)
        Form1->PlotListAdd(l);
    Form1->SetTerm(term);
}

// Binary mode keeps the line ends exactly as given. The stream is a temporary and closes at the
// end of the statement, so the file is complete before a dialog hands its path on.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Reads without translating line ends, so CR LF and a lone LF stay distinguishable. A file that
// cannot be opened gives an empty string.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Logs what tells drawings apart: a picture filled from the corner, and circles by centre.
class EventCanvas : public TCanvas {
public:
    std::vector<std::string> events;
    void TextOut(int, int, const std::string&) override {}
    // Logs the middle of the bounding box: x from 10 to 20 gives "circle 15". Height is left out
    // because the tests only compare how far right the circles lie.
    void Ellipse(int x1, int, int x2, int) override { events.push_back("circle " + std::to_string((x1 + x2) / 2)); }
    void Rectangle(int x1, int y1, int, int) override
    {
        // Only a rectangle that starts in the corner marks a new picture; one drawn elsewhere
        // would otherwise be counted as a drawing of its own.
        if (x1 == 0 && y1 == 0)
            events.push_back("picture");
    }

protected:
    void DoLineTo(int, int, int, int) override {}
};
} // namespace

// Drives the real forms, which are globals and outlive each test, so SetUp resets what a test may
// leave behind: messages, dialog calls, the last path, visibility and "Alle". File dialogs take
// their answers from a queue, so QueueFileDialogAnswer has to come before the click that opens the
// dialog. Files go into a fresh folder for each test.
class ListWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/sb-listwin-XXXXXX";
        // mkdtemp writes the final name over the X's, hence the local array instead of a string
        // literal.
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        ClearMessages();
        DialogCalls().clear();
        Form3->LastListPath.clear();
        Form3->hide();
        // Without the blocker, unchecking the box would emit its signals and could run the main
        // window's handler in the middle of the set-up.
        QSignalBlocker block(Form1->CBAlle);
        Form1->CBAlle->setChecked(false);
    }
    void TearDown() override
    {
        // The canvas is a local variable of the test body and is already gone here, so the pointer
        // must be dropped before Form2 can draw again.
        Form2->CanvasOverride = nullptr;
        Form2->hide();
        Form3->hide();
        fs::remove_all(dir_);
    }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    // Loads a file through "Einlesen" and saves it again through "Speichern".
    std::string LoadAndSave(const std::string& bytes)
    {
        WriteBytes(Path("in.txt"), bytes);
        QueueFileDialogAnswer(Path("in.txt"));
        Form3->BEinlesenClick(nullptr);
        QueueFileDialogAnswer(Path("out.txt"));
        Form3->BSpeichernClick(nullptr);
        // If the load was refused, the text field still holds its former text and that is what
        // gets saved, so a refusal shows up as a difference in the result.
        return ReadBytes(Path("out.txt"));
    }

    std::string dir_;
};

TEST_F(ListWindow, LayoutAsDesigned)
{
    EXPECT_EQ(Form3->windowTitle(),
              QString::fromUtf8("Liste (Hinweis: Klick auf Schaubild => Menü verschwindet bzw. erscheint)"));
    // Read before show(), since a window manager may place a visible window elsewhere.
    EXPECT_EQ(Form3->pos(), QPoint(290, 397));
    Form3->show();
    // The panel and the text field get their final sizes while the pending resize events are
    // handled, so the geometry is read after that.
    ProcessEvents();
    EXPECT_EQ(Form3->Panel1->geometry(), QRect(0, 0, Form3->width(), 20));
    EXPECT_EQ(Form3->Memo1->geometry(), QRect(0, 20, Form3->width(), Form3->height() - 20));

    struct Button {
        QPushButton* button;
        const char* caption;
        int left, width;
    } buttons[] = {
        {Form3->BZurueck, "Alle Schaubilder zeigen", 0, 115}, {Form3->BOk, "OK", 115, 30},
        {Form3->BAbbruch, "Abbruch", 145, 50},                {Form3->BSpeichern, "Speichern", 195, 65},
        {Form3->BEinlesen, "Einlesen", 260, 48},              {Form3->BDrucken, "Drucken", 308, 57},
    };
    // The made widths, unless a caption needs more to keep a margin of 6 pixels either side;
    // then the buttons right of it move on.
    int left = 0;
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->parentWidget(), Form3->Panel1) << b.caption;
        EXPECT_EQ(b.button->text(), QString::fromLatin1(b.caption));
        // A caption 50 pixels wide needs 50 + 12 = 62, so a button made 57 wide becomes 62 and its
        // right-hand neighbour starts 5 pixels later.
        const int width = std::max(b.width, b.button->fontMetrics().horizontalAdvance(b.button->text()) + 12);
        EXPECT_EQ(b.button->geometry(), QRect(left, 0, width, 20)) << b.caption;
        left += width;
    }

    // The Tab order is not the order on the panel: "Abbruch" stands third from the left but comes
    // fifth, after "Einlesen".
    QWidget* order[] = {Form3->BZurueck, Form3->BOk, Form3->BSpeichern, Form3->BEinlesen,
                        Form3->BAbbruch, Form3->BDrucken, Form3->Memo1};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        QWidget* next = order[i]->nextInFocusChain();
        // Qt's focus chain also holds widgets that take no focus, such as containers. It is a
        // ring, so the search ends at the latest at the button it started from.
        while (next->focusPolicy() == Qt::NoFocus)
            next = next->nextInFocusChain();
        EXPECT_EQ(next, order[i + 1]) << i;
    }

    QFont font = Form3->Memo1->font();
    EXPECT_EQ(font.family(), QStringLiteral("Courier New"));
    EXPECT_EQ(font.pixelSize(), 13);
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(Form3->Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
}

TEST_F(ListWindow, OpensWithACopyOfThePlotListAndOkGivesItBack)
{
    // "tan(x)" is in neither line, so the term "x^2" at the end can only come from "OK" taking the
    // first line.
    SetPlotList({"x^2", "sin(x)"}, "tan(x)");
    Form1->Listebearbeiten1Click(nullptr);
    EXPECT_TRUE(Form3->isVisible());
    // The line end after "sin(x)" gives the editor an empty last paragraph; MemoLines does not
    // count it as a third line.
    EXPECT_EQ(Form3->Memo1->toPlainText(), QStringLiteral("x^2\nsin(x)\n"));
    EXPECT_EQ(Form3->MemoLines(), (Lines{"x^2", "sin(x)"}));

    Form3->BOkClick(nullptr);
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_EQ(Form1->PlotList(), (Lines{"x^2", "sin(x)"}));
    EXPECT_EQ(Form1->Term(), "x^2");
}

// The term becomes the first line exactly as it stands, blanks included. If that line is blank the
// term ends up empty, even when later lines hold something; the list simply leaves the blank lines
// out.
TEST_F(ListWindow, OkTakesNonBlankLinesAndOnlyANonBlankFirstLineAsTerm)
{
    struct Case {
        const char* name;
        std::string text;
        Lines list;
        std::string term;
    } cases[] = {
        {"blank lines skipped", "\r\nx^2\r\n  \r\nsin(x)", {"x^2", "sin(x)"}, ""},
        {"blanks kept", "  x^2  \r\nsin(x)\r\n", {"  x^2  ", "sin(x)"}, "  x^2  "},
        {"no line end", "cos(x)", {"cos(x)"}, "cos(x)"},
        {"8-bit text", U("f(x)=ä·x\r\n"), {U("f(x)=ä·x")}, U("f(x)=ä·x")},
        {"empty text", "", {}, ""},
    };
    for (const auto& c : cases) {
        // Starting each case from other values shows that an empty list or term was really set by
        // "OK" and not just left over.
        SetPlotList({"old", "older"}, "old");
        Form1->Listebearbeiten1Click(nullptr);
        Form3->SetMemoText(c.text);
        Form3->BOkClick(nullptr);
        EXPECT_EQ(Form1->PlotList(), c.list) << c.name;
        EXPECT_EQ(Form1->Term(), c.term) << c.name;
        EXPECT_FALSE(Form3->isVisible()) << c.name;
    }
}

TEST_F(ListWindow, BlankFirstLineLeavesTheTermToThePaintAndBlanksToTheNextDrawing)
{
    Form1->Listebearbeiten1Click(nullptr);
    Form3->SetMemoText("\r\nx^2\r\n  \r\nsin(x)\r\n");
    Form3->BOkClick(nullptr);
    EXPECT_EQ(Form1->Term(), "");
    // Called directly, so the result does not hang on when the window system asks for a repaint.
    // Painting with an empty term takes the first entry of the list.
    Form1->FormPaint();
    EXPECT_EQ(Form1->Term(), "x^2");

    Form1->Listebearbeiten1Click(nullptr);
    Form3->SetMemoText("  x^2  \r\nsin(x)\r\n");
    Form3->BOkClick(nullptr);
    EXPECT_EQ(Form1->PlotList(), (Lines{"  x^2  ", "sin(x)"}));
    // Promoting puts the term without its outer blanks at the front of the list, while the term
    // itself keeps them: "  x^2  " in the box, "x^2" in the list.
    Form1->PromoteTerm(Form1->Term());
    EXPECT_EQ(Form1->PlotList().front(), "x^2");
    EXPECT_EQ(Form1->PlotList().back(), "sin(x)");
    EXPECT_EQ(Form1->Term(), "  x^2  ");
}

TEST_F(ListWindow, AbbruchTakesNothingOverAndOpeningAgainRefills)
{
    SetPlotList({"x^2", "sin(x)"}, "x^2");
    Form1->Listebearbeiten1Click(nullptr);
    Form3->Memo1->setFocus();
    QTest::keyClicks(Form3->Memo1, "cos(x)");
    Form3->BAbbruchClick(nullptr);
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_EQ(Form1->PlotList(), (Lines{"x^2", "sin(x)"}));
    EXPECT_EQ(Form1->Term(), "x^2");
    // "Abbruch" only hides the window, and the typed text stays in the field. It is the next
    // opening that replaces it with the plot list.
    EXPECT_NE(Form3->MemoText().find("cos(x)"), std::string::npos);

    Form1->Listebearbeiten1Click(nullptr);
    EXPECT_EQ(Form3->MemoText(), "x^2\r\nsin(x)\r\n");
}

// Checking "Alle" draws by itself, and this happens while the old list is still in place; the new
// list is taken over and drawn after that. Swapping these steps would change the order of the
// logged events.
TEST_F(ListWindow, AlleSchaubilderChecksAlleDrawsTheOldListThenTheNewOne)
{
    EventCanvas canvas;
    Form2->CanvasOverride = &canvas;
    SetPlotList({"Kreis 1 0 1/20"}, "Kreis 1 0 1/20");
    Form1->Listebearbeiten1Click(nullptr);
    Form3->SetMemoText("Kreis 2 0 1/20\r\nKreis 3 0 1/20\r\n");
    Form3->BZurueckClick(nullptr);

    EXPECT_TRUE(Form1->CBAlle->isChecked());
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(Form1->PlotList(), (Lines{"Kreis 2 0 1/20", "Kreis 3 0 1/20"}));
    // One picture with the old circle, then one with the two new circles: 2 + 3 events, at indexes
    // 0 to 1 and 2 to 4. The assertion stops the test before a shorter log is indexed.
    ASSERT_EQ(canvas.events.size(), 5u);
    EXPECT_EQ(canvas.events[0], "picture");
    EXPECT_EQ(canvas.events[2], "picture");
    // Circles at x = 1, then 2 and 3: further right each time.
    auto centre = [&](int i) { return std::stoi(canvas.events[std::size_t(i)].substr(7)); };
    EXPECT_LT(centre(1), centre(3));
    EXPECT_LT(centre(3), centre(4));

    // With "Alle" already checked only the new list is drawn.
    canvas.events.clear();
    Form1->Listebearbeiten1Click(nullptr);
    Form3->BZurueckClick(nullptr);
    // One picture and two circles; the box does not change, so the extra drawing of the old list
    // is missing.
    EXPECT_EQ(canvas.events.size(), 3u);
}

TEST_F(ListWindow, SavesAndLoadsTheTextByteForByte)
{
    // 253 bytes on a single line. NUL, CR and LF are left out because they do not come back
    // unchanged and have cases of their own.
    std::string allBytes;
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            allBytes += char(b);
    // The NUL case needs the s suffix: made from a plain literal, the string would end at the NUL
    // and the file would never contain it. Lone CR and lone LF both come back as CR LF, but a last
    // line without an end gets none.
    struct Case {
        const char* name;
        std::string in, out;
    } cases[] = {
        {"CR LF", "x^2\r\nsin(x)\r\n", "x^2\r\nsin(x)\r\n"},
        {"last line without end", "x^2\r\nsin(x)", "x^2\r\nsin(x)"},
        {"lone LF", "x^2\nsin(x)\n", "x^2\r\nsin(x)\r\n"},
        {"lone CR", "x^2\rsin(x)", "x^2\r\nsin(x)"},
        {"NUL ends the text", "x^2\r\nsin\0(x)\r\n"s, "x^2\r\nsin"},
        {"umlauts and middle dot", U("Größe·ä\r\nÄÖÜß\r\n"), U("Größe·ä\r\nÄÖÜß\r\n")},
        {"every byte but CR, LF and NUL", allBytes + "\r\n", allBytes + "\r\n"},
        {"empty", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadAndSave(c.in), c.out) << c.name;
    EXPECT_TRUE(RecordedMessages().empty());

    LoadAndSave(U("Größe·\r\n"));
    // The round trip alone would also pass if reading and writing shared the same wrong character
    // table; the text shown proves that the bytes are decoded to the right characters.
    EXPECT_EQ(Form3->Memo1->toPlainText(), QString::fromUtf8("Größe·\n"));
}

TEST_F(ListWindow, SavesTheListAsTakenAndTheTextAsTyped)
{
    SetPlotList({"x^2", "sin(x)"}, "x^2");
    Form1->Listebearbeiten1Click(nullptr);
    QueueFileDialogAnswer(Path("kurven.txt"));
    Form3->BSpeichernClick(nullptr);
    EXPECT_EQ(ReadBytes(Path("kurven.txt")), "x^2\r\nsin(x)\r\n");
    // 3 + 2 + 6 + 2 bytes: both lines with CR LF, although the editor itself separates lines with
    // a single character.
    EXPECT_EQ(ReadBytes(Path("kurven.txt")).size(), 13u);

    Form3->SetMemoText("");
    Form3->Memo1->setFocus();
    QTest::keyClicks(Form3->Memo1, "x^2");
    QTest::keyClick(Form3->Memo1, Qt::Key_Return);
    QTest::keyClicks(Form3->Memo1, "a");
    // By default Qt's editor answers Shift+Return with a line separator inside the paragraph
    // instead of a new paragraph. In the file it has to be CR LF like any other line end.
    QTest::keyClick(Form3->Memo1, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(Form3->Memo1, "sin(x)");
    QueueFileDialogAnswer(Path("getippt.txt"));
    Form3->BSpeichernClick(nullptr);
    EXPECT_EQ(ReadBytes(Path("getippt.txt")), "x^2\r\na\r\nsin(x)");
}

TEST_F(ListWindow, TextFieldTakesOnlyWhatCodePage1252Holds)
{
    Form3->SetMemoText("");
    Form3->Memo1->insertPlainText(QString::fromUtf8("a€b✓c\u2028d"));
    // The euro sign is byte 0x80 in code page 1252; the check mark and U+2028 have no place there
    // and are dropped. The literal is split after \x80 because b, c and d are hex digits and would
    // be read as part of the escape.
    EXPECT_EQ(Form3->MemoText(), "a\x80" "bcd");
}

// A successful save or load stores the full path, which the next dialog splits into start folder
// and file name. A cancel cuts the stored path down to the name, so the dialog after it opens
// without a folder. Both buttons work on the same LastListPath.
TEST_F(ListWindow, DialogsShareTheLastPathAndACancelKeepsOnlyTheName)
{
    Form3->SetMemoText("x^2\r\n");
    QueueFileDialogAnswer(Path("kurven.txt"));
    Form3->BSpeichernClick(nullptr);
    EXPECT_EQ(Form3->LastListPath, Path("kurven.txt"));

    QueueFileDialogAnswer(Path("kurven.txt"));
    Form3->BSpeichernClick(nullptr);
    QueueFileDialogAnswer(std::nullopt);
    Form3->BSpeichernClick(nullptr);
    EXPECT_EQ(Form3->LastListPath, "kurven.txt");
    QueueFileDialogAnswer(std::nullopt);
    Form3->BEinlesenClick(nullptr);
    EXPECT_EQ(Form3->LastListPath, "kurven.txt");
    QueueFileDialogAnswer(Path("kurven.txt"));
    Form3->BEinlesenClick(nullptr);
    EXPECT_EQ(Form3->LastListPath, Path("kurven.txt"));
    QueueFileDialogAnswer(std::nullopt);
    Form3->BEinlesenClick(nullptr);

    // The start folder is compared with its closing slash.
    const std::string folder = dir_ + "/";
    // Each row describes how a dialog opened, so it reflects what the dialog before it left
    // behind. The third save still starts in the folder; being cancelled, it leaves the first load
    // with the bare name.
    struct Expected {
        bool save;
        std::string dir, name;
    } expected[] = {
        {true, "", ""},
        {true, folder, "kurven.txt"},
        {true, folder, "kurven.txt"},
        {false, "", "kurven.txt"},
        {false, "", "kurven.txt"},
        {false, folder, "kurven.txt"},
    };
    // Has to stop the test on a mismatch, since the loop indexes the calls by the rows of the
    // table.
    ASSERT_EQ(DialogCalls().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(DialogCalls()[i].save, expected[i].save) << i;
        EXPECT_EQ(DialogCalls()[i].startDir, expected[i].dir) << i;
        EXPECT_EQ(DialogCalls()[i].fileName, expected[i].name) << i;
    }
    EXPECT_TRUE(RecordedMessages().empty());
}

TEST_F(ListWindow, FileErrorsAreReportedAndChangeNothing)
{
    fs::create_directory(Path("ordner"));
    WriteBytes(Path("gross.txt"), std::string(kMaxListBytes + 1, 'x'));
    // The text before the NUL counts, and here it is one byte too long.
    WriteBytes(Path("gross-nul.txt"), std::string(kMaxListBytes - 1, 'x') + "\r\n\0");
    WriteBytes(Path("gross-offen.txt"), std::string(kMaxListBytes - 1, 'x'));
    // Every lone LF becomes CR LF in the text field. The file is only about half the limit in
    // size, but its text would come to kMaxListBytes + 2 bytes.
    WriteBytes(Path("gross-lf.txt"), std::string(kMaxListBytes / 2 + 1, '\n'));
    // Small as a whole, so it is the length of the second line that gets it refused.
    WriteBytes(Path("lange-zeile.txt"), "x^2\r\n" + std::string(kMaxLineBytes + 1, 'x') + "\r\n");
    // The messages are code page 1252 bytes, with CR between their two sentences. Literals are
    // split after an escape such as \xF6 where the next letter is a hex digit, as in "ffnet" or
    // "chstens".
    struct Case {
        bool save;
        std::string path;
        std::string message;
    } cases[] = {
        {true, Path("fehlt/liste.txt"),
         "Die Datei \"" + Path("fehlt/liste.txt") + "\" kann nicht gespeichert werden.\r"
         "Die Datei oder ein Ordner im Pfad ist nicht vorhanden."},
        {true, Path("ordner"),
         "Die Datei \"" + Path("ordner") + "\" kann nicht gespeichert werden.\r"
         "Der Name bezeichnet einen Ordner."},
        {false, Path("fehlt.txt"),
         "Die Datei \"" + Path("fehlt.txt") + "\" kann nicht ge\xF6" "ffnet werden.\r"
         "Die Datei oder ein Ordner im Pfad ist nicht vorhanden."},
        {false, Path("gross.txt"),
         "Die Datei \"" + Path("gross.txt") + "\" ist zu gro\xDF f\xFCr das Textfeld.\r"
         "Es fasst h\xF6" "chstens 2 MiB, eine Zeile h\xF6" "chstens 512 KiB."},
        {false, Path("gross-nul.txt"),
         "Die Datei \"" + Path("gross-nul.txt") + "\" ist zu gro\xDF f\xFCr das Textfeld.\r"
         "Es fasst h\xF6" "chstens 2 MiB, eine Zeile h\xF6" "chstens 512 KiB."},
        // Taken over, the last line gets its line end; lone ones become CR LF.
        {false, Path("gross-offen.txt"),
         "Die Datei \"" + Path("gross-offen.txt") + "\" ist zu gro\xDF f\xFCr das Textfeld.\r"
         "Es fasst h\xF6" "chstens 2 MiB, eine Zeile h\xF6" "chstens 512 KiB."},
        {false, Path("lange-zeile.txt"),
         "Die Datei \"" + Path("lange-zeile.txt") + "\" ist zu gro\xDF f\xFCr das Textfeld.\r"
         "Es fasst h\xF6" "chstens 2 MiB, eine Zeile h\xF6" "chstens 512 KiB."},
        {false, Path("gross-lf.txt"),
         "Die Datei \"" + Path("gross-lf.txt") + "\" ist zu gro\xDF f\xFCr das Textfeld.\r"
         "Es fasst h\xF6" "chstens 2 MiB, eine Zeile h\xF6" "chstens 512 KiB."},
    };
    for (const auto& c : cases) {
        ClearMessages();
        // A path that no dialog returns here, so any change made by a failed save or load would be
        // noticed.
        Form3->LastListPath = "/vorher/liste.txt";
        Form3->SetMemoText("x^2\r\n");
        QueueFileDialogAnswer(c.path);
        if (c.save)
            Form3->BSpeichernClick(nullptr);
        else
            Form3->BEinlesenClick(nullptr);
        EXPECT_EQ(RecordedMessages(), Lines{c.message}) << c.path;
        EXPECT_EQ(Form3->MemoText(), "x^2\r\n") << c.path;
        EXPECT_EQ(Form3->LastListPath, "/vorher/liste.txt") << c.path;
    }
    // Saving into a folder that does not exist must not create it.
    EXPECT_FALSE(fs::exists(Path("fehlt")));
}

TEST_F(ListWindow, TheLargestListsShowWholeAndStayByteExact)
{
    std::string shortLines;
    // A line takes at most 18 bytes here: 8 before the number, up to 6 digits, and 4 for "*x" and
    // CR LF. Reserving 20 therefore leaves at least 2 bytes when the loop ends.
    for (int i = 0; shortLines.size() + 20 <= kMaxListBytes; ++i)
        shortLines += "1/3*x^3-" + std::to_string(i) + "*x\r\n";
    // Fills up to exactly kMaxListBytes. Those 2 bytes left by the loop keep the unsigned
    // subtraction from wrapping round; in the tightest case the last line is empty.
    shortLines += std::string(kMaxListBytes - shortLines.size() - 2, 'y') + "\r\n";
    const std::string oneLine = std::string(kMaxLineBytes, 'x') + "\r\n";
    std::string spaced;
    while (spaced.size() + 6 <= kMaxLineBytes)
        spaced += "x^2 + ";
    // The loop adds 6 bytes at a time, so 0 to 5 digits bring the line to exactly kMaxLineBytes.
    // It wraps anywhere in spite of its blanks, because the length of the line decides and not its
    // content.
    spaced += std::string(kMaxLineBytes - spaced.size(), '1');
    struct Case {
        const char* name;
        std::string bytes;
        QTextOption::WrapMode wrap;
    } cases[] = {
        {"one line", oneLine, QTextOption::WrapAnywhere},
        {"one line without line end", std::string(kMaxLineBytes, 'x'), QTextOption::WrapAnywhere},
        {"one line of words", spaced, QTextOption::WrapAnywhere},
        {"short lines", shortLines, QTextOption::WrapAtWordBoundaryOrAnywhere},
    };
    Form3->show();
    for (const auto& c : cases) {
        // A precondition: bytes over the limit would be refused on loading, and the comparisons
        // below would then look at the text of the case before.
        ASSERT_TRUE(FitsAList(c.bytes)) << c.name;
        EXPECT_EQ(LoadAndSave(c.bytes), c.bytes) << c.name;
        ProcessEvents();
        EXPECT_EQ(Form3->Memo1->wordWrapMode(), c.wrap) << c.name;
        EXPECT_EQ(Form3->MemoLines(), DecodeListLines(c.bytes)) << c.name;
        Form3->BOkClick(nullptr);
        EXPECT_EQ(Form1->PlotList(), DecodeListLines(c.bytes)) << c.name;
        // Takes the list the other way, from the main window back into the text field, and shows
        // the window again, which "OK" has hidden, for the next case.
        Form1->Listebearbeiten1Click(nullptr);
        EXPECT_EQ(Form3->MemoLines(), DecodeListLines(c.bytes)) << c.name;
    }
    EXPECT_TRUE(RecordedMessages().empty());
}

// Whatever the list window hands over or saves, the next start and "Einlesen" read back.
TEST_F(ListWindow, EveryListTheProgramWritesIsReadBack)
{
    std::string full;
    for (int i = 0; full.size() + 20 <= kMaxListBytes; ++i)
        full += "1/3*x^3-" + std::to_string(i) + "*x\r\n";
    // Ends at exactly kMaxListBytes, so the list is still accepted but has no room for another
    // term.
    full += std::string(kMaxListBytes - full.size() - 2, 'y') + "\r\n";
    // One copy takes 888 890 bytes and both together 1 777 780, which is below 2 MiB. The case is
    // about the number of lines, 200 000, with every term present twice.
    std::string pasted;
    for (int copy = 0; copy < 2; ++copy)
        for (int i = 0; i < 100000; ++i)
            pasted += "x^" + std::to_string(i) + "\r\n";
    struct Case {
        const char* name;
        std::string text;     // in the list window
        const char* drawn;    // a term drawn after "OK", or none
    } cases[] = {
        {"the longest line that loads", std::string(kMaxLineBytes, 'x'), nullptr},
        {"the largest list and one term more", full, "neu"},
        {"two lists of 100 000 lines pasted together", pasted, nullptr},
    };
    // This is the file the main window writes and reads at its start, not one in the test's
    // folder, which is why it is removed separately at the end.
    const std::string listFile = TForm1::ListFileName();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearMessages();
        Form3->SetMemoText(c.text);
        Form3->BOkClick(nullptr);
        ASSERT_TRUE(RecordedMessages().empty());
        if (c.drawn) {
            Form1->SetTerm(c.drawn);
            Form1->PromoteTerm(c.drawn);
        }
        const Lines list = Form1->PlotList();
        std::string error;
        ASSERT_TRUE(Form1->SaveListFile(error)) << error;
        const std::string written = ReadBytes(listFile);
        EXPECT_LE(written.size(), kMaxListBytes);

        // At the next start: nothing refused, the list as written (with one term more, the
        // oldest line that no longer fits is left out).
        Form1->PlotListClear();
        // Running FormCreate again plays the part of the next start. The list was emptied just
        // before, so whatever it holds now came from the file.
        Form1->FormCreate();
        EXPECT_TRUE(RecordedMessages().empty());
        const Lines loaded = Form1->PlotList();
        EXPECT_EQ(loaded, DecodeListLines(written));
        ASSERT_FALSE(loaded.empty());
        // New terms go to the front and the oldest stand at the end, so what was read back has to
        // be an unbroken beginning of the list: lines may be missing at the end, but not at the
        // front or in between.
        EXPECT_EQ(loaded.front(), list.front());
        EXPECT_LE(loaded.size(), list.size());
        EXPECT_TRUE(std::equal(loaded.begin(), loaded.end(), list.begin()));

        // "Einlesen" of the list file, and of the list saved from the window.
        QueueFileDialogAnswer(listFile);
        Form3->BEinlesenClick(nullptr);
        // Byte for byte the same as the file, so the list file needs no conversion to be loaded by
        // hand.
        EXPECT_EQ(Form3->MemoText(), written);
        QueueFileDialogAnswer(Path("gespeichert.txt"));
        Form3->BSpeichernClick(nullptr);
        QueueFileDialogAnswer(Path("gespeichert.txt"));
        Form3->BEinlesenClick(nullptr);
        EXPECT_EQ(Form3->MemoText(), written);
        EXPECT_TRUE(RecordedMessages().empty());
    }
    // Left in place, the file would be read by the next FormCreate and carry this list into other
    // tests.
    std::remove(listFile.c_str());
    Form1->PlotListClear();
}

// A text larger than any list the program reads back is neither taken over nor saved.
TEST_F(ListWindow, ATextTooLargeForAListIsRefused)
{
    // Lines of 5 bytes each, every one short. With a limit of 2 MiB the loop stops at 419 431
    // lines or 2 097 155 bytes, 3 too many, so only the total size is at fault.
    std::string many;
    while (many.size() < kMaxListBytes)
        many += "x^2\r\n";
    struct Text { const char* name; std::string text; } texts[] = {
        {"too many bytes", many},
        {"one byte too many once \"OK\" ends the last line", std::string(kMaxListBytes - 2, 'x') + "\r\n" + "y"},
        {"a line too long", "x^2\r\n" + std::string(kMaxLineBytes + 1, 'x') + "\r\n"},
    };
    const std::string refused = "Die Liste ist zu gro\xDF und wird nicht \xFC" "bernommen.\r"
                                "Sie darf h\xF6" "chstens 2 MiB umfassen, eine Zeile h\xF6" "chstens 512 KiB.";
    // Both buttons are pressed on the same text one after the other. That works because a refusal
    // changes nothing, so the second press finds the state the first one found.
    struct Case { const char* name; std::function<void()> press; } cases[] = {
        {"OK", [] { Form3->BOkClick(nullptr); }},
        {"Alle Schaubilder zeigen", [] { Form3->BZurueckClick(nullptr); }},
    };
    SetPlotList({"sin(x)"}, "sin(x)");
    Form3->show();
    for (const Text& t : texts) {
        SCOPED_TRACE(t.name);
        Form3->SetMemoText(t.text);
        // Taken from the text field and not from the table, so the comparison is with what the
        // field really held before the press.
        const std::string shown = Form3->MemoText();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ClearMessages();
            // Hidden before each press, so that a visible Form2 afterwards could only have been
            // opened by this press.
            Form2->hide();
            c.press();
            EXPECT_EQ(RecordedMessages(), Lines{refused});
            EXPECT_TRUE(Form3->isVisible());
            EXPECT_FALSE(Form2->isVisible());
            // The size has to be checked before "Alle" is ticked: ticking it draws at once, and
            // the refused press would then have opened a picture of the old list.
            EXPECT_FALSE(Form1->CBAlle->isChecked());
            EXPECT_EQ(Form1->PlotList(), Lines{"sin(x)"});
            EXPECT_EQ(Form1->Term(), "sin(x)");
            EXPECT_EQ(Form3->MemoText(), shown);
        }
        ClearMessages();
        QueueFileDialogAnswer(Path("gross.txt"));
        Form3->BSpeichernClick(nullptr);
        EXPECT_EQ(RecordedMessages(),
                  Lines{"Die Datei \"" + Path("gross.txt") + "\" wird nicht gespeichert.\r"
                        "Die Liste ist gr\xF6\xDF" "er als 2 MiB oder hat eine Zeile von mehr als 512 KiB."});
        // The check comes before the file is opened for writing, so not even an empty file is left
        // behind.
        EXPECT_FALSE(fs::exists(Path("gross.txt")));
    }
}

TEST_F(ListWindow, OrdinaryLinesWrapAtWordsAndAPastedLongLineAnywhere)
{
    Form3->show();
    Form3->SetMemoText("");
    std::string words;
    // Ends at 29 words of 7 characters, 203 in all: too long for one row of the window, but still
    // an ordinary line.
    while (words.size() < 200)
        words += "sin(x) ";
    Form3->Memo1->insertPlainText(FromCp(words));
    ProcessEvents();
    EXPECT_EQ(Form3->Memo1->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout* layout = Form3->Memo1->document()->firstBlock().layout();
    // Without a second row there would be no break to look at, so the check of the first row's end
    // would prove nothing.
    ASSERT_GE(layout->lineCount(), 2);
    const QTextLine first = layout->lineAt(0);
    // The first row ends with a blank, which means it was broken between two words. Characters and
    // bytes match one to one here, so the position in the layout also serves as an index into the
    // string.
    EXPECT_EQ(words[std::size_t(first.textStart() + first.textLength() - 1)], ' ');

    Form3->Memo1->insertPlainText(QStringLiteral("\n") + QString(5000, QLatin1Char('y')));
    // One long line switches the whole text field, including the line of words above it. No events
    // are processed in between, so the change has to come with the insertion itself.
    EXPECT_EQ(Form3->Memo1->wordWrapMode(), QTextOption::WrapAnywhere);
    // Another text without long lines wraps at words again.
    Form3->SetMemoText(words);
    EXPECT_EQ(Form3->Memo1->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

TEST_F(ListWindow, OnlyTheTextBeforeTheFirstNulCountsAgainstTheLimit)
{
    // 5 bytes of text in front of 17 MiB that do not count. The s suffix keeps the NUL in the
    // string; without it the file would hold one long line of A's after "x^3".
    WriteBytes(Path("nul.txt"), "x^3\r\n\0"s + std::string(17u << 20, 'A'));
    Form3->SetMemoText("alt\r\n");
    QueueFileDialogAnswer(Path("nul.txt"));
    Form3->BEinlesenClick(nullptr);
    EXPECT_TRUE(RecordedMessages().empty());
    EXPECT_EQ(Form3->MemoText(), "x^3\r\n");
    EXPECT_EQ(Form3->LastListPath, Path("nul.txt"));
}

TEST_F(ListWindow, ListLineLongerThanTheTermBoxUsedToHoldIsNeitherCutNorRepeated)
{
    EventCanvas canvas;
    Form2->CanvasOverride = &canvas;
    // 40 005 characters, nearly all of them blanks in the middle, where trimming the ends does not
    // remove them.
    const std::string longLine = "x^2" + std::string(40000, ' ') + "+1";
    Form1->Listebearbeiten1Click(nullptr);
    Form3->SetMemoText(longLine + "\r\nsin(x)\r\ncos(x)\r\n");
    Form3->BOkClick(nullptr);
    EXPECT_EQ(Form1->Term(), longLine);

    Form1->Schaubild1Click(nullptr);
    // Had the term been cut on its way through the term box, it would no longer equal the first
    // entry and drawing it could add a fourth line. The list must still hold exactly these three.
    EXPECT_EQ(Form1->PlotList(), (Lines{longLine, "sin(x)", "cos(x)"}));
    EXPECT_EQ(Form1->Term(), longLine);
    Form1->Listebearbeiten1Click(nullptr);
    EXPECT_EQ(Form3->MemoText(), longLine + "\r\nsin(x)\r\ncos(x)\r\n");
}
