// «Parameter ...» driven through the main window's menu, its fields, slider keys and buttons.
#include "analysis/ParameterWindow.h"
#include "analysis/PointsWindow.h"
#include "analysis/TableWindow.h"

#include "evaluation/mathVell.h"
#include "listwindow/Unit3.h"
#include "mainwindow/Unit1.h"
#include "platform/QtText.h"
#include "rendering/Picture.h"
#include "rendering/ToolHost.h"
#include "rendering/Unit2.h"
#include "tests/support/Gui.h"
#include "tests/support/RecordingCanvas.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {
using Lines = std::vector<std::string>;

// The picture is 1024 x 768 pixels: one unit is 64 pixels, the origin at (512, 384).
int Px(double x) { return 512 + int(64 * x); }
int Py(double y) { return 384 - int(64 * y); }

class ParameterWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetMainWindow();
        for (QWidget* w : {static_cast<QWidget*>(ParameterForm), static_cast<QWidget*>(PointsForm),
                           static_cast<QWidget*>(TableForm)})
            if (w)
                w->hide();
        Form1->PlotListClear();
        // The window lives on between tests: its fields as at the first opening.
        if (ParameterForm) {
            const std::pair<QLineEdit*, const char*> defaults[] = {{ParameterForm->EName, "t"},
                                                                   {ParameterForm->EVon, "-5"},
                                                                   {ParameterForm->EBis, "5"},
                                                                   {ParameterForm->ESchritt, "1/10"},
                                                                   {ParameterForm->EWert, "1"}};
            for (const auto& [edit, text] : defaults)
                Type(edit, text);
            ParameterForm->LOrtskurve->clear();
        }
    }
    void TearDown() override
    {
        if (ParameterForm)
            ParameterForm->hide();
    }
    static void Draw(const std::string& term)
    {
        Form1->SetTerm(term);
        Form1->Schaubild1Click(nullptr);
        Settle();
    }
    // The window's redraw runs after the events that asked for it; the points' work after that.
    static void Settle()
    {
        ProcessEvents();
        const bool done = QTest::qWaitFor(
            [] {
                return !(PointsForm && PointsForm->Busy()) && !(TableForm && TableForm->Busy())
                    && !(ParameterForm && ParameterForm->Busy());
            },
            120000);
        ASSERT_TRUE(done);
        ProcessEvents();
    }
    static void OpenWindow()
    {
        Form1->Parameter1->trigger();
        ASSERT_TRUE(ParameterForm && ParameterForm->isVisible());
        Settle();
    }
    static void Type(QLineEdit* edit, const char* text)
    {
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(text));
        QTest::keyClick(edit, Qt::Key_Return);
        Settle();
    }
    static void Keys(Qt::Key key, int times = 1)
    {
        ParameterForm->TrackBar1->setFocus();
        for (int i = 0; i < times; ++i)
            QTest::keyClick(ParameterForm->TrackBar1, key);
        Settle();
    }
    static bool Near(int x, int y, QRgb color, int r = 2)
    {
        const QImage& picture = Form2->Image1->Picture;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if ((picture.pixel(x + dx, y + dy) & 0xFFFFFF) == (color & 0xFFFFFF))
                    return true;
        return false;
    }
    static std::string Title(QWidget* w) { return ToCp(w->windowTitle()); }
};

TEST_F(ParameterWindow, MenuItemAndDefaults)
{
    EXPECT_EQ(Form1->Parameter1->text(), QStringLiteral("Parameter ..."));
    EXPECT_TRUE(Form1->Sekantenverfahren1->actions().contains(Form1->Parameter1));
    OpenWindow();
    EXPECT_EQ(TextOf(ParameterForm->EName), "t");
    EXPECT_EQ(TextOf(ParameterForm->EVon), "-5");
    EXPECT_EQ(TextOf(ParameterForm->EBis), "5");
    EXPECT_EQ(TextOf(ParameterForm->ESchritt), "1/10");
    // -5 ... 5 in tenths: 101 positions.
    EXPECT_EQ(ParameterForm->TrackBar1->minimum(), 0);
    EXPECT_EQ(ParameterForm->TrackBar1->maximum(), 100);
    EXPECT_EQ(BoundParameter().name, 't');
    ParameterForm->BSchliessen->click();
    EXPECT_EQ(BoundParameter(), ParameterBinding{});
}

