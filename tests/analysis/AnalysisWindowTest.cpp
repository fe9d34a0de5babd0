// «Besondere Punkte» and «Wertetabelle» driven through the main window's menu and their buttons.
#include "analysis/PointsWindow.h"
#include "analysis/TableWindow.h"

#include "evaluation/mathVell.h"
#include "mainwindow/Unit1.h"
#include "platform/QtText.h"
#include "rendering/Unit2.h"
#include "tests/support/Gui.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QObject>
#include <QTest>
#include <gtest/gtest.h>

namespace {
using Lines = std::vector<std::string>;

const Lines kCubic = {
    "Sy(0|0)  Schnittpunkt mit der y-Achse",
    "N(-3|0)  Nullstelle",
    "H(-1,732051|3,464102)  Hochpunkt",
    "N(0|0)  Nullstelle",
    "W(0|0)  Wendepunkt",
    "T(1,732051|-3,464102)  Tiefpunkt",
    "N(3|0)  Nullstelle",
};

class AnalysisWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetMainWindow();
        if (PointsForm)
            PointsForm->hide();
        if (TableForm)
            TableForm->hide();
    }
    // The drawing, and the analysis windows' work for it done.
    static void Draw(const std::string& term)
    {
        DrawOnly(term);
        WaitForWindows();
    }
    static void DrawOnly(const std::string& term)
    {
        Form1->SetTerm(term);
        Form1->Schaubild1Click(nullptr);
    }
    // Their work runs beside the user-interface thread; its result comes with the events.
    static void WaitForWindows()
    {
        const bool done = QTest::qWaitFor(
            [] { return !(PointsForm && PointsForm->Busy()) && !(TableForm && TableForm->Busy()); }, 120000);
        ASSERT_TRUE(done);
    }
    static std::string Clipboard() { return ToCp(QGuiApplication::clipboard()->text()); }
    // Whether the screen picture has a pixel of the colour within r pixels of (x, y).
    static bool Near(int x, int y, QRgb color, int r = 2)
    {
        const QImage& picture = Form2->Image1->Picture;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if ((picture.pixel(x + dx, y + dy) & 0xFFFFFF) == (color & 0xFFFFFF))
                    return true;
        return false;
    }
};

TEST_F(AnalysisWindows, MenuItemsCloseTheSecantMenu)
{
    const QList<QAction*> items = Form1->Sekantenverfahren1->actions();
    ASSERT_GE(items.size(), 4);
    EXPECT_EQ(items.indexOf(Form1->Wertetabelle1), items.indexOf(Form1->BesonderePunkte1) + 1);
    EXPECT_EQ(Form1->BesonderePunkte1->text(), QStringLiteral("Besondere Punkte ..."));
    EXPECT_EQ(Form1->Wertetabelle1->text(), QStringLiteral("Wertetabelle ..."));
}

TEST_F(AnalysisWindows, PointsOfTheLastDrawingAndItsRange)
{
    Draw("1/3*x^3-3*x");
    Form1->BesonderePunkte1->trigger();
    WaitForWindows();
    ASSERT_TRUE(PointsForm && PointsForm->isVisible());
    EXPECT_EQ(PointsForm->windowTitle(), QStringLiteral("Besondere Punkte"));
    EXPECT_EQ(PointsForm->Lines(), kCubic);
    EXPECT_EQ(ToCp(PointsForm->LBereich->text()), U("f(x)=1/3*x^3-3*x   für x von -8 bis 8"));
    EXPECT_FALSE(PointsForm->LHinweis->isVisible());
    EXPECT_TRUE(QFontInfo(PointsForm->Memo1->font()).fixedPitch());
    // Not over the main window's designed place.
    EXPECT_FALSE(PointsForm->frameGeometry().intersects(QRect(318, 163, 397, 98)));

    // The term box changed but not drawn yet: the list stays with the drawing.
    Form1->SetTerm("x^2");
    Form1->BesonderePunkte1Click(nullptr);
    WaitForWindows();
    EXPECT_EQ(PointsForm->Lines(), kCubic);

    // Each drawing's term and scale, while the window is open.
    SetTextOf(Form1->ELEx, "2");
    Form1->Schaubild1Click(nullptr);
    WaitForWindows();
    EXPECT_EQ(PointsForm->Lines(), (Lines{"Sy(0|0)  Schnittpunkt mit der y-Achse", "N(0|0)  Nullstelle",
                                          "T(0|0)  Tiefpunkt"}));
    EXPECT_EQ(ToCp(PointsForm->LBereich->text()), U("f(x)=x^2   für x von -4 bis 4"));
    Draw("sin(x)");
    EXPECT_EQ(PointsForm->Lines().size(), 9u);   // Sy, N and W at -pi, 0, pi, H, T in -4 ... 4
    Draw("1/x");
    EXPECT_EQ(PointsForm->Lines(), Lines{"Keine besonderen Punkte im sichtbaren Bereich."});

    PointsForm->BSchliessen->click();
    EXPECT_FALSE(PointsForm->isVisible());
    Draw("x^3");   // a closed window is not refreshed
    EXPECT_EQ(PointsForm->Lines(), Lines{"Keine besonderen Punkte im sichtbaren Bereich."});
}

