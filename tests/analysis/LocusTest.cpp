// The locus of a family's special points, against the points and equations worked out by hand.
#include "analysis/Locus.h"

#include "analysis/Family.h"
#include "evaluation/mathVell.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
class CommaMark : public ::testing::Environment {
public:
    void SetUp() override { SetDecimalMark(','); }
};
[[maybe_unused]] auto* const commaMark = ::testing::AddGlobalTestEnvironment(new CommaMark);

std::function<std::string(long double)> Family(const std::string& line)
{
    return [line](long double t) { return FamilyMember(line, 't', t); };
}

std::size_t Count(const LocusTrace& trace)
{
    std::size_t n = 0;
    for (const auto& b : trace.branches)
        n += b.size();
    return n;
}

// Every traced point lies where the hand-worked point for its parameter value lies.
void ExpectPoints(const LocusTrace& trace, const std::function<long double(long double)>& x,
                  const std::function<long double(long double)>& y)
{
    for (const auto& branch : trace.branches)
        for (const LocusPoint& p : branch) {
            EXPECT_NEAR(double(p.x), double(x(p.t)), 1e-12) << "t=" << double(p.t);
            EXPECT_NEAR(double(p.y), double(y(p.t)), 1e-12) << "t=" << double(p.t);
        }
}

const LocusArea kArea{-5, 5, -20, 20};

TEST(TraceLocus, LowPointsOfAParabolaTraceMinusXSquared)
{
    // f_t(x) = x^2 - 2tx: f'(x) = 2x - 2t = 0 at x = t, f(t) = -t^2; the points (t | -t^2)
    // lie on y = -x^2.
    const LocusTrace trace = TraceLocus(Family("x^2-2*t*x"), -3, 3, LocusKind::Minima, kArea);
    ASSERT_EQ(trace.branches.size(), 1u);
    EXPECT_EQ(trace.branches[0].size(), 200u);
    EXPECT_EQ(trace.branches[0].front().t, -3.0L);
    EXPECT_EQ(trace.branches[0].back().t, 3.0L);
    ExpectPoints(trace, [](long double t) { return t; }, [](long double t) { return -t * t; });
    EXPECT_EQ(trace.equation, "y = -x^2");
    EXPECT_EQ(LocusSentence(LocusKind::Minima, trace.equation), "Ortskurve der Tiefpunkte: y = -x^2");
    EXPECT_TRUE(trace.message.empty());
    // A parabola has no high point.
    EXPECT_TRUE(TraceLocus(Family("x^2-2*t*x"), -3, 3, LocusKind::Maxima, kArea).branches.empty());
}

TEST(TraceLocus, HighAndLowPointsOfACubicBothTraceMinusTwoXCubed)
{
    // f_t(x) = x^3 - 3t^2 x: f'(x) = 3x^2 - 3t^2 = 0 at x = -|t| and x = |t|; f''(x) = 6x.
    // High point at x = -|t|: -|t|^3 + 3t^2|t| = 2|t|^3, and -2(-|t|)^3 = 2|t|^3.
    // Low point at x = |t|: |t|^3 - 3t^2|t| = -2|t|^3, and -2|t|^3 = -2|t|^3.
    // The 200 values from -2 to 2 miss t = 0, where x^3 has a saddle point instead.
    const auto family = Family("x^3-3*t^2*x");
    const LocusTrace high = TraceLocus(family, -2, 2, LocusKind::Maxima, kArea);
    EXPECT_EQ(Count(high), 200u);
    ExpectPoints(high, [](long double t) { return -fabsl(t); },
                 [](long double t) { return 2 * fabsl(t) * t * t; });
    EXPECT_EQ(high.equation, "y = -2*x^3");
    EXPECT_EQ(LocusSentence(LocusKind::Maxima, high.equation), "Ortskurve der Hochpunkte: y = -2*x^3");

    const LocusTrace low = TraceLocus(family, -2, 2, LocusKind::Minima, kArea);
    EXPECT_EQ(Count(low), 200u);
    ExpectPoints(low, [](long double t) { return fabsl(t); },
                 [](long double t) { return -2 * fabsl(t) * t * t; });
    EXPECT_EQ(low.equation, "y = -2*x^3");

    // Every member's inflection point is (0 | 0): one point, no curve and no equation.
    const LocusTrace turn = TraceLocus(family, -2, 2, LocusKind::Inflections, kArea);
    EXPECT_EQ(Count(turn), 200u);
    ExpectPoints(turn, [](long double) { return 0; }, [](long double) { return 0; });
    EXPECT_EQ(turn.equation, std::nullopt);
    EXPECT_EQ(LocusSentence(LocusKind::Inflections, turn.equation), "Ortskurve der Wendepunkte");
}