// f_t(x) = x^3 - t*x. At t = 3: f'(x) = 3x^2 - 3 = 0 at x = -1 and 1, f(-1) = 2, f(1) = -2;
// zeros at 0 and +-sqrt(3) = +-1,732051; inflection at 0. At t = -5: f' = 3x^2 + 5 > 0, no high
// or low point. Without the window t is 0 with a syntax message: the curve of x^3.
TEST_F(ParameterWindow, ValueAndSliderChangeThePictureAndThePoints)
{
    Draw("x^3-t*x");
    Form1->BesonderePunkte1Click(nullptr);
    Settle();
    const Lines before = PointsForm->Lines();
    EXPECT_EQ(before, Lines{"Syntaxf. in t"});
    EXPECT_TRUE(Near(Px(1), Py(1), 0xFFFFFF));   // (1|1) on x^3

    OpenWindow();
    Type(ParameterForm->EWert, "3");
    EXPECT_EQ(ParameterForm->TrackBar1->value(), 80);
    EXPECT_EQ(PointsForm->Lines(), (Lines{"Sy(0|0)  Schnittpunkt mit der y-Achse", "N(-1,732051|0)  Nullstelle",
                                          "H(-1|2)  Hochpunkt", "N(0|0)  Nullstelle", "W(0|0)  Wendepunkt",
                                          "T(1|-2)  Tiefpunkt", "N(1,732051|0)  Nullstelle"}));
    EXPECT_EQ(Title(PointsForm), "Besondere Punkte: f_t(x) = x^3-t*x, t = 3");
    EXPECT_EQ(ToCp(PointsForm->LBereich->text()), U("f_t(x) = x^3-t*x, t = 3   für x von -8 bis 8"));
    EXPECT_TRUE(Near(Px(1), Py(-2), 0xFFFFFF));    // the low point
    EXPECT_TRUE(Near(Px(-1), Py(2), 0xFFFFFF));    // the high point
    EXPECT_FALSE(Near(Px(1), Py(1), 0xFFFFFF));

    // Five steps of a tenth with the arrow key: t = 3,5, with the decimal mark of the numbers.
    Keys(Qt::Key_Right, 5);
    EXPECT_EQ(TextOf(ParameterForm->EWert), "3,5");
    EXPECT_EQ(BoundParameter(), (ParameterBinding{'t', 3.5L}));
    EXPECT_EQ(Title(PointsForm), "Besondere Punkte: f_t(x) = x^3-t*x, t = 3,5");
    // f(2) = 8 - 7 = 1.
    EXPECT_TRUE(Near(Px(2), Py(1), 0xFFFFFF));

    Keys(Qt::Key_Home);
    EXPECT_EQ(TextOf(ParameterForm->EWert), "-5");
    EXPECT_EQ(PointsForm->Lines(), (Lines{"Sy(0|0)  Schnittpunkt mit der y-Achse", "N(0|0)  Nullstelle",
                                          "W(0|0)  Wendepunkt"}));
    // f(1) = 1 + 5 = 6, at the top of the picture; f(0,5) = 0,125 + 2,5.
    EXPECT_TRUE(Near(Px(0.5), Py(2.625), 0xFFFFFF));

    // The table follows the value too.
    Form1->Wertetabelle1Click(nullptr);
    Settle();
    EXPECT_EQ(Title(TableForm), "Wertetabelle: f_t(x) = x^3-t*x, t = -5");

    // Closed: the letter means what it meant before, in the picture and the windows.
    ParameterForm->BSchliessen->click();
    Settle();
    EXPECT_EQ(BoundParameter(), ParameterBinding{});
    EXPECT_EQ(PointsForm->Lines(), before);
    EXPECT_EQ(Title(PointsForm), "Besondere Punkte");
    EXPECT_TRUE(Near(Px(1), Py(1), 0xFFFFFF));
    EXPECT_FALSE(Near(Px(0.5), Py(2.625), 0xFFFFFF));
    Form1->Wertetabelle1Click(nullptr);
    Settle();
    EXPECT_EQ(Title(TableForm), "Wertetabelle");
}

