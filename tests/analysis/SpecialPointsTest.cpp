// Special points of a curve, checked against values worked out by hand.
#include "analysis/SpecialPoints.h"
#include "rendering/PictureScale.h"

#include "evaluation/NumberText.h"
#include "evaluation/mathVell.h"

#include <algorithm>
#include <functional>

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

namespace {
class CommaMark : public ::testing::Environment {
public:
    void SetUp() override { SetDecimalMark(','); }
};
[[maybe_unused]] auto* const commaMark = ::testing::AddGlobalTestEnvironment(new CommaMark);

constexpr long double kPi = 3.141592653589793238462643383279502884L;
const long double kSqrt3 = sqrtl(3.0L);

using K = PointKind;
struct Expected {
    K kind;
    long double x, y;
};

std::string Describe(const std::vector<SpecialPoint>& points)
{
    std::ostringstream out;
    for (const SpecialPoint& p : points)
        out << PointText(p) << " ";
    return out.str();
}

struct Case {
    const char* term;
    long double from, to;
    std::vector<Expected> points;
};

// Zeros at k·pi, and the given kind at each of them.
std::vector<Expected> AtMultiplesOfPi(int first, int last, K also)
{
    std::vector<Expected> e;
    for (int k = first; k <= last; ++k) {
        e.push_back({K::Zero, k * kPi, 0});
        e.push_back({also, k * kPi, 0});
    }
    return e;
}

std::vector<Case> Cases()
{
    std::vector<Case> cases = {
        {"1/3*x^3-3*x", -8, 8,
         {{K::YIntercept, 0, 0},
          {K::Zero, -3, 0},
          {K::Maximum, -kSqrt3, 2 * kSqrt3},
          {K::Zero, 0, 0},
          {K::Inflection, 0, 0},
          {K::Minimum, kSqrt3, -2 * kSqrt3},
          {K::Zero, 3, 0}}},
        {"x^2", -8, 8, {{K::YIntercept, 0, 0}, {K::Zero, 0, 0}, {K::Minimum, 0, 0}}},
        {"x^3", -8, 8, {{K::YIntercept, 0, 0}, {K::Zero, 0, 0}, {K::Saddle, 0, 0}}},
        // Poles at -1 and 1 fall on samples here; in the second range they lie between samples.
        {"x/(x+1)/(x-1)", -8, 8, {{K::YIntercept, 0, 0}, {K::Zero, 0, 0}, {K::Inflection, 0, 0}}},
        {"x/(x+1)/(x-1)", -7.9937L, 8.0113L,
         {{K::YIntercept, 0, 0}, {K::Zero, 0, 0}, {K::Inflection, 0, 0}}},
        {"int(x)-0,5", -8, 8, {{K::YIntercept, 0, -0.5L}}},
        {"ln(x)", -8, 8, {{K::Zero, 1, 0}}},
        // Touches the axis at 1 without crossing it: a low point that is also a zero.
        {"(x-1)^2*(x+2)", -8, 8,
         {{K::YIntercept, 0, 2},
          {K::Zero, -2, 0},
          {K::Maximum, -1, 4},
          {K::Inflection, 0, 2},
          {K::Zero, 1, 0},
          {K::Minimum, 1, 0}}},
        // A saddle away from the axis.
        {"(x-2)^3+1", -8, 8,
         {{K::YIntercept, 0, -7}, {K::Zero, 1, 0}, {K::Saddle, 2, 1}}},
        // A term line restricted to an interval and with the other spellings of functions.
        {"-x [-1;1]", -8, 8, {{K::YIntercept, 0, 0}, {K::Zero, 0, 0}}},
        {"sqrt(x)-1", -8, 8, {{K::YIntercept, 0, -1}, {K::Zero, 1, 0}}},
        {"Kreis 1 0 1/20", -8, 8, {}},
        // A zero at the end of the domain; the teeth of a saw touch 0 only at their jumps.
        {"wur(x)", -8, 8, {{K::YIntercept, 0, 0}, {K::Zero, 0, 0}}},
        // The saw's teeth reach 0 at their jumps, where x/2 + 1/3 is whole: x = 2k - 2/3.
        {"3*(x/2+1/3-int(x/2+1/3))", -8, 8,
         {{K::YIntercept, 0, 1}, {K::Zero, -20.0L / 3, 0}, {K::Zero, -14.0L / 3, 0},
          {K::Zero, -8.0L / 3, 0}, {K::Zero, -2.0L / 3, 0}, {K::Zero, 4.0L / 3, 0},
          {K::Zero, 10.0L / 3, 0}, {K::Zero, 16.0L / 3, 0}, {K::Zero, 22.0L / 3, 0}}},
        {"x^4-2*x^2", -8, 8,
         {{K::YIntercept, 0, 0},
          {K::Zero, -sqrtl(2.0L), 0},
          {K::Minimum, -1, -1},
          {K::Inflection, -1 / kSqrt3, -5.0L / 9},
          {K::Zero, 0, 0},
          {K::Maximum, 0, 0},
          {K::Inflection, 1 / kSqrt3, -5.0L / 9},
          {K::Minimum, 1, -1},
          {K::Zero, sqrtl(2.0L), 0}}},
    };

    Case tan{"tan(x)", -8, 8, {{K::YIntercept, 0, 0}}};
    for (const Expected& e : AtMultiplesOfPi(-2, 2, K::Inflection))
        tan.points.push_back(e);
    cases.push_back(tan);

    // In degrees over the picture of LEx = 1/90: f'' is small, the step of its difference grows
    // with the picture. The inflections at the edges have no samples beyond them.
    Case degrees{"si_(x)", -720, 720, {{K::YIntercept, 0, 0}}};
    for (int k = -4; k <= 4; ++k) {
        degrees.points.push_back({K::Zero, 180.0L * k, 0});
        if (k > -4 && k < 4)
            degrees.points.push_back({K::Inflection, 180.0L * k, 0});
        if (k < 4)
            degrees.points.push_back({k % 2 == 0 ? K::Maximum : K::Minimum, 180.0L * k + 90,
                                      k % 2 == 0 ? 1.0L : -1.0L});
    }
    cases.push_back(degrees);

    Case sin{"sin(x)", -8, 8, {{K::YIntercept, 0, 0}}};
    for (const Expected& e : AtMultiplesOfPi(-2, 2, K::Inflection))
        sin.points.push_back(e);
    for (int k = -3; k <= 2; ++k) {
        const long double x = kPi / 2 + k * kPi;
        sin.points.push_back({k % 2 == 0 ? K::Maximum : K::Minimum, x, k % 2 == 0 ? 1.0L : -1.0L});
    }
    cases.push_back(sin);
    return cases;
}

bool Before(const Expected& a, const Expected& b)
{
    if (a.kind == K::YIntercept || b.kind == K::YIntercept)
        return a.kind == K::YIntercept && b.kind != K::YIntercept;
    if (fabsl(a.x - b.x) > 1e-6L)
        return a.x < b.x;
    return int(a.kind) < int(b.kind);
}

TEST(FindSpecialPoints, FindsEveryPointOfTheVisibleCurve)
{
    for (Case c : Cases()) {
        std::stable_sort(c.points.begin(), c.points.end(), Before);
        const SpecialPointList found = FindSpecialPointsOfLine(c.term, c.from, c.to);
        const std::string got = Describe(found.points);
        EXPECT_FALSE(found.cut) << c.term;
        ASSERT_EQ(found.points.size(), c.points.size()) << c.term << ": " << got;
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            const SpecialPoint& p = found.points[i];
            const Expected& e = c.points[i];
            EXPECT_EQ(p.kind, e.kind) << c.term << " #" << i << ": " << got;
            EXPECT_NEAR(double(p.x), double(e.x), 1e-9) << c.term << " #" << i << ": " << got;
            EXPECT_NEAR(double(p.y), double(e.y), 1e-9) << c.term << " #" << i << ": " << got;
        }
    }
}

