// The point under the mouse: the inverse of MapX / MapY and its German text.
#include "rendering/PointText.h"

#include "evaluation/mathVell.h"

#include <gtest/gtest.h>

namespace {

ScaleTexts Scale(const char* lex, const char* ley, const char* x0, const char* y0)
{
    ScaleTexts t;
    t.LEx = lex;
    t.LEy = ley;
    t.x0 = x0;
    t.y0 = y0;
    return t;
}

TEST(PointText, PixelsReadBackInThePicturesCoordinates)
{
    SetDecimalMark(',');
    struct Case { int w, h; double px, py; ScaleTexts scale; const char* text; };
    const Case cases[] = {
        // One centimetre is 64 pixels on 1024 x 768; the centre is (512, 384).
        {1024, 768, 576, 320, Scale("1", "1", "0", "0"), "P(1 | 1)"},
        {1024, 768, 512, 384, Scale("1", "1", "0", "0"), "P(0 | 0)"},
        {1024, 768, 592, 416, Scale("1", "1", "0", "0"), "P(1,25 | -0,5)"},
        // LEx = 2, M(7|6): x = 7 + 1,375 / 2 = 7,6875, 3 decimals for 1/128 unit per pixel;
        // y = 6 - 0,25 = 5,75.
        {1024, 768, 600, 400, Scale("2", "1", "7", "6"), "P(7,688 | 5,75)"},
        // 90 units per centimetre: a pixel is 1,4 units, no decimals.
        {1024, 768, 576, 320, Scale("1/90", "1/90", "0", "0"), "P(90 | 90)"},
        // 1/64000 unit per pixel needs 5 decimals.
        {1024, 768, 577, 384, Scale("1000", "1000", "0", "0"), "P(0,00102 | 0)"},
        // Never more than 6 decimals; a tiny negative value is written without its sign.
        {1024, 768, 447, 384, Scale("1000000000", "1", "0", "0"), "P(0 | 0)"},
        // A length of 0 counts as 1, and the centre coordinate then has no effect.
        {1024, 768, 576, 320, Scale("0", "1", "5", "0"), "P(1 | 1)"},
        {1024, 768, 576, 320, Scale("-1", "1", "0", "0"), "P(-1 | 1)"},
        // 1280 x 1024: 80 pixels across, 85,3 up per centimetre.
        {1280, 1024, 592, 512, Scale("1", "1", "0", "0"), "P(-0,6 | 0)"},
        // A field that cannot be read keeps its default, as in the drawing.
        {1024, 768, 576, 320, Scale("abc", "1", "0", "0"), "P(1 | 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PointText(c.px, c.py, c.w, c.h, ReadScale(c.scale)), c.text);
    }
}

TEST(PointText, UsesTheDecimalMarkOfTheNumberTexts)
{
    SetDecimalMark('.');
    EXPECT_EQ(PointText(592, 416, 1024, 768, ReadScale(Scale("1", "1", "0", "0"))), "P(1.25 | -0.5)");
    SetDecimalMark(',');
}

} // namespace