TEST_F(AnalysisWindows, ManyPointsSayTheListWasCut)
{
    Draw("sin(100*x)");
    Form1->BesonderePunkte1Click(nullptr);
    WaitForWindows();
    EXPECT_EQ(PointsForm->Lines().size(), 200u);
    EXPECT_TRUE(PointsForm->LHinweis->isVisible());
    EXPECT_EQ(ToCp(PointsForm->LHinweis->text()), "Die Liste wurde nach 200 Punkten abgebrochen.");
}

TEST_F(AnalysisWindows, MarkAndCopy)
{
    Draw("1/3*x^3-3*x");
    Form1->BesonderePunkte1Click(nullptr);
    WaitForWindows();
    PointsForm->BKopieren->click();
    std::string joined;
    for (const std::string& l : kCubic)
        joined += (joined.empty() ? "" : "\n") + l;
    EXPECT_EQ(Clipboard(), joined);

    // "Alle" off: it stays off, the dots are in this picture only and the list keeps the term.
    // One unit is 64 pixels; the origin is at (512, 384).
    ASSERT_FALSE(Form1->CBAlle->isChecked());
    const struct {
        int x, y;
    } dots[] = {{512 - 192, 384}, {512 + 192, 384}, {512 - 111, 384 - 222}, {512 + 111, 384 + 222}};
    for (const auto& d : dots)
        EXPECT_FALSE(Near(d.x, d.y, 0xFF0000)) << d.x << "," << d.y;
    PointsForm->BMarkieren->click();
    EXPECT_FALSE(Form1->CBAlle->isChecked());
    EXPECT_EQ(Form1->PlotList(), Lines{"1/3*x^3-3*x"});
    for (const auto& d : dots)
        EXPECT_TRUE(Near(d.x, d.y, 0xFF0000)) << d.x << "," << d.y;
    EXPECT_TRUE(Form1->isVisible());
    Draw("1/3*x^3-3*x");
    for (const auto& d : dots)
        EXPECT_FALSE(Near(d.x, d.y, 0xFF0000)) << d.x << "," << d.y;

    // "Alle" on: the dots join the list, which is drawn.
    Form1->CBAlle->setChecked(true);
    WaitForWindows();
    PointsForm->BMarkieren->click();
    EXPECT_TRUE(Form1->CBAlle->isChecked());
    const Lines expected = {
        "1/3*x^3-3*x",
        "Kreis 0  0 1/20",
        "Kreis -3  0 1/20",
        // -sqrt(3) and 2·sqrt(3) to 17 digits: the dot lands on its point at any scale.
        "Kreis -1,7320508075688773  3,4641016151377546 1/20",
        "Kreis 0  0 1/20",
        "Kreis 0  0 1/20",
        "Kreis 1,7320508075688773  -3,4641016151377546 1/20",
        "Kreis 3  0 1/20",
    };
    // The drawing that showed them dropped the repeated dots at the origin.
    const Lines marked = {expected[0], expected[1], expected[2], expected[3], expected[6], expected[7]};
    EXPECT_EQ(Form1->PlotList(), marked);
    for (const auto& d : dots)
        EXPECT_TRUE(Near(d.x, d.y, 0xFF0000)) << d.x << "," << d.y;
    // Marking again draws once more and adds nothing new; later drawings keep the dots.
    WaitForWindows();
    PointsForm->BMarkieren->click();
    EXPECT_EQ(Form1->PlotList(), marked);
    Draw("1/3*x^3-3*x");
    for (const auto& d : dots)
        EXPECT_TRUE(Near(d.x, d.y, 0xFF0000)) << d.x << "," << d.y;
    EXPECT_EQ(PointsForm->Lines(), kCubic);
}

