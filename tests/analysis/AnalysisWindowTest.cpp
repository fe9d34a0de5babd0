// «Besondere Punkte» and «Wertetabelle» driven through the main window's menu and their buttons.
#include "analysis/AnalysisMenu.h"
#include "analysis/PointsWindow.h"
#include "analysis/TableWindow.h"

#include "evaluation/mathVell.h"
#include "mainwindow/Unit1.h"
#include "platform/QtText.h"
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
    static void Draw(const std::string& term)
    {
        Form1->SetTerm(term);
        Form1->Schaubild1Click(nullptr);
    }
    static std::string Clipboard() { return ToCp(QGuiApplication::clipboard()->text()); }
};

TEST_F(AnalysisWindows, MenuItemsCloseTheSecantMenu)
{
    const QList<QAction*> items = Form1->Sekantenverfahren1->actions();
    ASSERT_GE(items.size(), 4);
    EXPECT_EQ(items[items.size() - 2], Form1->BesonderePunkte1);
    EXPECT_EQ(items[items.size() - 1], Form1->Wertetabelle1);
    EXPECT_EQ(Form1->BesonderePunkte1->text(), QStringLiteral("Besondere Punkte ..."));
    EXPECT_EQ(Form1->Wertetabelle1->text(), QStringLiteral("Wertetabelle ..."));
}

TEST_F(AnalysisWindows, PointsOfTheLastDrawingAndItsRange)
{
    Draw("1/3*x^3-3*x");
    Form1->BesonderePunkte1->trigger();
    ProcessEvents();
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
    EXPECT_EQ(PointsForm->Lines(), kCubic);

    // Each drawing's term and scale, while the window is open.
    SetTextOf(Form1->ELEx, "2");
    Form1->Schaubild1Click(nullptr);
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
    EXPECT_EQ(PointsForm->Lines().size(), 200u);
    EXPECT_TRUE(PointsForm->LHinweis->isVisible());
    EXPECT_EQ(ToCp(PointsForm->LHinweis->text()), "Die Liste wurde nach 200 Punkten abgebrochen.");
}

TEST_F(AnalysisWindows, MarkAndCopy)
{
    Draw("1/3*x^3-3*x");
    Form1->BesonderePunkte1Click(nullptr);
    PointsForm->BKopieren->click();
    std::string joined;
    for (const std::string& l : kCubic)
        joined += (joined.empty() ? "" : "\n") + l;
    EXPECT_EQ(Clipboard(), joined);

    ASSERT_FALSE(Form1->CBAlle->isChecked());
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
    EXPECT_EQ(Form1->PlotList(), (Lines{expected[0], expected[1], expected[2], expected[3], expected[6],
                                        expected[7]}));
    // Marking again with "Alle" checked draws once more and adds nothing new.
    PointsForm->BMarkieren->click();
    EXPECT_EQ(Form1->PlotList().size(), 6u);
    EXPECT_EQ(PointsForm->Lines(), kCubic);
}

TEST_F(AnalysisWindows, TheCallersLastErrorStays)
{
    Draw("ln(x)");
    const std::string afterDrawing = LastError;
    ASSERT_FALSE(afterDrawing.empty());
    Form1->BesonderePunkte1Click(nullptr);
    Form1->Wertetabelle1Click(nullptr);
    EXPECT_EQ(PointsForm->Lines(), Lines{"N(1|0)  Nullstelle"});
    EXPECT_EQ(LastError, afterDrawing);
}

TEST_F(AnalysisWindows, TableOfValues)
{
    Draw("x^2");
    Form1->Wertetabelle1->trigger();
    ProcessEvents();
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
    EXPECT_EQ(TableForm->Lines().size(), 2u + 4u);
    TableForm->BKopieren->click();
    EXPECT_EQ(Clipboard(), "x\tf(x)\tf'(x)\n0,5\t0,25\t1\n1\t1\t2\n1,5\t2,25\t3\n2\t4\t4\n");

    // Refused: the table empties and the message says why.
    SetTextOf(TableForm->ESchritt, "0");
    TableForm->BBerechnen->click();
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
    const Lines lines = TableForm->Lines();
    ASSERT_EQ(lines.size(), 2u + 3u);
    const std::string dash = std::string(16, ' ') + "\x97" + "   ";
    EXPECT_EQ(lines[3], std::string(16, ' ') + "0   " + "  " + dash + "  " + dash + "  Div. durch Null");
}
} // namespace