TEST(FindSpecialPoints, TheCubicsExtremaToTheAskedAccuracy)
{
    // The same points through the plain interface, measured in extended precision.
    const std::vector<SpecialPoint> p = FindSpecialPoints("1/3*x^3-3*x", -8, 8);
    ASSERT_EQ(p.size(), 7u) << Describe(p);
    EXPECT_LT(fabsl(p[2].x + kSqrt3), 1e-9L);
    EXPECT_LT(fabsl(p[2].y - 2 * kSqrt3), 1e-9L);
    EXPECT_LT(fabsl(p[5].x - kSqrt3), 1e-9L);
    EXPECT_LT(fabsl(p[1].x + 3), 1e-9L);
    EXPECT_LT(fabsl(p[6].x - 3), 1e-9L);
}

TEST(FindSpecialPoints, PolesAndJumpsAreNoZeros)
{
    // Sign changes across a pole or a jump, with samples on both sides of it.
    for (const char* term : {"1/x", "1/(x-0,3)", "tan(x)-x/100", "int(x)-0,999999", "1/(x-0,3)^2"}) {
        for (const SpecialPoint& p : FindSpecialPoints(term, -2.0001L, 2.0003L)) {
            const long double y = TermValue(term, p.x);
            EXPECT_LT(fabsl(y), 1e3L) << term << ": " << PointText(p);
            if (p.kind == K::Zero) {
                EXPECT_LT(fabsl(y), 1e-9L) << term << ": " << PointText(p);
            }
        }
    }
    EXPECT_TRUE(FindSpecialPoints("1/x", -8, 8).empty());
    EXPECT_TRUE(FindSpecialPoints("int(x)-0,999999", 0.5L, 1.5L).empty());
}