TEST_F(AnalysisWindows, TheCallersLastErrorStays)
{
    Draw("ln(x)");
    const std::string afterDrawing = LastError;
    ASSERT_FALSE(afterDrawing.empty());
    Form1->BesonderePunkte1Click(nullptr);
    Form1->Wertetabelle1Click(nullptr);
    EXPECT_EQ(LastError, afterDrawing);
    WaitForWindows();
    EXPECT_EQ(PointsForm->Lines(), Lines{"N(1|0)  Nullstelle"});
    EXPECT_EQ(LastError, afterDrawing);
}

TEST_F(AnalysisWindows, TableOfValues)
{
    Draw("x^2");
    Form1->Wertetabelle1->trigger();
    WaitForWindows();
    ASSERT_TRUE(TableForm && TableForm->isVisible());
    EXPECT_EQ(TableForm->windowTitle(), QStringLiteral("Wertetabelle"));
    EXPECT_FALSE(TableForm->frameGeometry().intersects(QRect(318, 163, 397, 98)));
    EXPECT_EQ(TextOf(TableForm->EVon), "-8");
    EXPECT_EQ(TextOf(TableForm->EBis), "8");
    EXPECT_EQ(TextOf(TableForm->ESchritt), "1");
    Lines lines = TableForm->Lines();
    ASSERT_EQ(lines.size(), 2u + 17u);
    EXPECT_EQ(lines[2], std::string(13, ' ') + "-  8   " + "  " + std::string(15, ' ') + "64   " + "  "
                            + std::string(12, ' ') + "-  16   ");
    EXPECT_EQ(ToCp(TableForm->LTerm->text()), "f(x)=x^2");

    // Any term without x in the fields; Enter in a field computes.
    SetTextOf(TableForm->EVon, "1/2");
    SetTextOf(TableForm->EBis, "wur(4)");
    SetTextOf(TableForm->ESchritt, "0,5");
    QTest::keyClick(TableForm->ESchritt, Qt::Key_Return);
    WaitForWindows();
    EXPECT_EQ(TableForm->Lines().size(), 2u + 4u);
    TableForm->BKopieren->click();
    EXPECT_EQ(Clipboard(), "x\tf(x)\tf'(x)\n0,5\t0,25\t1\n1\t1\t2\n1,5\t2,25\t3\n2\t4\t4\n");

    // Refused: the table empties and the message says why.
    SetTextOf(TableForm->ESchritt, "0");
    TableForm->BBerechnen->click();
    WaitForWindows();
    EXPECT_TRUE(TableForm->Lines().empty());
    EXPECT_TRUE(TableForm->LHinweis->isVisible());
    EXPECT_EQ(ToCp(TableForm->LHinweis->text()), U("Fehler: Der Schritt muss größer als 0 sein!"));

    // A new drawing brings its term; the fields stay.
    SetTextOf(TableForm->EVon, "1");
    SetTextOf(TableForm->ESchritt, "1");
    Draw("sqrt(x) [0;4]");
    EXPECT_EQ(ToCp(TableForm->LTerm->text()), "f(x)=sqrt(x) [0;4]");
    lines = TableForm->Lines();
    ASSERT_EQ(lines.size(), 2u + 2u);
    EXPECT_EQ(lines[2], std::string(16, ' ') + "1   " + "  " + std::string(16, ' ') + "1   " + "  "
                            + std::string(14, ' ') + "0,5   ");
    EXPECT_FALSE(TableForm->LHinweis->isVisible());

    TableForm->BSchliessen->click();
    EXPECT_FALSE(TableForm->isVisible());
}

TEST_F(AnalysisWindows, TableShowsWhatCannotBeComputed)
{
    Draw("1/x");
    Form1->Wertetabelle1Click(nullptr);
    SetTextOf(TableForm->EVon, "-1");
    SetTextOf(TableForm->EBis, "1");
    TableForm->BBerechnenClick(nullptr);
    WaitForWindows();
    const Lines lines = TableForm->Lines();
    ASSERT_EQ(lines.size(), 2u + 3u);
    const std::string dash = std::string(16, ' ') + "\x97" + "   ";
    EXPECT_EQ(lines[3], std::string(16, ' ') + "0   " + "  " + dash + "  " + dash + "  Div. durch Null");
}

// A term whose points and table take a while: a long sum that is undefined left of 0.
std::string SlowTerm()
{
    std::string term = "ln(x)";
    while (term.size() < 1500)
        term += "+sin(x)/9";
    return term;
}

