// The shading of an area: one polygon a part, in the tint of its sign, at the scale of the texts.
#include "analysis/AreaShading.h"

#include "evaluation/mathVell.h"
#include "tests/support/RecordingCanvas.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// 800 x 600 pixels: 50 pixels a unit at LEx = LEy = 1, the origin at (400|300).
OverlayFrame Frame(const std::string& term, const std::string& lex = "1")
{
    OverlayFrame frame;
    frame.surface = Surface::Clipboard;
    frame.area = {0, 800, 600};
    frame.texts.term = term;
    frame.texts.LEx = lex;
    return frame;
}

struct Box {
    int left, right, top, bottom;
};
Box Bounds(const CanvasOp& op)
{
    Box b{op.points[0].x, op.points[0].x, op.points[0].y, op.points[0].y};
    for (const TPoint& p : op.points) {
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
        b.top = std::min(b.top, p.y);
        b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

TEST(AreaShading, OnePolygonAPartBetweenCurveAndAxis)
{
    // x^2 - 1 from -2 to 2: above the axis, below it from -1 to 1, above again.
    const AreaShade shade{"x^2-1", "x^2-1", "", {{-2, -1, 4.0L / 3}, {-1, 1, -4.0L / 3}, {1, 2, 4.0L / 3}}};
    RecordingCanvas canvas;
    LastError = "vorher";
    PaintAreaShade(canvas, Frame("x^2-1"), shade);
    EXPECT_EQ(LastError, "vorher");
    const std::vector<CanvasOp> polygons = canvas.OfKind(CanvasOp::Polygon);
    ASSERT_EQ(polygons.size(), 3u);
    EXPECT_EQ(polygons[0].brushColor, ShadeColor(Surface::Clipboard, true));
    EXPECT_EQ(polygons[1].brushColor, ShadeColor(Surface::Clipboard, false));
    EXPECT_EQ(polygons[2].brushColor, ShadeColor(Surface::Clipboard, true));
    EXPECT_NE(ShadeColor(Surface::Screen, true), ShadeColor(Surface::Screen, false));
    for (const CanvasOp& p : polygons)
        EXPECT_EQ(p.penStyle, TPenStyle::psClear);
    // -1 ... 1 lies on columns 350 ... 450; the curve's lowest point (0|-1) on row 350, the axis on 300.
    const Box middle = Bounds(polygons[1]);
    EXPECT_EQ(middle.left, 350);
    EXPECT_EQ(middle.right, 450);
    EXPECT_EQ(middle.top, 300);
    EXPECT_EQ(middle.bottom, 350);
    // 1 ... 2 between the axis and (2|3) on row 150.
    const Box right = Bounds(polygons[2]);
    EXPECT_EQ(right.left, 450);
    EXPECT_EQ(right.right, 500);
    EXPECT_EQ(right.top, 150);
    EXPECT_EQ(right.bottom, 300);

    // At LEx = 2 the same part spans 300 ... 500.
    RecordingCanvas zoomed;
    PaintAreaShade(zoomed, Frame("x^2-1", "2"), shade);
    ASSERT_EQ(zoomed.OfKind(CanvasOp::Polygon).size(), 3u);
    const Box wide = Bounds(zoomed.OfKind(CanvasOp::Polygon)[1]);
    EXPECT_EQ(wide.left, 300);
    EXPECT_EQ(wide.right, 500);

    // Another curve drawn: no shading of this one.
    RecordingCanvas other;
    PaintAreaShade(other, Frame("x"), shade);
    EXPECT_TRUE(other.ops.empty());
}

TEST(AreaShading, BetweenTwoCurvesAndHeldNearThePicture)
{
    // x^2 and x from 0 to 1: between (x|x) above and (x|x^2) below.
    const AreaShade between{"x^2", "x^2", "x", {{0, 1, -1.0L / 6}}};
    RecordingCanvas canvas;
    PaintAreaShade(canvas, Frame("x^2"), between);
    ASSERT_EQ(canvas.OfKind(CanvasOp::Polygon).size(), 1u);
    const Box b = Bounds(canvas.OfKind(CanvasOp::Polygon)[0]);
    EXPECT_EQ(b.left, 400);
    EXPECT_EQ(b.right, 450);
    EXPECT_EQ(b.top, 250);
    EXPECT_EQ(b.bottom, 300);
    // Values far beyond the picture stay just outside it (6,5 cm: rows -25 and 625), and a part
    // beyond the picture's x-range is cut at its edge (8 units: column 800).
    const AreaShade steep{"1/wur(x)", "1/wur(x)", "", {{0, 20, 8.94L}}};
    RecordingCanvas far;
    PaintAreaShade(far, Frame("1/wur(x)"), steep);
    ASSERT_EQ(far.OfKind(CanvasOp::Polygon).size(), 1u);
    const Box f = Bounds(far.OfKind(CanvasOp::Polygon)[0]);
    EXPECT_EQ(f.top, -25);
    EXPECT_EQ(f.bottom, 300);
    EXPECT_EQ(f.right, 800);
}

} // namespace