TEST(FindSpecialPoints, ConstantsAndLinesHaveNoInflections)
{
    // Rounding noise in straight lines and cancelling terms is no change of curvature.
    struct Flat { const char* term; std::size_t count; };
    for (const Flat& f : {Flat{"5", 1}, Flat{"2*x+1", 2}, Flat{"x-1000+1000", 2},
                          Flat{"sin(x)^2+cos(x)^2", 1}}) {
        const auto p = FindSpecialPoints(f.term, -8, 8);
        EXPECT_EQ(p.size(), f.count) << f.term << ": " << Describe(p);
    }
}

TEST(FindSpecialPoints, ManyPointsAreCut)
{
    // 509 zeros, as many extrema and inflections: the list ends after 200, in order of x.
    const SpecialPointList many = FindSpecialPointList("sin(100*x)", -8, 8);
    EXPECT_TRUE(many.cut);
    ASSERT_EQ(many.points.size(), 200u);
    EXPECT_EQ(many.points[0].kind, K::YIntercept);
    // From the left edge: a low point at -2,545·pi, then a zero and an inflection at -2,54·pi.
    EXPECT_EQ(many.points[1].kind, K::Minimum);
    EXPECT_NEAR(double(many.points[1].x), double(-2.545L * kPi), 1e-9) << PointText(many.points[1]);
    EXPECT_EQ(many.points[2].kind, K::Zero);
    EXPECT_NEAR(double(many.points[2].x), double(-2.54L * kPi), 1e-9) << PointText(many.points[2]);
    // In order of x; a zero and an inflection at one place in the order of their kinds.
    for (std::size_t i = 2; i < many.points.size(); ++i) {
        EXPECT_LE(many.points[i - 1].x, many.points[i].x + 1e-9L);
        if (many.points[i].x < many.points[i - 1].x) {
            EXPECT_LT(int(many.points[i - 1].kind), int(many.points[i].kind));
        }
    }
    EXPECT_LT(many.points.back().x, -5);

}

