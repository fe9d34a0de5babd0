// «Schnittpunkte» and «Tangente» driven through the menu, the graph window's context menu, typed
// keys and their buttons; every point and line worked out by hand.
#include "analysis/IntersectionsWindow.h"
#include "analysis/PointsWindow.h"
#include "analysis/TableWindow.h"
#include "analysis/TangentWindow.h"

#include "mainwindow/Unit1.h"
#include "platform/QtText.h"
#include "rendering/Unit2.h"
#include "tests/support/Gui.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
using Lines = std::vector<std::string>;

// One unit is 64 pixels at LEx = LEy = 1; the origin is at (512, 384).
QPoint Pixel(double x, double y) { return {int(512 + 64 * x), int(384 - 64 * y)}; }

class CutAndTangent : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetMainWindow();
        for (QWidget* w : std::initializer_list<QWidget*>{PointsForm, TableForm, IntersectionsForm, TangentForm})
            if (w)
                w->hide();
    }
    // The list's lines after the term, then a drawing of the term with the work it starts done.
    static void DrawWithList(const std::string& term, const Lines& others)
    {
        for (const std::string& line : others)
            Form1->PlotListAdd(line);
        Form1->SetTerm(term);
        Form1->Schaubild1Click(nullptr);
        Settle();
    }
    static void Settle()
    {
        ASSERT_TRUE(QTest::qWaitFor([] { return !(IntersectionsForm && IntersectionsForm->Busy()); }, 120000));
    }
    static std::string Clipboard() { return ToCp(QGuiApplication::clipboard()->text()); }
    // Whether the screen picture has a pixel of the colour within 2 pixels of p.
    static bool Near(QPoint p, QRgb color)
    {
        const QImage& picture = Form2->Image1->Picture;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if ((picture.pixel(p.x() + dx, p.y() + dy) & 0xFFFFFF) == (color & 0xFFFFFF))
                    return true;
        return false;
    }
    static std::vector<std::string> Items(const QComboBox* box)
    {
        std::vector<std::string> items;
        for (int i = 0; i < box->count(); ++i)
            items.push_back(ToCp(box->itemText(i)));
        return items;
    }
};

TEST_F(CutAndTangent, MenuEntriesFollowTheOtherAnalysisWindows)
{
    const QList<QAction*> items = Form1->Sekantenverfahren1->actions();
    const auto at = [&](QAction* a) { return items.indexOf(a); };
    EXPECT_EQ(at(Form1->Schnittpunkte1), at(Form1->Wertetabelle1) + 1);
    EXPECT_EQ(at(Form1->Tangente1), at(Form1->Schnittpunkte1) + 1);
    EXPECT_EQ(Form1->Schnittpunkte1->text(), QStringLiteral("Schnittpunkte ..."));
    EXPECT_EQ(Form1->Tangente1->text(), QStringLiteral("Tangente ..."));
}

TEST_F(CutAndTangent, OpenTogetherTheyStandApartInsideTheScreen)
{
    DrawWithList("x^2", {"x"});
    Form1->Schnittpunkte1Click(nullptr);
    Form1->Tangente1Click(nullptr);
    Settle();
    const QRect screen(0, 0, 1024, 768);
    for (QWidget* w : std::initializer_list<QWidget*>{IntersectionsForm, TangentForm}) {
        EXPECT_TRUE(screen.contains(w->frameGeometry())) << w->windowTitle().toStdString();
        EXPECT_FALSE(w->frameGeometry().intersects(Form1->frameGeometry())) << w->windowTitle().toStdString();
    }
    EXPECT_FALSE(IntersectionsForm->frameGeometry().intersects(TangentForm->frameGeometry()));
}