TEST(TraceLocus, InflectionPointsAndZeros)
{
    // f_t(x) = x^3 - 3t x^2: f''(x) = 6x - 6t = 0 at x = t, f(t) = t^3 - 3t^3 = -2t^3.
    const LocusTrace turn =
        TraceLocus(Family("x^3-3*t*x^2"), -1.5L, 1.5L, LocusKind::Inflections, kArea);
    EXPECT_EQ(Count(turn), 200u);
    ExpectPoints(turn, [](long double t) { return t; }, [](long double t) { return -2 * t * t * t; });
    EXPECT_EQ(turn.equation, "y = -2*x^3");

    // f_t(x) = x^2 - t has the zeros -wur(t) and wur(t) for t from 1 to 4: two branches on the
    // x axis.
    const LocusTrace zeros = TraceLocus(Family("x^2-t"), 1, 4, LocusKind::Zeros, kArea);
    ASSERT_EQ(zeros.branches.size(), 2u);
    for (const LocusPoint& p : zeros.branches[0])
        EXPECT_NEAR(double(p.x), -std::sqrt(double(p.t)), 1e-12);
    for (const LocusPoint& p : zeros.branches[1])
        EXPECT_NEAR(double(p.x), std::sqrt(double(p.t)), 1e-12);
    EXPECT_EQ(LocusSentence(LocusKind::Zeros, zeros.equation), "Ortskurve der Nullstellen: y = 0");
}

TEST(TraceLocus, HighPointsOnAVerticalLine)
{
    // f_t(x) = t - t(x - 1/2)^2 with t > 0 has its high point at (1/2 | t).
    const LocusTrace high = TraceLocus(Family("t-t*(x-1/2)^2"), 1, 3, LocusKind::Maxima, kArea);
    EXPECT_EQ(Count(high), 200u);
    ExpectPoints(high, [](long double) { return 0.5L; }, [](long double t) { return t; });
    EXPECT_EQ(high.equation, "x = 1/2");
}

TEST(TraceLocus, NoPolynomialFitsAnExponentialLocus)
{
    // f_t(x) = x^2 - 2tx + e^t: low point at x = t, y = e^t - t^2; the locus y = e^x - x^2 is
    // no polynomial, and over [-2; 2] the next Taylor term x^5/120 alone is far above 1e-9.
    const LocusTrace trace =
        TraceLocus(Family("x^2-2*t*x+exp(t)"), -2, 2, LocusKind::Minima, kArea);
    EXPECT_EQ(Count(trace), 200u);
    ExpectPoints(trace, [](long double t) { return t; },
                 [](long double t) { return expl(t) - t * t; });
    EXPECT_EQ(trace.equation, std::nullopt);
    EXPECT_EQ(LocusSentence(LocusKind::Minima, trace.equation), "Ortskurve der Tiefpunkte");
}