TEST(FindSpecialPoints, InfinitelyManyPointsLeaveOutANeighbourhoodAndListEveryOtherPoint)
{
    // sin(1/x): zeros at 1/(k·pi), highs and lows at 1/((k + 1/2)·pi), k = 0, ±1, ... The list
    // leaves out a small neighbourhood of 0 and holds every zero and extremum outside it.
    const SpecialPointList found = FindSpecialPointList("sin(1/x)", -8, 8);
    ASSERT_TRUE(found.gap);
    EXPECT_FALSE(found.cut);
    EXPECT_LT(found.gapFrom, 0);
    EXPECT_GT(found.gapTo, 0);
    EXPECT_LT(found.gapTo - found.gapFrom, 0.1L);
    for (int side : {-1, 1}) {
        const long double edge = side < 0 ? -found.gapFrom : found.gapTo;
        std::vector<long double> zeros, extrema;
        for (const SpecialPoint& p : found.points) {
            if (p.x * side <= 0)
                continue;
            EXPECT_TRUE(p.x < found.gapFrom || p.x > found.gapTo) << PointText(p);
            if (p.kind == K::Zero)
                zeros.push_back(fabsl(p.x));
            if (p.kind == K::Maximum || p.kind == K::Minimum)
                extrema.push_back(fabsl(p.x));
        }
        std::sort(zeros.begin(), zeros.end(), std::greater<>());
        std::sort(extrema.begin(), extrema.end(), std::greater<>());
        // k = 1, 2, ... while 1/(k·pi) lies outside the neighbourhood.
        std::size_t k = 0;
        while (1 / ((k + 1) * kPi) > edge)
            ++k;
        ASSERT_EQ(zeros.size(), k) << side;
        for (std::size_t i = 0; i < k; ++i)
            EXPECT_LT(fabsl(zeros[i] - 1 / ((i + 1) * kPi)), 1e-15L * zeros[i]) << i;
        std::size_t m = 0;
        while (1 / ((m + 0.5L) * kPi) > edge)
            ++m;
        ASSERT_EQ(extrema.size(), m) << side;
        for (std::size_t i = 0; i < m; ++i)
            EXPECT_LT(fabsl(extrema[i] - 1 / ((i + 0.5L) * kPi)), 1e-14L * extrema[i]) << i;
    }
    const std::vector<std::string> lines = PointListLines(found);
    EXPECT_EQ(lines.back(), "Zwischen x = " + FormatPattern(found.gapFrom, "0.######") + " und x = "
                                + FormatPattern(found.gapTo, "0.######")
                                + " liegen unendlich viele Punkte; sie sind nicht aufgef\xFChrt.");
}

TEST(FindSpecialPoints, LeavesTheCallersLastError)
{
    LastError = "vorher";
    FindSpecialPoints("ln(x)", -8, 8);
    FindSpecialPointsOfLine("x [abc;2]", -8, 8);
    PictureXRange("abc", "def");
    EXPECT_EQ(LastError, "vorher");
    LastError.clear();
}

