/*
 * Draws term lines, circles and segments onto a RecordingCanvas and compares the recorded
 * operations with pixel positions worked out by hand. A Call bundles the arguments, Draw passes
 * them to DrawGraph, and the fixture's filters then pick labels, axes or curve strokes out of the
 * recording by pen, font size and position. The picture spans -8 to 8 across and -6 to 6 upwards,
 * so the default 1024 x 768 image has 64 pixels per unit in both directions. The decimal mark and
 * LastError outlive a single test, so the fixture resets both before each of its tests. The
 * mapping and label format functions are tested directly, without the fixture.
 */
#include "rendering/Renderer.h"

#include "evaluation/mathVell.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Label = std::tuple<int, int, std::string>;   // x, y, text

// Arguments of one DrawGraph call, with defaults that let a test name just what it varies. The
// constructor takes the line and optionally the scale texts, so Call{"x"} is a complete term line;
// other fields are set on a named object before drawing.
struct Call {
    Call(std::string l, ScaleTexts t = {}) : line(std::move(l)), texts(std::move(t)) {}
    std::string line;
    ScaleTexts texts;
    bool derivative = false;
    TColor color = clWhite;
    // 1024/16 = 768/12 = 64 pixels per unit, and 50 steps per unit give 16*50 + 1 = 801 samples.
    // The expected coordinates and line counts in tests that keep these defaults depend on them.
    int left = 0, height = 768, width = 1024, steps = 50;
    bool withText = false;
    TPenStyle penStyle = TPenStyle::psSolid;
    int penWidth = 1;
};

// The scale stays text because the renderer evaluates the fields as terms: tests pass fractions
// such as "1/4", decimals with a comma such as "0,5", powers, and even the failing "1/0". The
// caption's term is not set here.
ScaleTexts Scale(const char* lex, const char* ley, const char* x0, const char* y0)
{
    ScaleTexts t;
    t.LEx = lex;
    t.LEy = ley;
    t.x0 = x0;
    t.y0 = y0;
    return t;
}

// Tests that draw use this fixture; the RendererMapping tests do not, so SetUp never runs for them
// and they must set the decimal mark themselves when they need it.
class Renderer : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDecimalMark(',');
        // Some tests expect an empty LastError after drawing. Without this reset they could see a
        // message from an earlier test, such as the division error that 1/x leaves behind.
        LastError.clear();
    }

    // Draws on a canvas supplied by the test, for cases where pen, brush, font or position set
    // beforehand must be checked afterwards. Height comes before width in the DrawGraph call; both
    // are ints, so swapping them would still compile.
    static void Draw(RecordingCanvas& c, const Call& k)
    {
        DrawGraph(k.derivative, k.line, c, k.penStyle, k.penWidth, k.color, k.left, k.height,
                  k.width, k.steps, k.withText, k.texts);
    }
    // Each call starts with a new canvas, so operations and pen state of one drawing cannot leak
    // into the next.
    static RecordingCanvas Draw(const Call& k)
    {
        RecordingCanvas c;
        Draw(c, k);
        return c;
    }

    // Labels on the horizontal middle line (x labels) and on the vertical one (y labels).
    static std::vector<Label> XLabels(const RecordingCanvas& c, int middleRow)
    {
        // Font size 8 keeps out the caption, which is written at size 12. The filter by row works
        // because position 0 gets no label: a y label on the middle row would otherwise be taken
        // for an x label. The order of drawing is kept, so index 0 is j = -8 and index 8 is j = 1.
        std::vector<Label> out;
        for (const CanvasOp& op : c.OfKind(CanvasOp::TextOut))
            if (op.y1 == middleRow && op.fontSize == 8)
                out.emplace_back(op.x1, op.y1, op.text);
        return out;
    }
    static std::vector<Label> YLabels(const RecordingCanvas& c, int middleColumn)
    {
        // Same filter by column. Labels come from bottom to top, j = -5 to 6 without 0, which
        // makes 11 entries.
        std::vector<Label> out;
        for (const CanvasOp& op : c.OfKind(CanvasOp::TextOut))
            if (op.x1 == middleColumn && op.fontSize == 8)
                out.emplace_back(op.x1, op.y1, op.text);
        return out;
    }
    static std::vector<std::string> TextsOf(const std::vector<Label>& labels)
    {
        std::vector<std::string> out;
        for (const auto& l : labels)
            out.push_back(std::get<2>(l));
        return out;
    }
    // Solid lines in the grid colour: the axes.
    static std::vector<CanvasOp> Axes(const RecordingCanvas& c, TColor grid = clGridGrey)
    {
        // The pen style separates axes from the dotted grid, which shares their colour. The grid
        // colour depends on the curve's colour: grey for a white curve, silver for the black,
        // light blue and red ones used here.
        std::vector<CanvasOp> out;
        for (const CanvasOp& op : c.OfKind(CanvasOp::LineTo))
            if (op.penColor == grid && op.penStyle == TPenStyle::psSolid)
                out.push_back(op);
        return out;
    }
    // Moves and lines drawn with the curve's pen.
    static std::vector<CanvasOp> Curve(const RecordingCanvas& c, TColor color = clWhite)
    {
        // Selects by pen colour alone, so the curve's colour must differ from the grid's. Moves
        // are kept because they show where the pen was lifted; Lines() drops them when only
        // visible strokes count.
        std::vector<CanvasOp> out;
        for (const CanvasOp& op : c.ops)
            if ((op.kind == CanvasOp::MoveTo || op.kind == CanvasOp::LineTo) && op.penColor == color)
                out.push_back(op);
        return out;
    }
    static std::vector<CanvasOp> Lines(const std::vector<CanvasOp>& ops)
    {
        std::vector<CanvasOp> out;
        for (const CanvasOp& op : ops)
            if (op.kind == CanvasOp::LineTo)
                out.push_back(op);
        return out;
    }
};