TEST_F(CutAndTangent, IntersectionsWithTheChosenLine)
{
    DrawWithList("x^2", {"x", "Kreis 1 1 1/20", "2*x-1"});
    Form1->Schnittpunkte1->trigger();
    Settle();
    ASSERT_TRUE(IntersectionsForm && IntersectionsForm->isVisible());
    EXPECT_EQ(IntersectionsForm->windowTitle(), QStringLiteral("Schnittpunkte"));
    // Term lines only; the next one is chosen.
    EXPECT_EQ(Items(IntersectionsForm->CBMit), (Lines{"x", "2*x-1"}));
    EXPECT_EQ(ToCp(IntersectionsForm->CBMit->currentText()), "x");
    EXPECT_EQ(IntersectionsForm->Lines(), (Lines{"S1(0|0)", "S2(1|1)"}));
    EXPECT_EQ(ToCp(IntersectionsForm->LBereich->text()), U("f(x)=x^2   für x von -8 bis 8"));
    EXPECT_FALSE(IntersectionsForm->frameGeometry().intersects(Form1->frameGeometry()));

    // Another line chosen with the keys: x^2 touches 2x - 1 at (1|1).
    IntersectionsForm->CBMit->setFocus();
    QTest::keyClick(IntersectionsForm->CBMit, Qt::Key_Down);
    Settle();
    EXPECT_EQ(IntersectionsForm->Lines(), Lines{"S1(1|1)"});
    IntersectionsForm->BKopieren->click();
    EXPECT_EQ(Clipboard(), "S1(1|1)");

    // Marked: a red dot on the point, in this picture only while "Alle" is off.
    const Lines list = Form1->PlotList();
    EXPECT_FALSE(Near(Pixel(1, 1), 0xFF0000));
    IntersectionsForm->BMarkieren->click();
    EXPECT_TRUE(Near(Pixel(1, 1), 0xFF0000));
    EXPECT_FALSE(Form1->CBAlle->isChecked());
    EXPECT_EQ(Form1->PlotList(), list);

    // Each drawing brings its term and range; the chosen line stays chosen.
    SetTextOf(Form1->ELEx, "4");
    Form1->Schaubild1Click(nullptr);
    Settle();
    EXPECT_EQ(ToCp(IntersectionsForm->CBMit->currentText()), "2*x-1");
    EXPECT_EQ(ToCp(IntersectionsForm->LBereich->text()), U("f(x)=x^2   für x von -2 bis 2"));
    EXPECT_EQ(IntersectionsForm->Lines(), Lines{"S1(1|1)"});
}