// The cases where sampling and differences went wrong, with values worked out by hand.
TEST(FindSpecialPoints, ExactWhereSamplingFailed)
{
    const long double r2 = sqrtl(2.0L);
    std::vector<Case> cases = {
        // A sixfold zero and a fourfold one: f' changes its sign exactly there.
        {"(x-1)^6", -8, 8, {{K::YIntercept, 0, 1}, {K::Zero, 1, 0}, {K::Minimum, 1, 0}}},
        // f' = (x-2)^3·(5x+2), f'' = (x-2)^2·(20x-4): H at -2/5, W at 1/5, T at 2.
        {"(x-2)^4*(x+1)", -8, 8,
         {{K::YIntercept, 0, 16}, {K::Zero, -1, 0}, {K::Maximum, -0.4L, 19.90656L},
          {K::Inflection, 0.2L, 12.59712L}, {K::Zero, 2, 0}, {K::Minimum, 2, 0}}},
        // Zeros at the edge of the domain.
        {"wur(2-x^2)", -8, 8,
         {{K::YIntercept, 0, r2}, {K::Zero, -r2, 0}, {K::Maximum, 0, r2}, {K::Zero, r2, 0}}},
        // f' = (2 - 2x²)/wur(2 - x²).
        {"x*wur(2-x^2)", -8, 8,
         {{K::YIntercept, 0, 0}, {K::Zero, -r2, 0}, {K::Minimum, -1, -1}, {K::Zero, 0, 0},
          {K::Inflection, 0, 0}, {K::Maximum, 1, 1}, {K::Zero, r2, 0}}},
        {"wur(x-1/3)", -8, 8, {{K::Zero, 1.0L / 3, 0}}},
        {"wur(4-x^2)", -3, 3,
         {{K::YIntercept, 0, 2}, {K::Zero, -2, 0}, {K::Maximum, 0, 2}, {K::Zero, 2, 0}}},
        // Close roots and the low point between them: f(1,00005) = -0,00005².
        {"(x-1)*(x-1,0001)", -8, 8,
         {{K::YIntercept, 0, 1.0001L}, {K::Zero, 1, 0}, {K::Minimum, 1.00005L, -2.5e-9L},
          {K::Zero, 1.0001L, 0}}},
        {"x^2-1/10^12", -8, 8,
         {{K::YIntercept, 0, -1e-12L}, {K::Zero, -1e-6L, 0}, {K::Minimum, 0, -1e-12L},
          {K::Zero, 1e-6L, 0}}},
        {"(x^2+1)/10^12", -8, 8, {{K::YIntercept, 0, 1e-12L}, {K::Minimum, 0, 1e-12L}}},
        // A saddle at a corner: f = -x² left of 0 and x² right of it.
        {"x*abs(x)", -8, 8, {{K::YIntercept, 0, 0}, {K::Zero, 0, 0}, {K::Saddle, 0, 0}}},
        // A corner that touches the axis.
        {"wur(abs(x))", -8, 8, {{K::YIntercept, 0, 0}, {K::Zero, 0, 0}, {K::Minimum, 0, 0}}},
        {"abs(x)-1", -8, 8,
         {{K::YIntercept, 0, -1}, {K::Zero, -1, 0}, {K::Minimum, 0, -1}, {K::Zero, 1, 0}}},
    };
    Case saw{"x-int(x)", -8, 8, {{K::YIntercept, 0, 0}}};
    for (int k = -8; k <= 8; ++k)
        saw.points.push_back({K::Zero, static_cast<long double>(k), 0});
    cases.push_back(saw);
    // Poles at the halves, one of them on a sample; zeros and inflections at the whole numbers.
    Case tan{"tan(Pi*x)", -8, 8, {{K::YIntercept, 0, 0}, {K::Zero, -8, 0}, {K::Zero, 8, 0}}};
    for (int k = -7; k <= 7; ++k) {
        tan.points.push_back({K::Zero, static_cast<long double>(k), 0});
        tan.points.push_back({K::Inflection, static_cast<long double>(k), 0});
    }
    cases.push_back(tan);

    for (Case c : cases) {
        std::stable_sort(c.points.begin(), c.points.end(), [](const Expected& a, const Expected& b) {
            if (a.kind == K::YIntercept || b.kind == K::YIntercept)
                return a.kind == K::YIntercept && b.kind != K::YIntercept;
            return a.x != b.x ? a.x < b.x : int(a.kind) < int(b.kind);
        });
        SpecialPointOptions options;
        options.samples = 1601;
        const SpecialPointList found = FindSpecialPointsOfLine(c.term, c.from, c.to, options);
        const std::string got = Describe(found.points);
        EXPECT_FALSE(found.cut || found.gap || found.zeroEverywhere) << c.term;
        ASSERT_EQ(found.points.size(), c.points.size()) << c.term << ": " << got;
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            const SpecialPoint& p = found.points[i];
            const Expected& e = c.points[i];
            EXPECT_EQ(p.kind, e.kind) << c.term << " #" << i << ": " << got;
            // 15 significant digits where the term is smooth.
            EXPECT_LE(fabsl(p.x - e.x), 1e-15L * std::max(1.0L, fabsl(e.x))) << c.term << " #" << i << ": " << got;
            EXPECT_LE(fabsl(p.y - e.y), 1e-15L * std::max(1e-3L, fabsl(e.y))) << c.term << " #" << i << ": " << got;
        }
    }
}

// Compares a list with the expected points, in order; x and y to 15 significant digits.
void ExpectPoints(const char* term, const SpecialPointList& found, std::vector<Expected> expected)
{
    const std::string got = Describe(found.points);
    ASSERT_EQ(found.points.size(), expected.size()) << term << ": " << got;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const SpecialPoint& p = found.points[i];
        const Expected& e = expected[i];
        EXPECT_EQ(p.kind, e.kind) << term << " #" << i << ": " << got;
        EXPECT_LE(fabsl(p.x - e.x), 1e-15L * std::max(1.0L, fabsl(e.x))) << term << " #" << i << ": " << got;
        EXPECT_LE(fabsl(p.y - e.y), 1e-15L * std::max(1e-3L, fabsl(e.y))) << term << " #" << i << ": " << got;
    }
}