// MapX is (x + 8) * width / 16 and MapY is (6 - y) * height / 12, since pixel rows grow downwards.
// Exact halves go to the even neighbour: for width 1000, x = -7 gives 62.5 and becomes 62, while x
// = -5 gives 187.5 and becomes 188.
TEST(RendererMapping, MapRoundsHalvesToEven)
{
    EXPECT_EQ(MapX(1024, 0), 512);
    EXPECT_EQ(MapX(1024, -8), 0);
    EXPECT_EQ(MapX(1024, 8), 1024);
    EXPECT_EQ(MapX(1000, -7), 62);    // 62.5
    EXPECT_EQ(MapX(1000, -5), 188);   // 187.5
    EXPECT_EQ(MapX(1000, 1.5L), 594);
    EXPECT_EQ(MapX(1025, 0), 512);    // 512.5: not an integer division, rounded to even
    EXPECT_EQ(MapX(1027, 0), 514);    // 513.5
    EXPECT_EQ(MapY(768, 6), 0);
    EXPECT_EQ(MapY(768, -6), 768);
    EXPECT_EQ(MapY(700, 3), 175);
    EXPECT_EQ(MapY(701, 0), 350);     // 350.5
    EXPECT_EQ(MapY(703, 0), 352);     // 351.5
}

// Results far outside the picture must still land beyond the int range on the correct side, so
// that a caller can recognise them by comparing with INT_MIN and INT_MAX.
TEST(RendererMapping, FarPositionsSaturateInsteadOfOverflowing)
{
    EXPECT_GT(MapX(1024, 1e30L), (long long)INT_MAX);
    EXPECT_LT(MapX(1024, -1e30L), (long long)INT_MIN);
    EXPECT_GT(MapX(1024, INFINITY), (long long)INT_MAX);
    // The literal needs a long double with a wider exponent than a double, whose largest value is
    // about 1.8e308. The sign flips because MapY subtracts the value: far up in the picture is a
    // very negative row.
    EXPECT_LT(MapY(768, 1e4000L), (long long)INT_MIN);
    // NaN has no side, so either one is accepted as long as the result lies outside the int range.
    const long long nan = MapY(768, NAN);
    EXPECT_TRUE(nan < INT_MIN || nan > INT_MAX);
    // Room left for adding an int offset.
    EXPECT_LT(MapX(1024, 1e30L), LLONG_MAX - INT_MAX);
}

TEST(RendererMapping, ALengthWhoseReciprocalOverflowsKeepsTheDefault)
{
    // With 1/1e4932 the picture's 16 cm would hold more units than a long double counts, and
    // the labels would read «INF».
    ScaleTexts texts;
    texts.LEx = "1/1e4932";
    texts.LEy = "1/1e4932";
    texts.x0 = "3";
    // ux is the reciprocal of the length, the number of units in one centimetre, and sx is the
    // origin's position, -x0 * lex. With the length falling back to 1, x0 = 3 gives sx = -3, which
    // shows that the fallback also enters the values derived from it.
    const PictureScale s = ReadScale(texts);
    EXPECT_EQ(s.lex, 1);
    EXPECT_EQ(s.ux, 1);
    EXPECT_EQ(s.ley, 1);
    EXPECT_EQ(s.sx, -3);
    // A small length that still has a reciprocal is taken as it is.
    texts.LEx = "1/1e4000";
    EXPECT_EQ(ReadScale(texts).ux, 1e4000L);
}

// The step between two labels decides how many decimals are shown, so that neighbouring labels
// stay distinct. The sign is dropped and trailing zeros are not written.
TEST(RendererMapping, TickLabelFormatFollowsTheStep)
{
    SetDecimalMark(',');
    struct Case { long double value, step; const char* text; };
    // 1.23456789 has enough digits to make each additional decimal visible: step 1 allows two
    // places (1,23), step 0.1 three (1,235), down to seven for 0.00001. The pair with steps 10 and
    // 10.5 marks the boundary between one decimal and none.
    const Case cases[] = {
        {1, 1, "1"},
        {-3, 1, "3"},                       // no minus sign
        {0.5L, 0.5L, "0,5"},
        {0.25L, 0.25L, "0,25"},
        {90, 90, "90"},
        {2.5L, 10, "2,5"},                  // step 10: "0.#"
        {2.5L, 10.5L, "3"},                 // step above 10: "0", halves away from zero
        {-2.5L, 11, "3"},
        {1.23456789L, 1, "1,23"},           // "0.##"
        {1.23456789L, 0.1L, "1,235"},       // "0.###"
        {1.23456789L, 0.01L, "1,2346"},
        {1.23456789L, 0.001L, "1,23457"},
        {1.23456789L, 0.0001L, "1,234568"},
        {1.23456789L, 0.00001L, "1,2345679"},
        {1.23456789L, -1, "1,2345679"},     // a negative step takes the finest format
        {3, 0.5L, "3"},                     // no decimal mark without decimals
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatTickLabel(c.value, c.step), c.text)
            << double(c.value) << " step " << double(c.step);
}