TEST_F(ParameterWindow, SliderEventsFasterThanPicturesDrawTheNewestOnly)
{
    Draw("x^2-t");
    OpenWindow();
    int drawn = 0;
    const std::function<void()> redraw = ParameterForm->Redraw;
    ParameterForm->Redraw = [&] {
        ++drawn;
        redraw();
    };
    ParameterForm->TrackBar1->setFocus();
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(ParameterForm->TrackBar1, Qt::Key_Left);
    Settle();
    ParameterForm->Redraw = redraw;
    EXPECT_EQ(drawn, 1);
    // From 1 (position 60) twenty tenths down: -1. The picture shows x^2 + 1.
    EXPECT_EQ(TextOf(ParameterForm->EWert), "-1");
    EXPECT_TRUE(Near(Px(0), Py(1), 0xFFFFFF));
    EXPECT_TRUE(Near(Px(1), Py(2), 0xFFFFFF));
    // The main window keeps its visibility, the slider its focus.
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), ParameterForm->TrackBar1);
}

TEST_F(ParameterWindow, OtherNameAndRange)
{
    Draw("a*x+t");
    OpenWindow();
    Type(ParameterForm->EName, "a");
    Type(ParameterForm->EVon, "0");
    Type(ParameterForm->EBis, "2");
    Type(ParameterForm->ESchritt, "1/2");
    EXPECT_EQ(ParameterForm->TrackBar1->maximum(), 4);
    Keys(Qt::Key_End);
    EXPECT_EQ(TextOf(ParameterForm->EWert), "2");
    EXPECT_EQ(BoundParameter(), (ParameterBinding{'a', 2}));
    // 2x + 0 (t is not bound: 0 with its message).
    EXPECT_TRUE(Near(Px(1), Py(2), 0xFFFFFF));
    EXPECT_EQ(LastError, "Syntaxf. in t");
    // x is no parameter name: nothing is bound, a is 0 again.
    Type(ParameterForm->EName, "x");
    EXPECT_EQ(BoundParameter(), ParameterBinding{});
}

TEST_F(ParameterWindow, ListLinesKeepTheirTextAndTheFamilyGoesIntoTheList)
{
    Form1->SetTerm("x^3-t*x");
    Form1->PlotListAdd("x^3-t*x");
    Form1->PlotListAdd("Kreis t 0 1/20");
    Form1->CBAlle->setChecked(true);
    Settle();
    OpenWindow();
    Type(ParameterForm->EWert, "2");
    // The dot at (2|0): red.
    EXPECT_TRUE(Near(Px(2), Py(0), 0xFF0000));
    EXPECT_EQ(Form1->PlotList(), (Lines{"x^3-t*x", "Kreis t 0 1/20"}));

    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("liste.txt")).toStdString();
    Form1->Listebearbeiten1Click(nullptr);
    QueueFileDialogAnswer(path);
    Form3->BSpeichernClick(nullptr);
    Form3->hide();
    std::ifstream in(path, std::ios::binary);
    std::stringstream saved;
    saved << in.rdbuf();
    EXPECT_EQ(saved.str(), "x^3-t*x\r\nKreis t 0 1/20\r\n");

    Type(ParameterForm->EVon, "-1");
    Type(ParameterForm->EBis, "1");
    Type(ParameterForm->ESchritt, "1/2");
    ParameterForm->BInDieListe->click();
    Settle();
    EXPECT_EQ(Form1->PlotList(),
              (Lines{"x^3-t*x", "Kreis t 0 1/20", "x^3-(-1)*x", "x^3-(-0,5)*x", "x^3-(0)*x", "x^3-(0,5)*x",
                     "x^3-(1)*x", "Kreis (-1) 0 1/20", "Kreis (-0,5) 0 1/20", "Kreis (0) 0 1/20",
                     "Kreis (0,5) 0 1/20", "Kreis (1) 0 1/20"}));
}