TEST_F(AnalysisWindows, DrawingsDoNotWaitForTheWindows)
{
    Draw("x^2");
    Form1->BesonderePunkte1Click(nullptr);
    Form1->Wertetabelle1Click(nullptr);
    SetTextOf(TableForm->EVon, "-5000");
    SetTextOf(TableForm->EBis, "4999");
    SetTextOf(TableForm->ESchritt, "1");
    TableForm->BBerechnenClick(nullptr);
    WaitForWindows();
    ASSERT_EQ(TableForm->Lines().size(), 2u + 10000u);

    std::vector<QString> shownPoints, shownTable;
    QObject listening;   // ends the connections with the test
    QObject::connect(PointsForm->Memo1, &QPlainTextEdit::textChanged, &listening,
                     [&] { shownPoints.push_back(PointsForm->Memo1->toPlainText()); });
    QObject::connect(TableForm->Memo1, &QPlainTextEdit::textChanged, &listening,
                     [&] { shownTable.push_back(TableForm->Memo1->toPlainText()); });

    // The drawing returns with both windows still at work, and says so in them.
    DrawOnly(SlowTerm());
    const QString busy = QString::fromUtf8("wird berechnet \u2026");
    EXPECT_TRUE(PointsForm->Busy());
    EXPECT_TRUE(TableForm->Busy());
    EXPECT_EQ(PointsForm->Memo1->toPlainText(), busy);
    EXPECT_EQ(TableForm->Memo1->toPlainText(), busy);
    EXPECT_FALSE(PointsForm->BMarkieren->isEnabled());
    EXPECT_FALSE(TableForm->BDrucken->isEnabled());
    const std::string afterDrawing = LastError;
    ASSERT_FALSE(afterDrawing.empty());   // ln of the negative half
    // Their evaluations leave the drawing's message alone, while they run and after.
    for (int i = 0; i < 20 && PointsForm->Busy(); ++i) {
        QTest::qWait(5);
        ASSERT_EQ(LastError, afterDrawing);
    }

    // A newer drawing comes, maybe while they still work: from then on only its results are
    // shown (the slow term's may have come before it, which is right).
    Form1->ELEx->setText("2");
    shownPoints.clear();
    shownTable.clear();
    DrawOnly("x^2");
    WaitForWindows();
    EXPECT_EQ(LastError, "");
    EXPECT_EQ(PointsForm->Lines(), (Lines{"Sy(0|0)  Schnittpunkt mit der y-Achse", "N(0|0)  Nullstelle",
                                          "T(0|0)  Tiefpunkt"}));
    EXPECT_EQ(ToCp(PointsForm->LBereich->text()), U("f(x)=x^2   für x von -4 bis 4"));
    const std::vector<std::string> table = TableForm->Lines();
    ASSERT_EQ(table.size(), 2u + 10000u);
    // x = 2: f = 4, f' = 4, whatever the columns' widths.
    std::string row;
    for (char c : table[2 + 5002])
        if (c != ' ' || (!row.empty() && row.back() != ' '))
            row += c;
    EXPECT_EQ(row, "2 4 4 ");
    for (const QString& t : shownPoints)
        EXPECT_TRUE(t == busy || t == PointsForm->Memo1->toPlainText()) << t.left(80).toStdString();
    for (const QString& t : shownTable)
        EXPECT_TRUE(t == busy || t == TableForm->Memo1->toPlainText()) << t.left(80).toStdString();
    EXPECT_TRUE(PointsForm->BMarkieren->isEnabled());
    EXPECT_TRUE(TableForm->BDrucken->isEnabled());
}

TEST_F(AnalysisWindows, AClosedWindowDropsItsWork)
{
    Draw("x^2");
    Form1->BesonderePunkte1Click(nullptr);
    WaitForWindows();
    DrawOnly(SlowTerm());
    ASSERT_TRUE(PointsForm->Busy());
    PointsForm->BSchliessen->click();
    EXPECT_FALSE(PointsForm->Busy());
    // Opened again, it works for the last drawing once more.
    Form1->BesonderePunkte1Click(nullptr);
    EXPECT_TRUE(PointsForm->Busy());
    WaitForWindows();
    EXPECT_NE(PointsForm->Memo1->toPlainText(), QString::fromUtf8("wird berechnet \u2026"));
    EXPECT_NE(PointsForm->Lines(), (Lines{"Sy(0|0)  Schnittpunkt mit der y-Achse", "N(0|0)  Nullstelle",
                                          "T(0|0)  Tiefpunkt"}));
    EXPECT_EQ(ToCp(PointsForm->LBereich->text()), "f(x)=" + SlowTerm() + U("   für x von -8 bis 8"));
}
} // namespace