TEST_F(Renderer, GridLinesAtTheDefaultScreen)
{
    const RecordingCanvas c = Draw(Call{"x"});
    std::vector<CanvasOp> dotted;
    for (const CanvasOp& op : c.OfKind(CanvasOp::LineTo))
        if (op.penStyle == TPenStyle::psDot)
            dotted.push_back(op);
    // 17 vertical lines for i = 0 to 16, then 13 horizontal ones for j = 0 to 12. The size is
    // asserted first because the loops below index into the vector, and they rely on the vertical
    // lines being drawn first.
    ASSERT_EQ(dotted.size(), 17u + 13u);
    for (int i = 0; i <= 16; ++i) {
        EXPECT_EQ(std::tie(dotted[i].x1, dotted[i].y1, dotted[i].x2, dotted[i].y2),
                  std::make_tuple(64 * i, 0, 64 * i, 768));
    }
    for (int j = 0; j <= 12; ++j) {
        const CanvasOp& op = dotted[17 + j];
        EXPECT_EQ(std::tie(op.x1, op.y1, op.x2, op.y2), std::make_tuple(0, 64 * j, 1024, 64 * j));
    }
    for (const CanvasOp& op : dotted) {
        EXPECT_EQ(op.penColor, clGridGrey);
        EXPECT_EQ(op.penWidth, 1);
    }
}

TEST_F(Renderer, GridTruncatesWhileTicksRound)
{
    // W = 1000: grid at (i*W) div 16, labels at the rounded position, one pixel apart.
    Call k{"x"};
    // 1000 is not divisible by 16, nor 700 by 12, which is what makes truncating and rounding
    // differ.
    k.width = 1000;
    k.height = 700;
    const RecordingCanvas c = Draw(k);
    std::vector<int> gridX;
    for (const CanvasOp& op : c.OfKind(CanvasOp::LineTo))
        if (op.penStyle == TPenStyle::psDot && op.x1 == op.x2)
            gridX.push_back(op.x1);
    ASSERT_EQ(gridX.size(), 17u);
    EXPECT_EQ(gridX[1], 62);
    // 3*1000/16 = 187.5 is cut to 187 for the grid line, whereas the label at the same position
    // rounds to 188. At the next line to the left both give 62, because 62.5 rounds to the even
    // number.
    EXPECT_EQ(gridX[3], 187);
    const auto labels = XLabels(c, 350);
    ASSERT_EQ(labels.size(), 16u);
    EXPECT_EQ(std::get<0>(labels[1]), 62);    // j = -7
    EXPECT_EQ(std::get<0>(labels[3]), 188);   // j = -5
    std::vector<int> gridY;
    for (const CanvasOp& op : c.OfKind(CanvasOp::LineTo))
        if (op.penStyle == TPenStyle::psDot && op.y1 == op.y2)
            gridY.push_back(op.y1);
    ASSERT_EQ(gridY.size(), 13u);
    EXPECT_EQ(gridY[1], 58);    // 700/12 = 58.3
    EXPECT_EQ(gridY[5], 291);   // 291.7 truncated
}

TEST_F(Renderer, LabelsAndAxesAtTheDefaultScale)
{
    const RecordingCanvas c = Draw(Call{"x"});
    const std::vector<std::string> xs = {"8", "7", "6", "5", "4", "3", "2", "1",
                                         "1", "2", "3", "4", "5", "6", "7", "8"};
    const auto xl = XLabels(c, 384);
    // Both halves read alike since labels carry no minus sign. The origin has no label, so the
    // list jumps from 1 to 1, and pixel 512 is missing between 448 (j = -1) and 576 (j = 1).
    EXPECT_EQ(TextsOf(xl), xs);
    ASSERT_EQ(xl.size(), 16u);
    EXPECT_EQ(std::get<0>(xl.front()), 0);
    EXPECT_EQ(std::get<0>(xl[7]), 448);
    EXPECT_EQ(std::get<0>(xl[8]), 576);
    EXPECT_EQ(std::get<0>(xl.back()), 1024);   // starts at the right border, outside the image

    const auto yl = YLabels(c, 512);
    EXPECT_EQ(TextsOf(yl), (std::vector<std::string>{"5", "4", "3", "2", "1", "1", "2", "3", "4", "5", "6"}));
    ASSERT_EQ(yl.size(), 11u);
    // (6 + 5) * 64 = 704. The bottom line j = -6 has no label, while the top line j = 6 has one at
    // row 0.
    EXPECT_EQ(std::get<1>(yl.front()), 704);   // -5
    EXPECT_EQ(std::get<1>(yl.back()), 0);      // 6
    for (const CanvasOp& op : c.OfKind(CanvasOp::TextOut)) {
        EXPECT_EQ(op.fontColor, clWhite);
        EXPECT_EQ(op.brushStyle, TBrushStyle::bsClear);
    }

    const auto axes = Axes(c);
    ASSERT_EQ(axes.size(), 2u);
    EXPECT_EQ(std::tie(axes[0].x1, axes[0].y1, axes[0].x2, axes[0].y2), std::make_tuple(512, 0, 512, 768));
    EXPECT_EQ(std::tie(axes[1].x1, axes[1].y1, axes[1].x2, axes[1].y2), std::make_tuple(0, 384, 1024, 384));
}

