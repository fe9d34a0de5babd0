// Tangents and normals, checked against lines worked out by hand.
#include "analysis/Tangent.h"

#include "evaluation/mathVell.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
// Sets the comma as decimal mark once, before the first test runs, since the expected texts are
// written like "-0,5*x + 1,5".
class CommaMark : public ::testing::Environment {
public:
    void SetUp() override { SetDecimalMark(','); }
};
// Registration happens while the globals are initialised, so it comes before the test run starts.
// GoogleTest takes ownership of the environment, which is why nothing here deletes it.
[[maybe_unused]] auto* const commaMark = ::testing::AddGlobalTestEnvironment(new CommaMark);

// The written line, read back by the evaluator, is the line m*x + c.
void ExpectLine(const std::string& text, long double m, long double c, long double tolerance)
{
    // Two points would fix a line; the others cover both signs, zero, a fraction and a large x,
    // where a small error in the slope shows up a thousandfold.
    for (long double x : {-7.5L, -1.0L, 0.0L, 0.25L, 3.0L, 1000.0L}) {
        // The evaluator reports through the global LastError, so a text left from an earlier
        // evaluation would look like a failure of this one.
        LastError.clear();
        const long double v = TermValue(text, x);
        EXPECT_TRUE(LastError.empty()) << text << ": " << LastError;
        // The added 1 makes the tolerance absolute near zero and relative for large values: for
        // 2*x - 1 at 1000 the value is 1999, and 1e-13 allows 2e-10. A tolerance of 0 demands
        // equal doubles.
        EXPECT_NEAR(double(v), double(m * x + c), double(tolerance * (1 + fabsl(m * x + c))))
            << text << " at " << double(x);
    }
}

TEST(Tangent, ParabolaAtOne)
{
    // A marker text shows that TangentAt leaves the caller's LastError as it was.
    LastError = "vorher";
    const TangentResult r = TangentAt("x^2", 1);
    EXPECT_EQ(LastError, "vorher");
    ASSERT_TRUE(r.ok);
    // The order is tangent, normal, point, slope. At x = 1 the value is 1 and the slope 2, so the
    // normal has slope -1/2 and the constant 1 + 0,5 = 1,5. The plot lines carry the same terms
    // without "t(x) =" and "n(x) =".
    EXPECT_EQ(TangentLines(r),
              (std::vector<std::string>{"t(x) = 2*x - 1", "n(x) = -0,5*x + 1,5", "B(1|1)", "m = 2"}));
    EXPECT_EQ(r.plotLines, (std::vector<std::string>{"2*x - 1", "-0,5*x + 1,5"}));
    ExpectLine(r.tangentTerm, 2, -1, 0);
    ExpectLine(r.normalTerm, -0.5L, 1.5L, 0);
}

