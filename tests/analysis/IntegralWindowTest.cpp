// «Integral ...» driven through the main window's menu, typed keys and its buttons, and its
// shading on the screen, the clipboard picture, paper and in a saved file.
#include "analysis/AreaShading.h"
#include "analysis/IntegralWindow.h"

#include "evaluation/mathVell.h"
#include "mainwindow/GraphOutput.h"
#include "mainwindow/Unit1.h"
#include "platform/Printer.h"
#include "platform/QtText.h"
#include "rendering/PictureScale.h"
#include "rendering/ToolHost.h"
#include "rendering/Unit2.h"
#include "tests/support/Gui.h"
#include "tests/support/RecordingCanvas.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
using Lines = std::vector<std::string>;

class IntegralWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Closing draws again without the shading; then the main window as at start.
        if (IntegralForm)
            IntegralForm->close();
        ResetMainWindow();
    }
    void TearDown() override
    {
        TPrinter::OutputFile.clear();
        TPrinter::CanvasOverride = nullptr;
    }
    static void Draw(const std::string& term)
    {
        Form1->SetTerm(term);
        Form1->Schaubild1Click(nullptr);
        Wait();
    }
    static void Wait()
    {
        ASSERT_TRUE(QTest::qWaitFor([] { return !(IntegralForm && IntegralForm->Busy()); }, 120000));
    }
    static void Type(QLineEdit* field, const char* text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QString::fromUtf8(text));
        QTest::keyClick(field, Qt::Key_Return);
        Wait();
    }
    // The colour of the picture's pixel at (x|y) at the default scale.
    static QRgb PixelAt(long double x, long double y)
    {
        const QImage& picture = Form2->Image1->Picture;
        const int px = int(MapX(Form2->width(), x)), py = int(MapY(Form2->height(), y));
        return picture.pixel(px, py) & 0xFFFFFF;
    }
    static QRgb Rgb(TColor c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)) & 0xFFFFFF; }
    static std::string Svg()
    {
        std::string bytes, error;
        EXPECT_TRUE(GraphFileBytes(PictureFormat::Svg, bytes, error)) << error;
        return bytes;
    }
};

