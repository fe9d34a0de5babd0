// Integrals and areas, checked against values known exactly.
#include "analysis/Integral.h"

#include "evaluation/mathVell.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
class CommaMark : public ::testing::Environment {
public:
    void SetUp() override { SetDecimalMark(','); }
};
[[maybe_unused]] auto* const commaMark = ::testing::AddGlobalTestEnvironment(new CommaMark);

constexpr long double kPi = 3.141592653589793238462643383279502884L;

struct Case {
    const char* f;
    const char* g;
    const char* from;
    const char* to;
    long double integral, area;
    // Boxes of f cover the whole range (nothing breaks inside or at a bound).
    bool proven;
};

TEST(Integral, ValuesKnownExactly)
{
    const Case cases[] = {
        {"sin(x)", "", "0", "Pi", 2, 2, true},
        {"sin(x)", "", "Pi", "0", -2, 2, true},
        {"ln(x)", "", "1", "exp(1)", 1, 1, true},
        {"wur(1-x^2)", "", "-1", "1", kPi / 2, kPi / 2, false},
        // x^2 - x is negative between 0 and 1.
        {"x^2", "x", "0", "1", -1.0L / 6, 1.0L / 6, true},
        {"x^3", "", "-2", "2", 0, 8, true},
        // Powers and quotients, proven with their fourth derivative: 2^6/6, 2/5 and 1 - 1/2.
        {"x^5", "", "0", "2", 32.0L / 3, 32.0L / 3, true},
        {"x^4", "", "-1", "1", 0.4L, 0.4L, true},
        {"1/x^2", "", "1", "2", 0.5L, 0.5L, true},
        {"(x^2-1)/(x^2+1)", "", "-1", "1", 2 - kPi, kPi - 2, true},
        // Improper integrals that converge: at a bound and inside.
        {"1/wur(x)", "", "0", "1", 2, 2, false},
        {"ln(abs(x))", "", "-1", "1", -2, 2, false},
        // Jumps: 0 + 1 + 2, and three saw teeth.
        {"int(x)", "", "0", "3", 3, 3, false},
        {"x-int(x)", "", "0", "3", 1.5L, 1.5L, false},
        // The sign changes on the jump at 1/2 without a zero there.
        {"x-int(x+0,5)", "", "0", "1", 0, 0.25L, false},
        {"abs(x)", "", "-1", "2", 2.5L, 2.5L, false},
        {"exp(x)", "", "0", "1", 1.718281828459045235360L, 1.718281828459045235360L, true},
        {"1/(1+x^2)", "", "-1", "1", kPi / 2, kPi / 2, true},
        {"x", "x", "0", "5", 0, 0, true},
        // 2 Si(8), through the removable gap at 0 (both values by mpmath at 30 digits).
        {"sin(x)/x", "", "-8", "8", 3.14837364341388410417L, 4.88351554681323498463L, false},
        // A narrow peak between the rule's first nodes: sqrt(pi)/10.
        {"exp(-100*(x-1,3)^2)", "", "-8", "8", 0.177245385090551602730L, 0.177245385090551602730L, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.f) + " / " + c.g + " from " + c.from + " to " + c.to);
        LastError = "vorher";
        const IntegralResult r = ComputeIntegral(c.f, TermNumber(c.from), TermNumber(c.to), c.g);
        EXPECT_EQ(LastError, "vorher");
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_NEAR(double(r.integral), double(c.integral), 1e-13);
        EXPECT_NEAR(double(r.area), double(c.area), 1e-13);
        // The error bound holds, and it allows all 12 digits.
        EXPECT_LE(fabsl(r.integral - c.integral), r.error + 1e-18L);
        EXPECT_LE(fabsl(r.area - c.area), r.error + 1e-18L);
        EXPECT_EQ(r.digits, 12);
        EXPECT_EQ(r.proven, c.proven);
        if (r.proven) {
            // The enclosures hold the values worked out by hand, and they are narrow enough
            // for every digit shown.
            EXPECT_LE(r.integralLo, c.integral);
            EXPECT_GE(r.integralHi, c.integral);
            EXPECT_LE(r.areaLo, c.area);
            EXPECT_GE(r.areaHi, c.area);
            // Below half a unit of the area's 12th digit.
            EXPECT_LE(r.areaHi - r.areaLo, c.area > 0 ? 0.5L * powl(10, floorl(log10l(c.area)) - 11) : 1e-300L);
            EXPECT_LE(r.integralLo, r.integral);
            EXPECT_GE(r.integralHi, r.integral);
        }
        long double sum = 0;
        for (const AreaPart& p : r.parts)
            sum += fabsl(p.value);
        EXPECT_NEAR(double(sum), double(r.area), 1e-15);
    }
}

TEST(Integral, PartsBetweenZeros)
{
    const IntegralResult cubic = ComputeIntegral("x^3", -2, 2);
    EXPECT_EQ(IntegralLines(cubic), (std::vector<std::string>{"Integral von -2 bis 2: 0",
                                                              "A1 = 4 FE von -2 bis 0",
                                                              "A2 = 4 FE von 0 bis 2", "A = 8 FE"}));
    // x^2 - 1 from -2 to 2: 4/3, -4/3, 4/3.
    const IntegralResult r = ComputeIntegral("x^2-1", -2, 2);
    ASSERT_EQ(r.parts.size(), 3u);
    EXPECT_EQ(IntegralLines(r), (std::vector<std::string>{
                                    "Integral von -2 bis 2: 1,33333333333",
                                    "A1 = 1,33333333333 FE von -2 bis -1",
                                    "A2 = 1,33333333333 FE von -1 bis 1",
                                    "A3 = 1,33333333333 FE von 1 bis 2", "A = 4 FE"}));
    EXPECT_NEAR(double(r.parts[1].value), -4.0 / 3, 1e-15);
    const IntegralResult between = ComputeIntegral("x^2", 0, 1, "x");
    EXPECT_EQ(IntegralLines(between).back(), "A = 0,166666666667 FE");
    // A touching zero does not split the area.
    EXPECT_EQ(ComputeIntegral("(x-1)^2", 0, 3).parts.size(), 1u);
}