TEST(FindSpecialPoints, ARemovableGapIsNoCrowd)
{
    // sin(x)/x has no value at 0 ("Div. durch Null"), so no y-intercept and no high point there,
    // and no infinitely many points either. Zeros at ±pi, ±2pi; extrema where tan x = x;
    // inflections where (2 - x²)·sin x = 2x·cos x (roots and values at 30 digits).
    LastError.clear();
    EXPECT_EQ(TermValue("sin(x)/x", 0), 0);
    EXPECT_EQ(LastError, "Div. durch Null");
    LastError.clear();
    const long double e1 = 4.49340945790906417531L, e2 = 7.72525183693770716420L;
    const long double w1 = 2.08157597781810061054L, w2 = 5.94036999057271249715L;
    const long double y1 = -0.217233628211221657408L, y2 = 0.128374553525899136693L;
    const long double v1 = 0.419088058201615570381L, v2 = -0.0565856874949634351341L;
    const SpecialPointList found = FindSpecialPointList("sin(x)/x", -8, 8);
    EXPECT_FALSE(found.gap || found.cut || found.zeroEverywhere);
    EXPECT_TRUE(found.zeroStretches.empty());
    ExpectPoints("sin(x)/x", found,
                 {{K::Maximum, -e2, y2}, {K::Zero, -2 * kPi, 0}, {K::Inflection, -w2, v2},
                  {K::Minimum, -e1, y1}, {K::Zero, -kPi, 0}, {K::Inflection, -w1, v1},
                  {K::Inflection, w1, v1}, {K::Zero, kPi, 0}, {K::Minimum, e1, y1},
                  {K::Inflection, w2, v2}, {K::Zero, 2 * kPi, 0}, {K::Maximum, e2, y2}});
    // Closer to the gap the boxes beside it are narrower: still nothing there and nothing left
    // out. x/sin(x) has its extrema where tan x = x too, and poles at ±pi, ±2pi: its branches
    // between the poles are negative (highs) and positive (lows).
    for (const char* term : {"sin(x)/x", "x/sin(x)", "sin(x)/x-x^2/10"})
        for (long double half : {2.0L, 0.5L}) {
            const SpecialPointList near = FindSpecialPointList(term, -half, half);
            EXPECT_FALSE(near.gap || near.cut || near.zeroEverywhere) << term << " " << double(half);
            EXPECT_TRUE(near.points.empty()) << term << " " << double(half) << ": " << Describe(near.points);
        }
    ExpectPoints("x/sin(x)", FindSpecialPointList("x/sin(x)", -8, 8),
                 {{K::Minimum, -e2, 7.78970576749272468184L},
                  {K::Maximum, -e1, -4.60333884875170035256L},
                  {K::Maximum, e1, -4.60333884875170035256L},
                  {K::Minimum, e2, 7.78970576749272468184L}});
}