// f_t(x) = x^2 - 2*t*x for t = -2, -1,5, ..., 2: each member in the curve colour with its label;
// its low point (t | -t^2) traces y = -x^2.
TEST_F(ParameterWindow, FamilyAndLocusOnScreenPaperAndClipboard)
{
    Draw("x^2-2*t*x");
    OpenWindow();
    Type(ParameterForm->EVon, "-2");
    Type(ParameterForm->EBis, "2");
    Type(ParameterForm->ESchritt, "1/2");
    Type(ParameterForm->EWert, "0");
    // Not yet: the member for t = 1 passes (1|-1) and (2|0)... the current curve x^2 does not.
    EXPECT_FALSE(Near(Px(1), Py(-1), 0xFFFFFF, 1));
    ParameterForm->BSchar->click();
    Settle();
    EXPECT_TRUE(Near(Px(1), Py(-1), 0xFFFFFF, 1));      // t = 1 at its low point
    EXPECT_TRUE(Near(Px(-2), Py(-4), 0xFFFFFF, 1));     // t = -2 at its low point
    EXPECT_TRUE(Near(Px(0.5), Py(-0.75), 0xFFFFFF, 1)); // t = 1: 0,25 - 1

    // The labels on paper: one per member, near where the member leaves the picture.
    RecordingCanvas paper;
    const DrawingInfo drawing = Host().LastDrawing();
    DrawPicture(paper, MakePictureRequest(Surface::Paper, drawing.texts, drawing.list, false, false, false),
                {100, 4000, 3000});
    Lines labels;
    for (const CanvasOp& op : paper.OfKind(CanvasOp::TextOut))
        if (op.text.rfind("t=", 0) == 0)
            labels.push_back(op.text);
    EXPECT_EQ(labels, (Lines{"t=-2", "t=-1,5", "t=-1", "t=-0,5", "t=0", "t=0,5", "t=1", "t=1,5", "t=2"}));

    // The clipboard picture carries the members too: black on white.
    Form1->SchaubildinZwischenablagefrWordetc1Click(nullptr);
    Form2->Button3->click();
    const QImage copy = QApplication::clipboard()->image();
    ASSERT_FALSE(copy.isNull());
    // The copy starts at the default marker (56, 80).
    auto black = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((copy.pixel(x - 56 + dx, y - 80 + dy) & 0xFFFFFF) == 0)
                    return true;
        return false;
    };
    EXPECT_TRUE(black(Px(1), Py(-1)));
    EXPECT_TRUE(black(Px(-1), Py(-1)));   // t = -1: 1 - 2
    ClearMessages();
    Form1->Schaubild1Click(nullptr);
    Settle();

    // The locus of the low points, in its own colour, with its equation.
    ParameterForm->CBArt->setCurrentIndex(1);
    EXPECT_EQ(ToCp(ParameterForm->CBArt->currentText()), "Tiefpunkte");
    ParameterForm->BOrtskurve->click();
    Settle();
    EXPECT_EQ(ToCp(ParameterForm->LOrtskurve->text()), "Ortskurve der Tiefpunkte: y = -x^2");
    const QRgb orange = qRgb(255, 140, 0);
    EXPECT_TRUE(Near(Px(0.25), Py(-0.0625), orange));
    EXPECT_TRUE(Near(Px(-1.75), Py(-3.0625), orange));
    EXPECT_FALSE(Near(Px(1), Py(1), orange, 4));

    // Its members have no high points.
    ParameterForm->CBArt->setCurrentIndex(0);
    ParameterForm->BOrtskurve->click();
    Settle();
    EXPECT_EQ(ToCp(ParameterForm->LOrtskurve->text()), "Keine Hochpunkte im sichtbaren Bereich.");
    EXPECT_FALSE(Near(Px(0.25), Py(-0.0625), orange));

    // Closed: family and locus are gone with the binding.
    ParameterForm->hide();
    Settle();
    EXPECT_TRUE(Host().Overlays().empty());
    EXPECT_FALSE(Near(Px(-1.75), Py(-3.0625), orange));
    EXPECT_FALSE(Near(Px(1), Py(-1), 0xFFFFFF, 1));
}

// The lines y = t for -5, -4,9, ..., 5: 101 values, of which the first 50 are drawn.
TEST_F(ParameterWindow, FamilyOfFiftyMembersAtMost)
{
    Draw("t");
    OpenWindow();
    ParameterForm->BSchar->click();
    Settle();
    EXPECT_FALSE(ParameterForm->LOrtskurve->text().isEmpty());   // says that the family was cut
    RecordingCanvas paper;
    const DrawingInfo drawing = Host().LastDrawing();
    DrawPicture(paper, MakePictureRequest(Surface::Paper, drawing.texts, drawing.list, false, false, false),
                {100, 4000, 3000});
    Lines labels;
    for (const CanvasOp& op : paper.OfKind(CanvasOp::TextOut))
        if (op.text.rfind("t=", 0) == 0)
            labels.push_back(op.text);
    ASSERT_EQ(labels.size(), 50u);
    EXPECT_EQ(labels.front(), "t=-5");
    EXPECT_EQ(labels[10], "t=-4");
    EXPECT_EQ(labels.back(), "t=-0,1");            // -5 + 49/10
    EXPECT_TRUE(Near(Px(3), Py(-4), 0xFFFFFF));    // the member t = -4
    EXPECT_FALSE(Near(Px(3), Py(0.5), 0xFFFFFF));  // t = 0,5 is beyond the fiftieth
}

} // namespace
