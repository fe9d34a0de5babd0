// Zoom and pan steps as texts, against values worked out by hand for an 800 x 600 picture
// (one picture centimetre is 50 pixels both ways, one pixel 0,02 cm).
#include "evaluation/mathVell.h"
#include "rendering/ZoomPan.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

constexpr int W = 800, H = 600;

ScaleTexts Texts(std::string lex, std::string ley, std::string x0, std::string y0)
{
    ScaleTexts t;
    t.LEx = std::move(lex);
    t.LEy = std::move(ley);
    t.x0 = std::move(x0);
    t.y0 = std::move(y0);
    return t;
}

void ExpectTexts(const std::optional<ScaleTexts>& got, const ScaleTexts& want)
{
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->LEx, want.LEx);
    EXPECT_EQ(got->LEy, want.LEy);
    EXPECT_EQ(got->x0, want.x0);
    EXPECT_EQ(got->y0, want.y0);
}

class ZoomPan : public ::testing::Test {
protected:
    void SetUp() override { SetDecimalMark(','); }
    void TearDown() override { SetDecimalMark(','); }
};

TEST_F(ZoomPan, DecimalsThatResolveAStep)
{
    const std::pair<long double, int> cases[] = {
        {2.5L, 0}, {1, 0}, {0.5L, 1}, {0.1L, 1}, {0.099L, 2}, {0.02L, 2}, {0.001L, 3}, {0.0004096L, 4}};
    for (auto [resolution, decimals] : cases)
        EXPECT_EQ(DecimalsFor(resolution), decimals) << double(resolution);
}