// A label shows x0 + j/LEx, or y0 + j/LEy, without its sign. The skipped label is the one at the
// picture's centre, j = 0, not the one whose value is 0.
TEST_F(Renderer, LabelsAtOtherScales)
{
    {
        SCOPED_TRACE("LEx = 2");
        const RecordingCanvas c = Draw(Call{"x", Scale("2", "1", "0", "0")});
        EXPECT_EQ(TextsOf(XLabels(c, 384)),
                  (std::vector<std::string>{"4", "3,5", "3", "2,5", "2", "1,5", "1", "0,5",
                                            "0,5", "1", "1,5", "2", "2,5", "3", "3,5", "4"}));
        EXPECT_EQ(TextsOf(YLabels(c, 512)),
                  (std::vector<std::string>{"5", "4", "3", "2", "1", "1", "2", "3", "4", "5", "6"}));
        EXPECT_EQ(Axes(c).size(), 2u);
    }
    {
        SCOPED_TRACE("M(7|6), LEy = 1/4");
        // With y0 = 6 and four units per centimetre, j = -5 reads 6 - 20 = -14, shown as 14, and j
        // = 1 reads 10. In x, j = -7 reads 0, so the y axis stands at (-7 + 8) * 64 = 64. The
        // value 7 at the centre is the one left out.
        const RecordingCanvas c = Draw(Call{"x", Scale("1", "1/4", "7", "6")});
        EXPECT_EQ(TextsOf(XLabels(c, 384)),
                  (std::vector<std::string>{"1", "0", "1", "2", "3", "4", "5", "6",
                                            "8", "9", "10", "11", "12", "13", "14", "15"}));
        EXPECT_EQ(TextsOf(YLabels(c, 512)),
                  (std::vector<std::string>{"14", "10", "6", "2", "2", "10", "14", "18", "22", "26", "30"}));
        const auto axes = Axes(c);
        ASSERT_EQ(axes.size(), 1u);   // the y axis at j = -7; sy = -1,5 gives no x axis
        EXPECT_EQ(std::tie(axes[0].x1, axes[0].y1, axes[0].x2, axes[0].y2), std::make_tuple(64, 0, 64, 768));
    }
    {
        SCOPED_TRACE("x0 = 0,5");
        const RecordingCanvas c = Draw(Call{"x", Scale("1", "1", "0,5", "0")});
        EXPECT_EQ(TextsOf(XLabels(c, 384)),
                  (std::vector<std::string>{"7,5", "6,5", "5,5", "4,5", "3,5", "2,5", "1,5", "0,5",
                                            "1,5", "2,5", "3,5", "4,5", "5,5", "6,5", "7,5", "8,5"}));
        const auto axes = Axes(c);
        ASSERT_EQ(axes.size(), 1u);
        EXPECT_EQ(axes[0].y1, axes[0].y2);   // only the x axis
    }
    {
        SCOPED_TRACE("LEx = 1/90");
        // One centimetre holds 90 units, so index 8 (j = 1) reads 90 and index 9 reads 180.
        const RecordingCanvas c = Draw(Call{"x", Scale("1/90", "1", "0", "0")});
        const auto xl = TextsOf(XLabels(c, 384));
        ASSERT_EQ(xl.size(), 16u);
        EXPECT_EQ(xl[8], "90");
        EXPECT_EQ(xl[9], "180");
    }
}

// An axis is drawn only if the origin falls exactly on a grid line. Its position is -x0*LEx across
// and -y0*LEy upwards: x0 = 1,5 with LEx = 2 gives -3, hence column (-3 + 8) * 64 = 320. Across,
// both borders qualify; upwards, 6 does and -6 does not.
TEST_F(Renderer, AxesOnlyOnWholeGridPositions)
{
    struct Case { ScaleTexts scale; int yAxisX; int xAxisY; };   // -1: none
    const Case cases[] = {
        {Scale("1", "1", "8", "0"), 0, 384},
        {Scale("1", "1", "-8", "0"), 1024, 384},
        {Scale("1", "1", "9", "0"), -1, 384},        // beyond the grid
        {Scale("1", "1", "0", "5"), 512, 704},
        {Scale("1", "1", "0", "-6"), 512, 0},        // top line j = 6
        {Scale("1", "1", "0", "6"), 512, -1},        // the bottom line gets no axis
        {Scale("2", "1", "1,5", "0"), 320, 384},     // sx = -3
        {Scale("0", "1", "3", "0"), 512, 384},       // a zero length: centre has no effect
        {Scale("1", "1", "0,5", "0,5"), -1, -1},
        {Scale("10^3000", "1", "10^3000", "0"), 512, 384},   // x0*LEx overflows: sx keeps 0
        {Scale("1", "1", "1/0", "0"), 512, 384},             // a faulty field reads as 0
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.scale.LEx + " " + k.scale.LEy + " M(" + k.scale.x0 + "|" + k.scale.y0 + ")");
        const RecordingCanvas c = Draw(Call{"x", k.scale});
        // The count is compared as well, since two axes in the same direction would overwrite each
        // other in yAxis or xAxis and go unnoticed.
        int yAxis = -1, xAxis = -1, count = 0;
        for (const CanvasOp& op : Axes(c)) {
            ++count;
            if (op.x1 == op.x2) {
                EXPECT_EQ(std::tie(op.y1, op.y2), std::make_tuple(0, 768));
                yAxis = op.x1;
            } else {
                EXPECT_EQ(std::tie(op.x1, op.x2), std::make_tuple(0, 1024));
                xAxis = op.y1;
            }
        }
        EXPECT_EQ(yAxis, k.yAxisX);
        EXPECT_EQ(xAxis, k.xAxisY);
        EXPECT_EQ(count, (k.yAxisX >= 0) + (k.xAxisY >= 0));
    }
}

// Samples lie 0.02 apart, or 1.28 pixels. A curve entering the picture begins with two moves, at
// its first visible sample and at the next; strokes start with the third. From x = -5.96 to 6 that
// makes 599 lines, and nothing is recorded after the curve leaves at the top.
TEST_F(Renderer, StraightLineStopsAtThePictureHeight)
{
    const auto curve = Curve(Draw(Call{"x"}));
    ASSERT_GE(curve.size(), 4u);
    // First sample -8 is within |v| <= 8: moved to below the picture, then lifted.
    EXPECT_EQ(curve[0].kind, CanvasOp::MoveTo);
    EXPECT_EQ(std::tie(curve[0].x1, curve[0].y1), std::make_tuple(0, 896));
    // x = -6 is the first visible sample, only moved to; so is x = -5.98, the first step.
    EXPECT_EQ(curve[1].kind, CanvasOp::MoveTo);
    EXPECT_EQ(std::tie(curve[1].x1, curve[1].y1), std::make_tuple(128, 768));
    EXPECT_EQ(curve[2].kind, CanvasOp::MoveTo);
    EXPECT_EQ(std::tie(curve[2].x1, curve[2].y1), std::make_tuple(129, 767));
    const auto lines = Lines(curve);
    ASSERT_EQ(lines.size(), 599u);   // x = -5.96 ... 6
    EXPECT_EQ(curve.size(), 3u + 599u);
    EXPECT_EQ(std::tie(lines.back().x2, lines.back().y2), std::make_tuple(896, 0));
    for (const CanvasOp& op : lines) {
        EXPECT_EQ(op.penWidth, 1);
        EXPECT_EQ(op.penStyle, TPenStyle::psSolid);
    }
}