TEST(TraceLocus, BranchesEndWhereThePointsComeOrGoOrJump)
{
    // f_t(x) = x^3 - tx has a high point only for t > 0: at x = -s with s = wur(t/3),
    // y = -s^3 + 3s^2 s = 2s^3 = -2x^3. Of the 201 values -1, -0,99, ..., 1 the last 100 are > 0.
    const LocusTrace high = TraceLocus(Family("x^3-t*x"), -1, 1, LocusKind::Maxima, kArea, 201);
    ASSERT_EQ(high.branches.size(), 1u);
    EXPECT_EQ(high.branches[0].size(), 100u);
    EXPECT_GT(high.branches[0].front().t, 0);
    ExpectPoints(high, [](long double t) { return -sqrtl(t / 3); },
                 [](long double t) { return 2 * powl(t / 3, 1.5L); });
    EXPECT_EQ(high.equation, "y = -2*x^3");

    // f_t(x) = x^2 - 2tx + 1/t: low point (t | 1/t - t^2), which jumps from far below to far
    // above the picture where t passes 0 between two of the 200 values.
    const LocusTrace low =
        TraceLocus(Family("x^2-2*t*x+1/t"), -1, 1, LocusKind::Minima, {-5, 5, -10, 10});
    ASSERT_EQ(low.branches.size(), 2u);
    EXPECT_EQ(low.branches[0].size(), 100u);
    EXPECT_LT(low.branches[0].back().t, 0);
    EXPECT_GT(low.branches[1].front().t, 0);
    ExpectPoints(low, [](long double t) { return t; }, [](long double t) { return 1 / t - t * t; });
    EXPECT_EQ(low.equation, std::nullopt);

    // f_t(x) = (x - int(t))^2 + 1 has one low point, (int(t) | 1), for every t: it jumps by 1
    // where t passes 1 and 2, with as many points on either side.
    const LocusTrace steps =
        TraceLocus(Family("(x-int(t))^2+1"), 0.5L, 2.5L, LocusKind::Minima, kArea);
    ASSERT_EQ(steps.branches.size(), 3u);
    EXPECT_EQ(Count(steps), 200u);
    ExpectPoints(steps, [](long double t) { return floorl(t); }, [](long double) { return 1; });
    EXPECT_EQ(steps.equation, "y = 1");

    // From t = 0,001 on the same low point falls from 1000 steeply but without a jump: its
    // first step spans 40 pictures, and halving it keeps most of it only for a few halvings.
    const LocusTrace steep =
        TraceLocus(Family("x^2-2*t*x+1/t"), 0.001L, 1, LocusKind::Minima, {-5, 5, -10, 10});
    ASSERT_EQ(steep.branches.size(), 1u);
    EXPECT_EQ(steep.branches[0].size(), 200u);
    ExpectPoints(steep, [](long double t) { return t; }, [](long double t) { return 1 / t - t * t; });
}

std::vector<std::vector<LocusPoint>> On(const std::function<long double(long double)>& f)
{
    std::vector<LocusPoint> points;
    for (int k = 0; k <= 40; ++k) {
        const long double x = -2 + k / 10.0L;
        points.push_back({x, x, f(x)});
    }
    return {points};
}

TEST(LocusEquation, SmallRationalCoefficientsOnly)
{
    EXPECT_EQ(LocusEquation(On([](long double x) { return x * x / 2 - 3 * x + 0.25L; })),
              "y = 1/2*x^2-3*x+1/4");
    EXPECT_EQ(LocusEquation(On([](long double x) { return -x * x * x * x / 3 + x; })),
              "y = -1/3*x^4+x");
    EXPECT_EQ(LocusEquation(On([](long double) { return -1.5L; })), "y = -3/2");
    EXPECT_EQ(LocusEquation(On([](long double x) { return 7 * x / 100 - 1; })), "y = 7/100*x-1");
    // Degree 5, a denominator of 101, an irrational slope.
    EXPECT_EQ(LocusEquation(On([](long double x) { return x * x * x * x * x; })), std::nullopt);
    EXPECT_EQ(LocusEquation(On([](long double x) { return x / 101; })), std::nullopt);
    EXPECT_EQ(LocusEquation(On([](long double x) { return 3.14159265358979323846L * x; })),
              std::nullopt);
    // One point, or two points for a line: nothing pins a curve down.
    EXPECT_EQ(LocusEquation({{{0, 1, 2}}}), std::nullopt);
    EXPECT_EQ(LocusEquation({{{0, 1, 2}, {1, 2, 3}}}), std::nullopt);
    EXPECT_EQ(LocusEquation({{{0, 1, 2}, {1, 2, 3}, {2, 3, 4}}}), "y = x+1");
    EXPECT_EQ(LocusEquation({{{0, 1, 2}, {1, 2, 3}, {2, 3, 5}}}), std::nullopt);

    // The text is a term the evaluator reads as the polynomial: at x = 2, 2 - 6 + 1/4.
    const std::string text = *LocusEquation(On([](long double x) { return x * x / 2 - 3 * x + 0.25L; }));
    EXPECT_EQ(TermValue(text.substr(4), 2), -3.75L);
}

} // namespace