TEST(Integral, NoValueSaysWhy)
{
    struct Reason {
        const char* f;
        long double from, to;
        const char* message;
    };
    const Reason reasons[] = {
        {"1/x", -1, 1, "Das Integral existiert nicht (Polstelle bei x = 0)."},
        {"1/x^2", 0, 1, "Das Integral existiert nicht (Polstelle bei x = 0)."},
        {"1/x", 0, 1, "Das Integral existiert nicht (Polstelle bei x = 0)."},
        {"tan(Pi*x)", 0, 1, "Das Integral existiert nicht (Polstelle bei x = 0,5)."},
        {"x/(x+1)/(x-1)", -8, 8, "Das Integral existiert nicht (Polstelle bei x = -1)."},
        {"ln(x)", -1, 1, "Der Term ist bei x = -1 nicht definiert."},
        {"wur(x)", -1, 1, "Der Term ist bei x = -1 nicht definiert."},
        {"wur(1-x^2)", 0, 2, "Der Term ist bei x = 1 nicht definiert."},
        {"2x", 0, 1, "Syntaxf. in 2x"},
    };
    for (const Reason& r : reasons) {
        const IntegralResult result = ComputeIntegral(r.f, r.from, r.to);
        EXPECT_FALSE(result.ok) << r.f;
        EXPECT_EQ(IntegralLines(result), std::vector<std::string>{r.message}) << r.f;
    }
}

TEST(Integral, OnlyProvenDigitsAreShown)
{
    // Enclosures by hand: 4/3 within 1e-13 proves 12 digits; within 2e-7, 7 digits
    // (1,333333 +- 1e-6 holds 1,3333331 ... 1,3333335, 1,3333333 +- 1e-7 does not).
    const long double third = 4.0L / 3;
    EXPECT_EQ(ProvenDigits(third, third - 1e-13L, third + 1e-13L), 12);
    EXPECT_EQ(ProvenDigits(third, third - 2e-7L, third + 2e-7L), 7);
    EXPECT_EQ(ProvenDigits(2, 1.9999999L, 2.0000001L), 7);
    EXPECT_EQ(ProvenDigits(1e-17L, -1e-15L, 1e-15L), 0);
    // A value outside its enclosure proves nothing.
    EXPECT_EQ(ProvenDigits(1, 2, 3), 1);
    // Where no proof can be had, the window says that the last digit is estimated.
    const IntegralResult improper = ComputeIntegral("1/wur(x)", 0, 1);
    ASSERT_TRUE(improper.ok);
    EXPECT_FALSE(improper.proven);
    EXPECT_EQ(IntegralLines(improper), (std::vector<std::string>{
                                           "Integral von 0 bis 1: 2", "A1 = 2 FE von 0 bis 1",
                                           "A = 2 FE", "Die letzte Stelle ist gesch\xE4tzt."}));
    const IntegralResult sine = ComputeIntegral("sin(x)", 0, 3.14159265358979323846L);
    EXPECT_TRUE(sine.proven);
    EXPECT_EQ(IntegralLines(sine).back(), "A = 2 FE");
}

TEST(Integral, DefaultBounds)
{
    const IntegralBounds parabola = DefaultIntegralBounds("x^2-1", -8, 8);
    EXPECT_NEAR(double(parabola.from), -1, 1e-15);
    EXPECT_NEAR(double(parabola.to), 1, 1e-15);
    // Zeros -3, 0, 3: the centre's zero and, of the two as near, the left one.
    const IntegralBounds cubic = DefaultIntegralBounds("1/3*x^3-3*x", -8, 8);
    EXPECT_NEAR(double(cubic.from), -3, 1e-14);
    EXPECT_NEAR(double(cubic.to), 0, 1e-15);
    const IntegralBounds line = DefaultIntegralBounds("x+1", -8, 8);
    EXPECT_EQ(line.from, -8);
    EXPECT_EQ(line.to, 8);
    const IntegralBounds between = DefaultIntegralBounds("x^2", -8, 8, "x");
    EXPECT_NEAR(double(between.from), 0, 1e-15);
    EXPECT_NEAR(double(between.to), 1, 1e-15);
}

TEST(Integral, Numbers)
{
    SetDecimalMark(',');
    EXPECT_EQ(IntegralNumber(4.0L / 3), "1,33333333333");
    EXPECT_EQ(IntegralNumber(2), "2");
    EXPECT_EQ(IntegralNumber(-1.5e-20L), "-1,5E-20");
    EXPECT_EQ(IntegralNumber(123456789012.7L), "123456789013");
    EXPECT_EQ(IntegralNumber(0.000123L), "0,000123");
    EXPECT_EQ(IntegralNumber(1e15L), "1E15");
    EXPECT_EQ(IntegralNumber(2.0L / 3, 6), "0,666667");
}

} // namespace