TEST_F(Renderer, NoLineCrossesThePoleOfOneOverX)
{
    const auto curve = Curve(Draw(Call{"1/x"}));
    EXPECT_EQ(LastError, "Div. durch Null");
    // The failed division at x = 0 yields 0, so the pen is set to the middle point (512, 384) by a
    // move. Were it a line, the two branches would be joined through the origin.
    bool movedToPole = false;
    for (const CanvasOp& op : curve) {
        if (op.kind == CanvasOp::MoveTo && op.x1 == 512)
            movedToPole = op.y1 == 384;
        if (op.kind == CanvasOp::LineTo) {
            // Rejects a line with one end left of column 512 and the other on or beyond it; the
            // next check rejects a line that ends in the pole's substitute point.
            EXPECT_FALSE(std::min(op.x1, op.x2) < 512 && std::max(op.x1, op.x2) >= 512)
                << op.x1 << "," << op.y1 << " -> " << op.x2 << "," << op.y2;
            EXPECT_FALSE(op.x2 == 512 && op.y2 == 384);
        }
    }
    EXPECT_TRUE(movedToPole);
    // Both branches are drawn.
    const auto lines = Lines(curve);
    ASSERT_FALSE(lines.empty());
    EXPECT_LT(lines.front().x2, 512);
    EXPECT_GT(lines.back().x2, 512);
}

// Inside the interval the drawing starts as it does on entering the picture: a move to x = -1, a
// move to -0.98, then lines. Nothing is recorded between the left edge and the interval, because
// the first value 8 lies above the picture.
TEST_F(Renderer, IntervalStartingOutsideThePicture)
{
    // «-x [-1;1]»: value 8 at the left edge, so the pen is up when the interval begins.
    const auto curve = Curve(Draw(Call{"-x [-1;1]"}));
    ASSERT_GE(curve.size(), 3u);
    EXPECT_EQ(std::tie(curve[0].kind, curve[0].x1, curve[0].y1), std::make_tuple(CanvasOp::MoveTo, 0, -128));
    EXPECT_EQ(std::tie(curve[1].kind, curve[1].x1, curve[1].y1), std::make_tuple(CanvasOp::MoveTo, 448, 320));
    EXPECT_EQ(std::tie(curve[2].kind, curve[2].x1, curve[2].y1), std::make_tuple(CanvasOp::MoveTo, 449, 321));
    const auto lines = Lines(curve);
    ASSERT_EQ(lines.size(), 99u);   // x = -0.96 ... 1
    EXPECT_EQ(std::tie(lines.back().x2, lines.back().y2), std::make_tuple(576, 448));
    // After the interval the pen follows the last value at every sample, without drawing.
    ASSERT_EQ(curve.size(), 3u + 99u + 350u);
    for (std::size_t i = 3 + 99; i < curve.size(); ++i) {
        EXPECT_EQ(curve[i].kind, CanvasOp::MoveTo);
        EXPECT_EQ(curve[i].y1, 448);
    }
    EXPECT_EQ(curve.back().x1, 1024);
}

// Unlike an interval entered with the pen up, this one has a single move at its first sample, and
// the very next sample already draws. Value 0.125 at the left edge is row (6 - 0.125) * 64 = 376.
TEST_F(Renderer, IntervalStartingWithThePenDown)
{
    // «-1/x [-6,5;-1]»: value 0,125 at the left edge; the pen follows it until the interval.
    const auto curve = Curve(Draw(Call{"-1/x [-6,5;-1]"}));
    const auto lines = Lines(curve);
    ASSERT_EQ(lines.size(), 275u);   // x = -6.48 ... -1
    EXPECT_EQ(std::tie(lines.front().x1, lines.front().y1), std::make_tuple(96, 374));   // from x = -6.5
    EXPECT_EQ(std::tie(lines.back().x2, lines.back().y2), std::make_tuple(448, 320));
    // Before the interval: moves at the value of the left edge, one per sample.
    std::size_t i = 0;
    EXPECT_EQ(std::tie(curve[0].x1, curve[0].y1), std::make_tuple(0, 376));
    // Column 96 is x = -6.5, since 1.5 * 64 = 96. The 275 lines asserted above guarantee a LineTo
    // that ends this loop before the vector does. The left edge accounts for two moves, the
    // initial one and its own sample, hence 1 + 75.
    for (i = 1; curve[i].kind == CanvasOp::MoveTo && curve[i].x1 < 96; ++i)
        EXPECT_EQ(curve[i].y1, 376);
    EXPECT_EQ(i, 1u + 75u);           // x = -8 ... -6.52
    EXPECT_EQ(std::tie(curve[i].kind, curve[i].x1, curve[i].y1), std::make_tuple(CanvasOp::MoveTo, 96, 374));
    EXPECT_EQ(curve[i + 1].kind, CanvasOp::LineTo);
    // x = 0 lies beyond the interval, so the division by zero there must not be reported.
    EXPECT_EQ(LastError, "");
}