TEST(FindSpecialPoints, AStretchWhereTheTermIsZeroUpToRoundingIsOneLine)
{
    // exp(-1000·(x - 1,3)²) underflows to 0 where |x - 1,3| > 3,37621 (below the smallest
    // subnormal, 2^-16445): no zeros there, mathematically none at all. H(1,3|1), inflections
    // at 1,3 ± 1/wur(2000) with y = e^(-1/2); Sy(0|e^-1690).
    const long double w = 1 / sqrtl(2000.0L), half = expl(-0.5L);
    const SpecialPointList bump = FindSpecialPointList("exp(-1000*(x-1,3)^2)", -8, 8);
    EXPECT_FALSE(bump.cut || bump.gap || bump.zeroEverywhere);
    ExpectPoints("bump", bump,
                 {{K::YIntercept, 0, 0}, {K::Inflection, 1.3L - w, half}, {K::Maximum, 1.3L, 1},
                  {K::Inflection, 1.3L + w, half}});
    // One stretch on each side: it holds every x where the value is 0, and none where the
    // value reaches 10^-4000 (|x - 1,3| < 3,03485).
    ASSERT_EQ(bump.zeroStretches.size(), 2u);
    EXPECT_EQ(bump.zeroStretches[0].first, -8);
    EXPECT_GE(bump.zeroStretches[0].second, -2.07621169127593365L);
    EXPECT_LE(bump.zeroStretches[0].second, -1.73485425877029266L);
    EXPECT_GE(bump.zeroStretches[1].first, 4.33485425877029275L);
    EXPECT_LE(bump.zeroStretches[1].first, 4.67621169127593374L);
    EXPECT_EQ(bump.zeroStretches[1].second, 8);
    const std::vector<std::string> lines = PointListLines(bump);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Sy(0|0)  Schnittpunkt mit der y-Achse");
    EXPECT_EQ(lines[4], "f(x) = 0 zwischen x = -8 und x = "
                            + FormatPattern(bump.zeroStretches[0].second, "0.######"));
    EXPECT_EQ(lines[5], "f(x) = 0 zwischen x = " + FormatPattern(bump.zeroStretches[1].first, "0.######")
                            + " und x = 8");

    // The stretches cost nothing from the points beside them: zeros at 1,3 ± wur(ln 2/1000).
    const long double z = sqrtl(logl(2.0L) / 1000);
    const SpecialPointList shifted = FindSpecialPointList("exp(-1000*(x-1,3)^2)-1/2", -8, 8);
    EXPECT_FALSE(shifted.cut || shifted.gap);
    EXPECT_TRUE(shifted.zeroStretches.empty());
    ExpectPoints("bump - 1/2", shifted,
                 {{K::YIntercept, 0, -0.5L}, {K::Zero, 1.3L - z, 0}, {K::Inflection, 1.3L - w, half - 0.5L},
                  {K::Maximum, 1.3L, 0.5L}, {K::Inflection, 1.3L + w, half - 0.5L}, {K::Zero, 1.3L + z, 0}});

    // Exactly 0 right of the corner, while the enclosures of x and abs(x) overlap there.
    const SpecialPointList half_line = FindSpecialPointList("x-abs(x)", -8, 8);
    EXPECT_FALSE(half_line.cut || half_line.gap || half_line.zeroEverywhere);
    ExpectPoints("x-abs(x)", half_line, {{K::YIntercept, 0, 0}});
    ASSERT_EQ(half_line.zeroStretches.size(), 1u);
    EXPECT_LE(fabsl(half_line.zeroStretches[0].first), 1e-15L);
    EXPECT_EQ(half_line.zeroStretches[0].second, 8);
    EXPECT_EQ(PointListLines(half_line),
              (std::vector<std::string>{"Sy(0|0)  Schnittpunkt mit der y-Achse",
                                        "f(x) = 0 zwischen x = 0 und x = 8"}));
    // Constant beside the corner is no stretch of zeros: N(1|0) only.
    const SpecialPointList step = FindSpecialPointList("x+abs(x)-2", -8, 8);
    EXPECT_FALSE(step.cut || step.gap);
    EXPECT_TRUE(step.zeroStretches.empty());
    ExpectPoints("x+abs(x)-2", step, {{K::YIntercept, 0, -2}, {K::Zero, 1, 0}});
}

TEST(FindSpecialPoints, TermsThatAreZeroEverywhereSaySoInOneLine)
{
    for (const char* term : {"sin(x)^2+cos(x)^2-1", "(x+1)^2-x^2-2*x-1", "ln(exp(x))-x", "0", "x-x"}) {
        const SpecialPointList found = FindSpecialPointList(term, -8, 8);
        EXPECT_TRUE(found.zeroEverywhere) << term << ": " << Describe(found.points);
        EXPECT_EQ(PointListLines(found), std::vector<std::string>{"f(x) = 0 im ganzen Bereich"}) << term;
    }
    // Small but not 0.
    EXPECT_FALSE(FindSpecialPointList("(x^2+1)/10^12", -8, 8).zeroEverywhere);
    EXPECT_FALSE(FindSpecialPointList("sin(x)^2+cos(x)^2-1+1/10^15", -8, 8).zeroEverywhere);
}