TEST_F(ZoomPan, WheelStepsWorkedOutByHand)
{
    struct Case {
        const char* what;
        ScaleTexts before;
        long double fx, fy;
        double px, py;
        ScaleTexts after;
    };
    const Case cases[] = {
        // At the centre only the lengths change.
        {"up at the centre", Texts("1", "1", "0", "0"), 1.25L, 1.25L, 400, 300, Texts("1,25", "1,25", "0", "0")},
        // (600|100) is 4 cm right of and above the centre: the value 4 stays there,
        // x0 = 4 - 4/1,25 = 0,8.
        {"up off the centre", Texts("1", "1", "0", "0"), 1.25L, 1.25L, 600, 100, Texts("1,25", "1,25", "0,8", "0,8")},
        // 4 - 4/0,8 = -1.
        {"down off the centre", Texts("1", "1", "0", "0"), 0.8L, 0.8L, 600, 100, Texts("0,8", "0,8", "-1", "-1")},
        // 0,4096/1,25 = 0,32768; one pixel of the length is 0,32768/800 = 0,0004 -> 4 decimals.
        // Shift: LEy and y0 keep their texts byte for byte.
        {"Shift, down", Texts("0,4096", "1/2", "0", "1/2"), 0.8L, 1, 400, 300, Texts("0,3277", "1/2", "0", "1/2")},
        // Ctrl: LEx and x0 keep their texts.
        {"Ctrl, up", Texts("1/90", "1", "7", "0"), 1, 1.25L, 600, 100, Texts("1/90", "1,25", "7", "0,8")},
        // A length of 0 draws as 1 with the centre 0, whatever x0 says.
        {"length 0", Texts("0", "1", "7", "0"), 1.25L, 1, 600, 300, Texts("1,25", "1", "0,8", "0")},
        // 301 pixels right of the centre is 6,02 cm, the value 6,02/3; x0 = 6,02·(1/3 - 1/3,75)
        // = 0,40133..., one pixel is 16/(800·3,75) = 0,0053 -> 3 decimals.
        {"rounded centre", Texts("3", "1", "0", "0"), 1.25L, 1, 701, 300, Texts("3,75", "1", "0,401", "0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectTexts(ZoomedTexts(c.before, c.fx, c.fy, c.px, c.py, W, H), c.after);
    }
}

TEST_F(ZoomPan, PanStepsWorkedOutByHand)
{
    // One pixel is 0,02 units at LEx = 1 and 0,01 at LEx = 2; the picture moving right brings
    // smaller values to the centre.
    ExpectTexts(PannedTexts(Texts("1", "1", "0", "0"), 50, 50, W, H), Texts("1", "1", "-1", "1"));
    ExpectTexts(PannedTexts(Texts("2", "1", "0", "1/2"), 33, 0, W, H), Texts("2", "1", "-0,33", "1/2"));
    // 1/3 + 0,02 = 0,3533... to the two decimals a pixel resolves.
    ExpectTexts(PannedTexts(Texts("1", "1", "1/3", "0"), -1, 0, W, H), Texts("1", "1", "0,35", "0"));
}

TEST_F(ZoomPan, TextsUseTheDecimalMarkOfTheNumberTexts)
{
    SetDecimalMark('.');
    ExpectTexts(PannedTexts(Texts("2", "1", "0", "0"), 33, 0, W, H), Texts("2", "1", "-0.33", "0"));
    ExpectTexts(ZoomedTexts(Texts("1", "1", "0", "0"), 1.25L, 1.25L, 600, 100, W, H),
                Texts("1.25", "1.25", "0.8", "0.8"));
}

TEST_F(ZoomPan, NoStepBeyondWhatThePictureResolves)
{
    EXPECT_FALSE(ZoomedTexts(Texts("1000000000000", "1", "0", "0"), 1.25L, 1, 400, 300, W, H));
    EXPECT_FALSE(ZoomedTexts(Texts("0,000000000001", "1", "0", "0"), 0.8L, 1, 400, 300, W, H));
    EXPECT_FALSE(ZoomedTexts(Texts("1", "1", "0", "0"), 1.25L, 1, 400, 300, 0, H));
}

// Many steps in a row at odd pixels of a 1366 x 768 picture: after each, the value that was under
// the mouse lies within one pixel of it, and every pixel of the picture (its edges checked) is
// within one pixel of where the exact new scale would put it.
TEST_F(ZoomPan, ThePointUnderTheMouseStaysWithinAPixel)
{
    const int w = 1366, h = 768;
    std::mt19937 random(18);
    std::uniform_real_distribution<double> col(0, w), row(0, h);
    ScaleTexts texts = Texts("1", "1/3", "0,5", "-2");
    for (int step = 0; step < 300; ++step) {
        const double px = col(random), py = row(random);
        const int kind = step % 6;
        if (kind == 5) {
            const double dx = col(random) - w / 2.0, dy = row(random) - h / 2.0;
            const PictureScale s = ReadScale(texts);
            const long double x = s.XAt(PositionAtPixelX(px, w)), y = s.YAt(PositionAtPixelY(py, h));
            const auto next = PannedTexts(texts, dx, dy, w, h);
            ASSERT_TRUE(next);
            const PictureScale n = ReadScale(*next);
            EXPECT_LE(std::fabs(double(MapX(w, n.PositionOfX(x)) - (px + dx))), 1.0) << step;
            EXPECT_LE(std::fabs(double(MapY(h, n.PositionOfY(y)) - (py + dy))), 1.0) << step;
            texts = *next;
            continue;
        }
        const long double f = step % 7 < 4 ? 1.25L : 0.8L;
        const long double fx = kind == 3 ? 1 : f, fy = kind == 4 ? 1 : f;
        const PictureScale s = ReadScale(texts);
        const long double x = s.XAt(PositionAtPixelX(px, w)), y = s.YAt(PositionAtPixelY(py, h));
        const auto next = ZoomedTexts(texts, fx, fy, px, py, w, h);
        ASSERT_TRUE(next) << step;
        const PictureScale n = ReadScale(*next);
        EXPECT_LE(std::fabs(double(MapX(w, n.PositionOfX(x)) - px)), 1.0) << step;
        EXPECT_LE(std::fabs(double(MapY(h, n.PositionOfY(y)) - py)), 1.0) << step;
        // The exact scale: lengths times the factor, the point under the mouse pinned.
        const long double lex = s.lex * fx, ley = s.ley * fy;
        const long double x0 = x - PositionAtPixelX(px, w) / lex, y0 = y - PositionAtPixelY(py, h) / ley;
        for (long double t : {-8.0L, 8.0L}) {
            const long double value = x0 + t / lex;
            EXPECT_LE(std::fabs(double(MapX(w, n.PositionOfX(value)) - MapX(w, t))), 1.0) << step;
        }
        for (long double v : {-6.0L, 6.0L}) {
            const long double value = y0 + v / ley;
            EXPECT_LE(std::fabs(double(MapY(h, n.PositionOfY(value)) - MapY(h, v))), 1.0) << step;
        }
        texts = *next;
    }
}

} // namespace