TEST(Tangent, LinesReadBack)
{
    struct Case {
        const char* term;
        long double x0, y0, m;
    };
    const long double pi = 3.141592653589793238462643383279502884L;
    const Case cases[] = {
        {"x^3", -1, -1, 3},
        {"sin(x)", 0, 0, 1},
        {"1/x", 2, 0.5L, -0.25L},
        {"exp(x)", 1, 2.718281828459045235360L, 2.718281828459045235360L},
        {"exp(-x)", 30, 9.35762296884017e-14L, -9.35762296884017e-14L},
        {"wur(x)", 4, 2, 0.25L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        const TangentResult r = TangentAt(c.term, c.x0);
        ASSERT_TRUE(r.ok);
        EXPECT_NEAR(double(r.slope), double(c.m), 1e-14 * (1 + fabsl(double(c.m))));
        // The constants follow from the point (x0|y0). For 1/x at 2 the tangent has 0,5 + 0,25*2 =
        // 1, and the normal, with slope 4, has 0,5 - 8 = -7,5. exp(-x) at 30 brings in extreme
        // coefficients: its normal has a slope of about 1,07e13.
        ExpectLine(r.tangentTerm, c.m, c.y0 - c.m * c.x0, 1e-13L);
        ExpectLine(r.normalTerm, -1 / c.m, c.y0 + c.x0 / c.m, 1e-13L);
    }
    // sin at pi: slope -1, the tangent -x + pi.
    const TangentResult r = TangentAt("sin(x)", pi);
    // The term carries pi with 15 significant digits, while the point below shows it shortened to
    // 3,141593.
    EXPECT_EQ(r.tangentTerm, "-x + 3,14159265358979");
    EXPECT_EQ(TangentLines(r)[2], "B(3,141593|0)");
}

TEST(Tangent, HorizontalTangentHasAVerticalNormal)
{
    // The last two arguments are the lower and upper end of the vertical normal. It cannot be
    // written as a term in x, so the plot line is a segment from (0|-3) to (0|5).
    const TangentResult r = TangentAt("x^2-4", 0, -3, 5);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(TangentLines(r), (std::vector<std::string>{"t(x) = -4", "n: x = 0", "B(0|-4)", "m = 0"}));
    EXPECT_EQ(r.plotLines, (std::vector<std::string>{"-4", "Strecke 0 -3 0 5"}));
    const TangentResult s = TangentAt("cos(x)", 0, -6, 6);
    EXPECT_EQ(s.plotLines.back(), "Strecke 0 -6 0 6");
}

TEST(Tangent, NoSlopeSaysWhy)
{
    const std::pair<const char*, long double> cases[] = {{"abs(x)", 0}, {"int(x)", 1},
                                                         {"ln(x)", -1}, {"wur(x)", 0}, {"(x", 0}};
    // Matched to the cases by index, so both arrays must keep the same order and length.
    const char* const messages[] = {
        "Das Schaubild hat bei x = 0 einen Knick: f'(0) existiert nicht.",
        "Das Schaubild springt bei x = 1: f'(1) existiert nicht.",
        "Der Term ist bei x = -1 nicht definiert.",
        "Bei x = 0 endet der Definitionsbereich: f'(0) existiert nicht.",
        "(x|-1 Klammern zu viel!",
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const TangentResult r = TangentAt(cases[i].first, cases[i].second);
        EXPECT_FALSE(r.ok) << cases[i].first;
        EXPECT_TRUE(r.plotLines.empty());
        // A failed result yields exactly one line, the reason, in place of the usual four.
        EXPECT_EQ(TangentLines(r), std::vector<std::string>{messages[i]}) << cases[i].first;
    }
    // Beside the corner and between the jumps the tangent exists.
    EXPECT_EQ(TangentAt("abs(x)", -2).tangentTerm, "-x");
    EXPECT_EQ(TangentAt("int(x)", 1.5L).tangentTerm, "1");
}

TEST(Tangent, FieldX0IsATermWithoutX)
{
    LastError = "vorher";
    EXPECT_EQ(TangentLines(TangentAtText("x^2", "1/2")),
              (std::vector<std::string>{"t(x) = x - 0,25", "n(x) = -x + 0,75", "B(0,5|0,25)", "m = 1"}));
    // wur(4) is 2, where x^2 has the value 4 and the slope 4, hence 4*x - 4.
    EXPECT_EQ(TangentAtText("x^2", "wur(4)").tangentTerm, "4*x - 4");
    // Like every numeric field, read through TermNumber: a lone "x" would read as 0.
    for (const char* bad : {"(1", "abc", "1/0"})
        EXPECT_EQ(TangentLines(TangentAtText("x^2", bad)),
                  std::vector<std::string>{"Fehler: \"x0\" ist keine Zahl!"}) << bad;
    // The marker must survive the refused texts as well as the accepted ones.
    EXPECT_EQ(LastError, "vorher");
}

TEST(Tangent, LinearTerms)
{
    // The arguments are slope and constant. Zero parts are dropped and a factor of 1 or -1 leaves
    // only the sign, but when both are zero a "0" must remain so that the text is still a term.
    EXPECT_EQ(LinearTerm(0, 0), "0");
    EXPECT_EQ(LinearTerm(1, 0), "x");
    EXPECT_EQ(LinearTerm(-1, -2.5L), "-x - 2,5");
    EXPECT_EQ(LinearTerm(0, -3), "-3");
    // Beyond the fixed range a power of ten, which the evaluator reads back ("1E-20" would be
    // read as 1 - 20).
    const std::string tiny = LinearTerm(1.5e-20L, 0);
    EXPECT_EQ(tiny.find('E'), std::string::npos) << tiny;
    // Comparing the quotient with 1 makes the check relative; an absolute tolerance of 1e-15 would
    // accept 0 in place of 3e-20.
    EXPECT_NEAR(double(TermValue(tiny, 2) / 3e-20L), 1, 1e-15);
}

} // namespace