TEST(FindSpecialPoints, AnUnreadableTermGivesTheEvaluatorsMessage)
{
    struct U { const char* term; const char* message; };
    for (const U& u : {U{"2x", "Syntaxf. in 2x"}, U{"(x", "(x|-1 Klammern zu viel!"},
                       U{"sgn(x)+1", "Syntaxf. in sgn(x)"}}) {
        LastError = "vorher";
        const SpecialPointList found = FindSpecialPointList(u.term, -8, 8);
        EXPECT_EQ(LastError, "vorher");
        EXPECT_TRUE(found.points.empty()) << u.term;
        EXPECT_EQ(PointListLines(found), std::vector<std::string>{u.message}) << u.term;
    }
    LastError.clear();
    // A term that reads but has no points: nothing to say, the window says so itself.
    EXPECT_TRUE(PointListLines(FindSpecialPointList("1/x", -8, 8)).empty());
}

TEST(MarkLine, EveryDotLandsOnItsPointAtAnyScale)
{
    for (long double v : {1.7320508075688772935L, -1e-7L, 3.5e-12L, 123456.789L, 1e20L, -2.5e300L,
                          1e-300L, 0.000123456789L, 999999999999999.9L}) {
        const std::string text = CoordinateTerm(v);
        EXPECT_EQ(text.find(' '), std::string::npos) << text;
        LastError.clear();
        const double back = double(TermNumber(text));
        EXPECT_EQ(LastError, "") << text;
        EXPECT_LE(std::fabs(back - double(v)), std::fabs(double(v)) * 4e-16) << text;
    }
    EXPECT_EQ(CoordinateTerm(0), "0");
    EXPECT_EQ(CoordinateTerm(-1.5L), "-1,5");
    EXPECT_EQ(CoordinateTerm(2e-7L), "2*10^(-7)");
    EXPECT_EQ(MarkLine({K::Maximum, -0.5L, 3e-5L}), "Kreis -0,5  0,00003 1/20");
}

TEST(PictureXRange, IsTheRangeTheRendererDraws)
{
    struct R { const char* lex; const char* x0; long double from, to; };
    for (const R& r : {R{"1", "0", -8, 8}, R{"2", "0", -4, 4}, R{"1/2", "0", -16, 16},
                       R{"1", "7", -1, 15}, R{"1/90", "0", -720, 720}, R{"-1", "0", -8, 8},
                       R{"0", "5", -8, 8}, R{"abc", "1", -8, 8}, R{"1", "  ", -8, 8}}) {
        const XRange x = PictureXRange(r.lex, r.x0);
        EXPECT_NEAR(double(x.from), double(r.from), 1e-12) << r.lex << " " << r.x0;
        EXPECT_NEAR(double(x.to), double(r.to), 1e-12) << r.lex << " " << r.x0;
    }
}

TEST(PointText, WritesThePupilsNotation)
{
    struct T { SpecialPoint p; const char* text; const char* line; };
    const T cases[] = {
        {{K::Zero, 3, 0}, "N(3|0)", "N(3|0)  Nullstelle"},
        {{K::Maximum, -kSqrt3, 2 * kSqrt3}, "H(-1,732051|3,464102)", "H(-1,732051|3,464102)  Hochpunkt"},
        {{K::Minimum, kSqrt3, -2 * kSqrt3}, "T(1,732051|-3,464102)", "T(1,732051|-3,464102)  Tiefpunkt"},
        {{K::Inflection, -1e-13L, 0}, "W(0|0)", "W(0|0)  Wendepunkt"},
        {{K::Saddle, 2, 1}, "S(2|1)", "S(2|1)  Sattelpunkt"},
        {{K::YIntercept, 0, -0.5L}, "Sy(0|-0,5)", "Sy(0|-0,5)  Schnittpunkt mit der y-Achse"},
        {{K::Zero, 1234.5678905L, 0}, "N(1234,567891|0)", "N(1234,567891|0)  Nullstelle"},
    };
    for (const T& c : cases) {
        EXPECT_EQ(PointText(c.p), c.text);
        EXPECT_EQ(PointLine(c.p), c.line);
    }
    SetDecimalMark('.');
    EXPECT_EQ(PointText({K::Maximum, -kSqrt3, 2 * kSqrt3}), "H(-1.732051|3.464102)");
    SetDecimalMark(',');
}
} // namespace