TEST_F(CutAndTangent, IntersectionsAcrossPolesEqualTermsAndNoOtherLine)
{
    DrawWithList("x^2", {});
    Form1->Schnittpunkte1Click(nullptr);
    Settle();
    EXPECT_EQ(IntersectionsForm->Lines(), Lines{"In der Liste steht kein zweiter Term."});
    EXPECT_FALSE(IntersectionsForm->BMarkieren->isEnabled());

    const struct {
        const char* f;
        const char* g;
        Lines lines;
    } cases[] = {
        // 1/x - x changes sign at the pole too: no point there.
        {"1/x", "x", {"S1(-1|-1)", "S2(1|1)"}},
        {"1/x", "-1/x", {"Keine Schnittpunkte im sichtbaren Bereich."}},
        {"2*x", "x+x", {U("Die Schaubilder stimmen im ganzen Bereich überein.")}},
        {"abs(x)", "x", {U("Die Schaubilder stimmen zwischen x = 0 und x = 8 überein.")}},
        // The line keeps to its interval: x^2 = x+2 at -1 and 2, only 2 lies in [0; 5].
        {"x^2", "x+2 [0;5]", {"S1(2|4)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.f) + " / " + c.g);
        ResetMainWindow();
        DrawWithList(c.f, {c.g});
        EXPECT_EQ(IntersectionsForm->Lines(), c.lines);
    }
}

TEST_F(CutAndTangent, TangentAtATypedX0)
{
    DrawWithList("x^2", {});
    Form1->Tangente1->trigger();
    ASSERT_TRUE(TangentForm && TangentForm->isVisible());
    EXPECT_EQ(TangentForm->windowTitle(), QStringLiteral("Tangente"));
    EXPECT_EQ(TextOf(TangentForm->Ex0), "0");
    EXPECT_EQ(TangentForm->Lines(), (Lines{"t(x) = 0", "n: x = 0", "B(0|0)", "m = 0"}));
    EXPECT_EQ(ToCp(TangentForm->LTerm->text()), "f(x)=x^2");
    EXPECT_FALSE(TangentForm->frameGeometry().intersects(Form1->frameGeometry()));

    TangentForm->Ex0->setFocus();
    TangentForm->Ex0->selectAll();
    QTest::keyClicks(TangentForm->Ex0, "1");
    const Lines atOne = {"t(x) = 2*x - 1", "n(x) = -0,5*x + 1,5", "B(1|1)", "m = 2"};
    EXPECT_EQ(TangentForm->Lines(), atOne);
    TangentForm->BKopieren->click();
    EXPECT_EQ(Clipboard(), "t(x) = 2*x - 1\nn(x) = -0,5*x + 1,5\nB(1|1)\nm = 2");

    // «Zeichnen»: both lines join the list, which is drawn. The tangent passes (1,5|2), the
    // normal (-1|2), both off the grid's dots.
    EXPECT_FALSE(Near(Pixel(1.5, 2), 0xFFFFFF));
    EXPECT_FALSE(Near(Pixel(-1, 2), 0xFFFFFF));
    TangentForm->BZeichnen->click();
    EXPECT_EQ(Form1->PlotList(), (Lines{"x^2", "2*x - 1", "-0,5*x + 1,5"}));
    EXPECT_TRUE(Form1->CBAlle->isChecked());
    EXPECT_TRUE(Near(Pixel(1.5, 2), 0xFFFFFF));
    EXPECT_TRUE(Near(Pixel(-1, 2), 0xFFFFFF));
    EXPECT_EQ(TangentForm->Lines(), atOne);

    // A horizontal tangent's normal is a segment across the picture.
    TangentForm->Ex0->selectAll();
    QTest::keyClicks(TangentForm->Ex0, "0");
    TangentForm->BZeichnen->click();
    EXPECT_EQ(Form1->PlotList().back(), "Strecke 0 -6 0 6");

    // No number: it says so and draws nothing.
    TangentForm->Ex0->selectAll();
    QTest::keyClicks(TangentForm->Ex0, "(1");
    EXPECT_EQ(TangentForm->Lines(), Lines{"Fehler: \"x0\" ist keine Zahl!"});
    EXPECT_FALSE(TangentForm->BZeichnen->isEnabled());
}

TEST_F(CutAndTangent, WhereThereIsNoTangent)
{
    const struct {
        const char* term;
        const char* x0;
        const char* line;
    } cases[] = {
        {"abs(x)", "0", "Das Schaubild hat bei x = 0 einen Knick: f'(0) existiert nicht."},
        {"1/x", "0", "Der Term ist bei x = 0 nicht definiert."},
        {"int(x)", "2", "Das Schaubild springt bei x = 2: f'(2) existiert nicht."},
        {"wur(x)", "-1", "Der Term ist bei x = -1 nicht definiert."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        ResetMainWindow();
        DrawWithList(c.term, {});
        Form1->OpenTangent(c.x0);
        EXPECT_EQ(TangentForm->Lines(), Lines{c.line});
        EXPECT_FALSE(TangentForm->BZeichnen->isEnabled());
    }
}

TEST_F(CutAndTangent, ContextMenuOfTheGraphOpensTheTangentAtTheMouse)
{
    DrawWithList("x^2", {});
    // Picks «Tangente ...» with the keys once the menu is up.
    bool picked = false;
    QTimer pick;
    QObject::connect(&pick, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            pick.stop();
            EXPECT_EQ(menu->actions().value(0)->text(), QStringLiteral("Tangente ..."));
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
            picked = true;
        }
    });
    pick.start(10);
    // A right click at x = 1 (and some y): the context menu comes from the picture.
    const QPoint at = Pixel(1, 3);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, Form2->mapToGlobal(at));
    QApplication::sendEvent(Form2->Image1, &event);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picked; }, 10000));
    ASSERT_TRUE(TangentForm && TangentForm->isVisible());
    EXPECT_EQ(TextOf(TangentForm->Ex0), "1");
    EXPECT_EQ(TangentForm->Lines(), (Lines{"t(x) = 2*x - 1", "n(x) = -0,5*x + 1,5", "B(1|1)", "m = 2"}));

    // At LEx = 3 one pixel is 1/192 unit: the x the point label shows, to three decimals.
    SetTextOf(Form1->ELEx, "3");
    Form1->Schaubild1Click(nullptr);
    picked = false;
    pick.start(10);
    const QPoint off(512 + 100, 300);   // 100/192 = 0,520833...
    QContextMenuEvent second(QContextMenuEvent::Mouse, off, Form2->mapToGlobal(off));
    QApplication::sendEvent(Form2->Image1, &second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picked; }, 10000));
    EXPECT_EQ(TextOf(TangentForm->Ex0), "0,521");
}

} // namespace