// With LEx = -1 the label values change sign, but as signs are not shown the texts equal those of
// the default scale. Only the curve is missing.
TEST_F(Renderer, NegativeLengthDrawsNoCurveButTheGrid)
{
    const RecordingCanvas c = Draw(Call{"x^2", Scale("-1", "1", "0", "0")});
    EXPECT_TRUE(Lines(Curve(c)).empty());
    EXPECT_EQ(TextsOf(XLabels(c, 384)),
              (std::vector<std::string>{"8", "7", "6", "5", "4", "3", "2", "1",
                                        "1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(Axes(c).size(), 2u);
}

TEST_F(Renderer, EmptyLineIsTheXAxis)
{
    const auto curve = Curve(Draw(Call{""}));
    const auto lines = Lines(curve);
    // 801 samples are joined by 800 lines; the first sample is visible from the start, so no
    // stroke is lost to an entry move.
    ASSERT_EQ(lines.size(), 800u);
    for (const CanvasOp& op : lines)
        EXPECT_EQ(op.y2, 384);
    EXPECT_EQ(std::tie(lines.front().x1, lines.back().x2), std::make_tuple(0, 1024));
    EXPECT_EQ(LastError, "");
}

TEST_F(Renderer, RewrittenNamesDrawTheSameCurve)
{
    // Reduces a recording to kinds and coordinates, so the comparison covers geometry and order
    // but not colours or texts.
    auto ops = [](const RecordingCanvas& c) {
        std::vector<std::tuple<int, int, int, int, int>> out;
        for (const CanvasOp& op : c.ops)
            out.emplace_back(op.kind, op.x1, op.y1, op.x2, op.y2);
        return out;
    };
    EXPECT_EQ(ops(Draw(Call{"sqrt(x)"})), ops(Draw(Call{"wur(x)"})));
    EXPECT_EQ(LastError, "Fehler:neg. Wurzel");
    EXPECT_EQ(ops(Draw(Call{"round(x)"})), ops(Draw(Call{"rou(x)"})));
}

// In derivative mode neither grid, axes, labels nor caption are drawn, so that the slope can be
// laid over an existing picture. That is why every recorded operation must have the curve's
// colour.
TEST_F(Renderer, DerivativeDrawsOnlyTheSlope)
{
    Call k{"x^2"};
    k.derivative = true;
    k.color = clRed;
    const RecordingCanvas c = Draw(k);
    EXPECT_TRUE(c.OfKind(CanvasOp::TextOut).empty());
    for (const CanvasOp& op : c.ops)
        EXPECT_EQ(op.penColor, clRed);
    // Slope 2x: at x = 1 the curve passes (576, 256).
    bool through = false;
    // The slope at x = 1 is 2, which maps to column (1 + 8) * 64 = 576 and row (6 - 2) * 64 = 256.
    // One stroke ending there is enough.
    for (const CanvasOp& op : Lines(Curve(c, clRed)))
        through = through || (op.x2 == 576 && op.y2 == 256);
    EXPECT_TRUE(through);
}

// An offset to the left and a size not divisible by the grid check that the offset is added after
// truncating or rounding: 3918/16 = 244.875 becomes 244 + 496 = 740 for the grid line and 245 +
// 496 = 741 for the label.
TEST_F(Renderer, PrinterGeometryAndCaption)
{
    Call k{"x"};
    k.left = 496;
    k.width = 3918;
    k.height = 3079;
    k.steps = 100;
    k.withText = true;
    k.texts.term = "x";
    k.color = clBlack;
    k.penWidth = 2;
    const RecordingCanvas c = Draw(k);
    std::vector<CanvasOp> vertical;
    for (const CanvasOp& op : c.OfKind(CanvasOp::LineTo))
        if (op.penStyle == TPenStyle::psDot && op.x1 == op.x2)
            vertical.push_back(op);
    ASSERT_EQ(vertical.size(), 17u);
    EXPECT_EQ(vertical[0].x1, 496);
    EXPECT_EQ(vertical[1].x1, 740);    // 244.875 truncated, plus the offset
    EXPECT_EQ(vertical[16].x1, 4414);
    for (const CanvasOp& op : c.OfKind(CanvasOp::LineTo)) {
        if (op.penStyle == TPenStyle::psDot && op.y1 == op.y2) {
            EXPECT_EQ(std::tie(op.x1, op.x2), std::make_tuple(496, 4414));
        }
    }
    // Row 1539 is 3079/2 without its fraction; rounding 1539.5 to even, as MapY does, would give
    // 1540.
    const auto xl = XLabels(c, 1539);
    ASSERT_EQ(xl.size(), 16u);
    EXPECT_EQ(std::get<0>(xl[1]), 741);   // 244.875 rounded
    EXPECT_EQ(YLabels(c, 1959 + 496).size(), 11u);
    for (const CanvasOp& op : c.OfKind(CanvasOp::LineTo)) {
        if (op.penColor == clBlack) {
            EXPECT_EQ(op.penWidth, 2);
        }
    }
    // The count follows from the entry rule: x = -6 and -5.99 are moves, and -5.98 to 6 in steps
    // of 0.01 are 1199 lines.
    EXPECT_EQ(Lines(Curve(c, clBlack)).size(), 1199u);   // 100 steps per centimetre
    // Grid silver for black; the caption last, at round(W*0.25) + L (979.5 -> 980), round(H*0.05).
    EXPECT_EQ(c.OfKind(CanvasOp::LineTo).front().penColor, clGridSilver);
    const CanvasOp& caption = c.ops.back();
    EXPECT_EQ(caption.kind, CanvasOp::TextOut);
    EXPECT_EQ(caption.text, "f(x)=x");
    EXPECT_EQ(std::tie(caption.x1, caption.y1), std::make_tuple(980 + 496, 154));
    EXPECT_EQ(caption.fontSize, 12);
    EXPECT_EQ(caption.fontColor, clBlack);
}

TEST_F(Renderer, CaptionOnlyWithTheTextFlag)
{
    Call k{"x^2"};
    k.texts.term = "x^2";
    // 16 x labels and 11 y labels; the text flag adds the caption as the 28th.
    EXPECT_EQ(Draw(k).Texts().size(), 27u);
    k.withText = true;
    k.width = 1026;   // 256.5 -> 256
    const RecordingCanvas c = Draw(k);
    EXPECT_EQ(c.Texts().size(), 28u);
    EXPECT_EQ(std::tie(c.ops.back().x1, c.ops.back().y1, c.ops.back().text),
              std::make_tuple(256, 38, std::string("f(x)=x^2")));
    // The flag and the term are still set here, yet circles and segments write no text at all.
    k.line = "Kreis 0 0 1";
    EXPECT_TRUE(Draw(k).Texts().empty());
    k.line = "Strecke 0 0 1 1";
    EXPECT_TRUE(Draw(k).Texts().empty());
}

TEST_F(Renderer, StepsPerCentimetreBelowOneDrawLikeOne)
{
    auto ops = [](const RecordingCanvas& c) {
        std::vector<std::tuple<int, int, int, int, int>> out;
        for (const CanvasOp& op : c.ops)
            out.emplace_back(op.kind, op.x1, op.y1, op.x2, op.y2);
        return out;
    };
    Call one{"x"};
    one.steps = 1;
    const auto expected = ops(Draw(one));
    // With one step per centimetre the samples are whole numbers. x = -6 and -5 are the two entry
    // moves, which leaves lines to -4 through 6.
    EXPECT_EQ(Lines(Curve(Draw(one))).size(), 11u);   // -4 ... 6
    for (int steps : {0, -5}) {
        Call k{"x"};
        k.steps = steps;
        EXPECT_EQ(ops(Draw(k)), expected) << steps;
    }
}

TEST_F(Renderer, CircleBoxesInPictureCentimetres)
{
    struct Case { const char* line; ScaleTexts scale; int x1, y1, x2, y2; };
    const Case cases[] = {
        {"Kreis 0 0 1", {}, 448, 448, 576, 320},
        {"Kreis 0 0 1", Scale("2", "2", "0", "0"), 448, 448, 576, 320},   // radius independent of scale
        {"Kreis 2 1 1/20", Scale("2", "1", "1", "0"), 637, 323, 643, 317},
        {"Kreis sqrt(4) 0 round(0,6) [5;6]", {}, 576, 448, 704, 320},      // rewritten, bracket ignored
        {"Kreisel 1 0 1", {}, 512, 448, 640, 320},
        {"Kreis 0 0 -1", {}, 576, 320, 448, 448},                            // passed as computed
        {"Kreis 0 0 10^6", {}, 512 - 64000000, 384 + 64000000, 512 + 64000000, 384 - 64000000},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        const RecordingCanvas c = Draw(Call{k.line, k.scale});
        ASSERT_EQ(c.ops.size(), 1u);
        const CanvasOp& e = c.ops[0];
        EXPECT_EQ(e.kind, CanvasOp::Ellipse);
        EXPECT_EQ(std::tie(e.x1, e.y1, e.x2, e.y2), std::tie(k.x1, k.y1, k.x2, k.y2));
        EXPECT_EQ(e.brushColor, clRed);
        EXPECT_EQ(e.brushStyle, TBrushStyle::bsSolid);
        EXPECT_EQ(e.penColor, clGridGrey);
        EXPECT_EQ(e.penWidth, 1);
    }
}

// The keyword counts only at the very start of the line. What follows it directly does not matter,
// as «Kreisel» among the circle cases shows.
TEST_F(Renderer, LeadingBlankMakesATermLine)
{
    const RecordingCanvas c = Draw(Call{" Kreis 1 2 3"});
    EXPECT_TRUE(c.OfKind(CanvasOp::Ellipse).empty());
    EXPECT_EQ(c.Texts().size(), 27u);   // grid and labels of a term line
}

TEST_F(Renderer, SegmentEnds)
{
    struct Case { const char* line; ScaleTexts scale; int x1, y1, x2, y2; };
    // Both ends go through scale and origin. In the third case (1|2) is the origin itself and
    // lands on the centre, while (3|4) becomes ((3 - 1) * 2 | (4 - 2) / 2) = (4|1), pixel (768,
    // 320). In the last case (33554423 + 8) * 64 = 2147483584 is 63 below INT_MAX.
    const Case cases[] = {
        {"Strecke 1 2 3 4", {}, 576, 256, 704, 128},
        {"Strecke sqrt(4) 0 round(2,6) 1", {}, 640, 384, 704, 320},
        {"Strecke 1 2 3 4", Scale("2", "1/2", "1", "2"), 512, 384, 768, 320},
        {"Strecke 33554423 0 0 0", {}, 2147483584, 384, 512, 384},   // still within int
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        const RecordingCanvas c = Draw(Call{k.line, k.scale});
        ASSERT_EQ(c.ops.size(), 2u);
        EXPECT_EQ(std::tie(c.ops[0].kind, c.ops[0].x1, c.ops[0].y1), std::make_tuple(CanvasOp::MoveTo, k.x1, k.y1));
        EXPECT_EQ(std::tie(c.ops[1].kind, c.ops[1].x2, c.ops[1].y2), std::make_tuple(CanvasOp::LineTo, k.x2, k.y2));
        EXPECT_EQ(c.ops[1].penColor, clGridGrey);
        EXPECT_EQ(c.ops[1].brushStyle, TBrushStyle::bsClear);
    }
}

TEST_F(Renderer, FarCirclesAndSegmentsDoNotAppear)
{
    const char* lines[] = {
        "Kreis 10^300 0 1/20",
        "Kreis 0 -10^300 1/20",
        "Kreis 0 0 10^12",
        "Kreis 0 0 -10^12",
        "Kreis 10^4000 0 1",          // beyond a double
        "Strecke 0 0 10^300 1",
        "Strecke -10^300 0 0 0",
        "Strecke 33554424 0 0 0",     // one unit past the int range
        "Strecke 0 0 0 -10^20",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        RecordingCanvas c;
        // Puts the pen at a known place and then removes the record of it. If one end of a segment
        // is out of range, even the move to the other end must not happen, so the pen has to stay
        // at (7, 9).
        c.MoveTo(7, 9);
        c.ops.clear();
        Draw(c, Call{line});
        EXPECT_TRUE(c.ops.empty());
        EXPECT_EQ(std::make_tuple(c.PenX(), c.PenY()), std::make_tuple(7, 9));
    }
}

TEST_F(Renderer, StateLeftOnTheCanvas)
{
    // These start values differ from the ones the cases below expect DrawGraph to set, so it is
    // visible afterwards which properties were changed and which were left alone.
    auto prepared = [] {
        RecordingCanvas c;
        c.SetPenStyle(TPenStyle::psDash);
        c.SetPenWidth(5);
        c.SetPenColor(clBlack);
        c.SetBrushColor(RGB(0, 0, 255));
        c.SetFontSize(20);
        c.SetFontColor(clBlack);
        return c;
    };
    {
        SCOPED_TRACE("term line");
        RecordingCanvas c = prepared();
        Call k{"x"};
        k.color = clLightBlue;
        k.penStyle = TPenStyle::psDashDot;
        k.penWidth = 2;
        Draw(c, k);
        EXPECT_EQ(c.PenColor(), clLightBlue);
        EXPECT_EQ(c.PenWidth(), 2);
        EXPECT_EQ(c.PenStyle(), TPenStyle::psDashDot);
        EXPECT_EQ(c.BrushStyle(), TBrushStyle::bsClear);
        EXPECT_EQ(c.FontColor(), clLightBlue);
        // Size 12 remains after a term line or a derivative even when no caption is written;
        // labels are written at size 8 before that.
        EXPECT_EQ(c.FontSize(), 12);
        // Labels are written in the curve's colour at size 8, the grid in silver.
        EXPECT_EQ(c.OfKind(CanvasOp::TextOut).front().fontColor, clLightBlue);
        EXPECT_EQ(c.OfKind(CanvasOp::TextOut).front().fontSize, 8);
        EXPECT_EQ(c.OfKind(CanvasOp::LineTo).front().penColor, clGridSilver);
    }
    {
        SCOPED_TRACE("derivative");
        RecordingCanvas c = prepared();
        Call k{"x"};
        k.derivative = true;
        k.color = clRed;
        Draw(c, k);
        EXPECT_EQ(c.PenColor(), clRed);
        EXPECT_EQ(c.FontSize(), 12);
        EXPECT_EQ(c.BrushStyle(), TBrushStyle::bsClear);
    }
    {
        SCOPED_TRACE("circle");
        RecordingCanvas c = prepared();
        Call k{"Kreis 1 1 1"};
        k.color = clRed;     // a derivative's colour: the rim is silver
        k.derivative = true;
        Draw(c, k);
        EXPECT_EQ(c.PenColor(), clGridSilver);
        EXPECT_EQ(c.PenWidth(), 1);
        EXPECT_EQ(c.PenStyle(), TPenStyle::psDash);   // untouched
        EXPECT_EQ(c.BrushColor(), clRed);
        EXPECT_EQ(c.BrushStyle(), TBrushStyle::bsSolid);
        // The font colour changes although a circle writes no text, while the font size stays at
        // the prepared 20.
        EXPECT_EQ(c.FontColor(), clRed);
        EXPECT_EQ(c.FontSize(), 20);
        ASSERT_EQ(c.ops.size(), 1u);
        EXPECT_EQ(c.ops[0].penColor, clGridSilver);
    }
    {
        SCOPED_TRACE("circle out of range");
        RecordingCanvas c = prepared();
        Draw(c, Call{"Kreis 10^300 0 1"});
        EXPECT_TRUE(c.ops.empty());
        // The brush is set even though the circle is not drawn; only the drawing itself depends on
        // the range.
        EXPECT_EQ(c.BrushColor(), clRed);
        EXPECT_EQ(c.BrushStyle(), TBrushStyle::bsSolid);
    }
    {
        SCOPED_TRACE("segment");
        RecordingCanvas c = prepared();
        Draw(c, Call{"Strecke 0 0 1 1"});
        EXPECT_EQ(c.PenColor(), clGridGrey);
        EXPECT_EQ(c.PenWidth(), 1);
        EXPECT_EQ(c.PenStyle(), TPenStyle::psDash);   // the segment is drawn with the style in force
        EXPECT_EQ(c.ops.back().penStyle, TPenStyle::psDash);
        EXPECT_EQ(c.BrushStyle(), TBrushStyle::bsClear);
        EXPECT_EQ(c.FontColor(), clWhite);
        EXPECT_EQ(c.FontSize(), 20);
    }
}

// Draws the same line as an empty input. The difference is LastError, which is filled here and
// stays empty there.
TEST_F(Renderer, UnreadableTermRunsAlongZero)
{
    const auto lines = Lines(Curve(Draw(Call{"abc"})));
    ASSERT_EQ(lines.size(), 800u);
    for (const CanvasOp& op : lines)
        EXPECT_EQ(op.y2, 384);
    EXPECT_FALSE(LastError.empty());
}

} // namespace