TEST_F(IntegralWindow, AreaOfTheDrawingShadedEverywhereUntilRemoved)
{
    const QList<QAction*> items = Form1->Sekantenverfahren1->actions();
    // The last of the analysis tools, after «Tangente ...».
    EXPECT_EQ(items.indexOf(Form1->Integral1), items.indexOf(Form1->Tangente1) + 1);
    EXPECT_EQ(items.back(), Form1->Integral1);
    EXPECT_EQ(Form1->Integral1->text(), QStringLiteral("Integral ..."));

    Draw("x^2-1");
    const QRgb ground = PixelAt(0.25L, -0.5L);
    Form1->Integral1->trigger();
    Wait();
    ASSERT_TRUE(IntegralForm && IntegralForm->isVisible());
    EXPECT_EQ(IntegralForm->windowTitle(), QStringLiteral("Integral"));
    // The zeros nearest the centre; -4/3 below the x-axis.
    EXPECT_EQ(TextOf(IntegralForm->EVon), "-1");
    EXPECT_EQ(TextOf(IntegralForm->EBis), "1");
    EXPECT_EQ(IntegralForm->Lines(), (Lines{"Integral von -1 bis 1: -1,33333333333",
                                           "A1 = 1,33333333333 FE von -1 bis 1", "A = 1,33333333333 FE"}));
    EXPECT_TRUE(IntegralForm->Result().proven);
    EXPECT_FALSE(IntegralForm->frameGeometry().intersects(QRect(318, 163, 397, 98)));

    // Between the curve (-15/16 at 1/4) and the x-axis: the negative tint; outside it the ground.
    ASSERT_TRUE(IntegralForm->Shaded());
    EXPECT_NE(Rgb(ShadeColor(Surface::Screen, false)), ground);
    EXPECT_EQ(PixelAt(0.25L, -0.5L), Rgb(ShadeColor(Surface::Screen, false)));
    EXPECT_EQ(PixelAt(0.25L, 0.5L), ground);
    EXPECT_EQ(PixelAt(0.25L, -1.5L), ground);

    // Typed bounds: -2/3 from 0 to 1; Enter computes.
    Type(IntegralForm->EVon, "0");
    EXPECT_EQ(IntegralForm->Lines(), (Lines{"Integral von 0 bis 1: -0,666666666667",
                                           "A1 = 0,666666666667 FE von 0 bis 1", "A = 0,666666666667 FE"}));
    EXPECT_EQ(PixelAt(-0.25L, -0.5L), ground);
    EXPECT_EQ(PixelAt(0.25L, -0.5L), Rgb(ShadeColor(Surface::Screen, false)));
    Type(IntegralForm->EBis, "x");
    EXPECT_EQ(IntegralForm->Lines(), Lines{"Die Grenzen d\xFCrfen kein x enthalten."});
    EXPECT_FALSE(IntegralForm->Shaded());
    Type(IntegralForm->EBis, "wur(4)");
    EXPECT_EQ(IntegralForm->Lines().back(), "A = 2 FE");   // 2/3 below, 4/3 above the axis

    // The clipboard picture, on white.
    Form1->SchaubildinZwischenablagefrWordetc1Click(nullptr);
    EXPECT_EQ(PixelAt(0.25L, -0.5L), Rgb(ShadeColor(Surface::Clipboard, false)));
    EXPECT_EQ(PixelAt(1.5L, 0.5L), Rgb(ShadeColor(Surface::Clipboard, true)));

    // Paper: one polygon a part, in the paper's tints, before the curve.
    RecordingCanvas page;
    TPrinter::CanvasOverride = &page;
    QTemporaryDir dir;
    TPrinter::OutputFile = dir.filePath("area.pdf").toStdString();
    Form1->Schaubilddrucken1Click(nullptr);
    const std::vector<CanvasOp> polygons = page.OfKind(CanvasOp::Polygon);
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[0].brushColor, ShadeColor(Surface::Paper, false));
    EXPECT_EQ(polygons[1].brushColor, ShadeColor(Surface::Paper, true));
    EXPECT_EQ(polygons[0].penStyle, TPenStyle::psClear);
    EXPECT_EQ(page.ops.front().kind, CanvasOp::Polygon);

    // The saved file.
    const std::string svg = Svg();
    EXPECT_NE(svg.find("<polygon fill=\"#ffd6cc\" stroke=\"none\""), std::string::npos);
    EXPECT_NE(svg.find("<polygon fill=\"#cce4ff\" stroke=\"none\""), std::string::npos);

    // Zoom: the shading follows the scale of each drawing (LEx = 2: x = 1/4 lies 1/2 cm right).
    Form1->Schaubild1Click(nullptr);
    SetTextOf(Form1->ELEx, "2");
    Draw("x^2-1");
    EXPECT_TRUE(IntegralForm->Shaded());
    EXPECT_EQ(PixelAt(0.5L, -0.5L), Rgb(ShadeColor(Surface::Screen, false)));
    SetTextOf(Form1->ELEx, "1");
    Draw("x^2-1");

    // «Schraffur entfernen»: every picture without it; «Berechnen» brings it back.
    IntegralForm->BSchraffur->click();
    EXPECT_FALSE(IntegralForm->Shaded());
    EXPECT_TRUE(Host().Overlays().empty());
    EXPECT_EQ(PixelAt(0.25L, -0.5L), ground);
    EXPECT_EQ(Svg().find("<polygon"), std::string::npos);
    IntegralForm->BBerechnen->click();
    Wait();
    EXPECT_TRUE(IntegralForm->Shaded());
    EXPECT_EQ(PixelAt(0.25L, -0.5L), Rgb(ShadeColor(Surface::Screen, false)));

    // Closing takes it away.
    IntegralForm->BSchliessen->click();
    EXPECT_FALSE(IntegralForm->isVisible());
    EXPECT_TRUE(Host().Overlays().empty());
    EXPECT_EQ(PixelAt(0.25L, -0.5L), ground);
}

TEST_F(IntegralWindow, AreaWithAnotherCurveAndReasons)
{
    Form1->PlotListAdd("x");
    Form1->PlotListAdd("Kreis 0 0 1");
    Draw("x^2-1");
    Form1->Integral1Click(nullptr);
    Wait();
    ASSERT_EQ(IntegralForm->CBMit->count(), 2);   // the circle is no curve
    EXPECT_EQ(IntegralForm->CBMit->itemText(0), QStringLiteral("mit der x-Achse"));
    EXPECT_EQ(IntegralForm->CBMit->itemText(1), QStringLiteral("mit x"));
    IntegralForm->CBMit->setCurrentIndex(1);
    emit IntegralForm->CBMit->activated(1);
    Wait();
    // Between the zeros of x^2 - 1 - x, (1 -+ wur(5))/2: 5*wur(5)/6 = 1,86338998124982...
    EXPECT_EQ(IntegralForm->Lines(), (Lines{"Integral von -0,618034 bis 1,618034: -1,86338998125",
                                           "A1 = 1,86338998125 FE von -0,618034 bis 1,618034",
                                           "A = 1,86338998125 FE"}));
    EXPECT_EQ(TextOf(IntegralForm->EVon), "-0,618034");

    // A pole and the edge of the domain say so instead.
    IntegralForm->CBMit->setCurrentIndex(0);
    Draw("1/x");
    Type(IntegralForm->EVon, "-1");
    Type(IntegralForm->EBis, "1");
    EXPECT_EQ(IntegralForm->Lines(), Lines{"Das Integral existiert nicht (Polstelle bei x = 0)."});
    EXPECT_FALSE(IntegralForm->Shaded());
    Draw("ln(x)");
    Type(IntegralForm->EVon, "-1");
    Type(IntegralForm->EBis, "1");
    EXPECT_EQ(IntegralForm->Lines(), Lines{"Der Term ist bei x = -1 nicht definiert."});
    IntegralForm->close();
}

} // namespace
