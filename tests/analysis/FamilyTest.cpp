// A family's members: where the parameter is read, the run of values, and their texts.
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

struct Substitution {
    const char* line;
    char name;
    const char* value;
    const char* want;
};

TEST(SubstituteParameter, ReplacesWhatTheEvaluatorReadsAsTheName)
{
    const Substitution cases[] = {
        {"x^3-t*x", 't', "2", "x^3-(2)*x"},
        {"-t", 't', "2", "-(2)"},
        {"t - x", 't', "-1", "(-1) - x"},
        {"t\xB7x", 't', "2", "(2)\xB7x"},
        // Letters of function names, of Pi and of numbers are not the name.
        {"tan(t*x)", 't', "2", "tan((2)*x)"},
        {"tant", 't', "2", "tan(2)"},
        {"ta_(x)+at_(x)", 't', "2", "ta_(x)+at_(x)"},
        {"abs(a)+at_(a)+a", 'a', "3", "abs((3))+at_((3))+(3)"},
        {"exp(e*x)+2e3*e", 'e', "2", "exp((2)*x)+2e3*(2)"},
        {"wur(w)*int(i)*rou(r)", 'w', "4", "wur((4))*int(i)*rou(r)"},
        {"lg(l)+ln l", 'l', "5", "lg((5))+ln (5)"},
        {"Pi*P", 'P', "2", "Pi*(2)"},
        {"sqrt(t)+round(t)", 't', "2", "sqrt((2))+round((2))"},
        // Names are case-sensitive.
        {"T*x+t", 'T', "2", "(2)*x+t"},
        {"T*x+t", 't', "2", "T*x+(2)"},
        // Texts the evaluator never reads as the letter alone.
        {"2t+tx", 't', "2", "2t+tx"},
        {"(x+1)t", 't', "2", "(x+1)t"},
        {"(t", 't', "2", "(t"},
        {"t x", 't', "2", "t x"},
        // x is the variable, and only a letter can be a parameter.
        {"x^2", 'x', "2", "x^2"},
        {"2*3", '3', "4", "2*3"},
        // Interval bounds; a bound is read before "sqrt(" is rewritten.
        {"t*x [-t;t]", 't', "2", "(2)*x [-(2);(2)]"},
        {"x [0;wur(t)]", 't', "2", "x [0;wur((2))]"},
        {"x [0;sqrt(t)]", 't', "2", "x [0;sqrt(t)]"},
        {"x [t]", 't', "2", "x [(2)]"},
        // Kreis and Strecke lines: their number words, and bounds (read, though unused).
        {"Kreis t  t^2 1/20", 't', "1,5", "Kreis (1,5)  (1,5)^2 1/20"},
        {"Kreis 1 2 3 t", 't', "2", "Kreis 1 2 3 t"},
        {"Kreis e 0 1 [e;2]", 'e', "2", "Kreis (2) 0 1 [(2);2]"},
        {"Strecke t 0 t sqrt(t)", 't', "2", "Strecke (2) 0 (2) sqrt((2))"},
        {"Strecke 0 t", 't', "1 / 2", "Strecke 0 (1/2)"},
    };
    for (const Substitution& c : cases) {
        EXPECT_EQ(SubstituteParameter(c.line, c.name, c.value), c.want) << c.line << " " << c.name;
        EXPECT_EQ(UsesParameter(c.line, c.name), std::string(c.line) != c.want) << c.line;
    }
}

TEST(SubstituteParameter, TheMemberEvaluatesWithTheValue)
{
    // x^3 - 2*x at x = 3 is 21; sin(t) with t = Pi/2 is 1; a negative value keeps its sign
    // under a power: (-2)^2*x at x = 1 is 4.
    EXPECT_EQ(TermValue(SubstituteParameter("x^3-t*x", 't', "2"), 3), 21.0L);
    EXPECT_NEAR(double(TermValue(SubstituteParameter("sin t", 't', "Pi/2"), 0)), 1.0, 1e-15);
    EXPECT_EQ(TermValue(SubstituteParameter("t^2*x", 't', "-2"), 1), 4.0L);
    EXPECT_EQ(TermValue(FamilyMember("x^2-2*t*x", 't', -0.5L), 2), 6.0L);
    // A sum of 600 t's, far more terms than the evaluator's levels of nesting.
    std::string sum = "t";
    for (int i = 1; i < 600; ++i)
        sum += i % 2 ? "+t" : "-x+t*1";
    EXPECT_EQ(TermValue(SubstituteParameter(sum, 't', "2"), 3), 1200.0L - 299 * 3);
}

TEST(FamilyValues, RunsFromVonToBis)
{
    struct Run {
        long double from, to, step;
        std::vector<long double> want;
        const char* message;
    };
    const Run runs[] = {
        {0, 1, 0.25L, {0, 0.25L, 0.5L, 0.75L, 1}, ""},
        {0, 1, 0.3L, {0, 0.3L, 0.6L, 0.9L}, ""},
        {1, -1, -0.5L, {1, 0.5L, 0, -0.5L, -1}, ""},
        // A step away from bis is turned.
        {1, -1, 1, {1, 0, -1}, "Der Schritt hat das falsche Vorzeichen und wird umgekehrt."},
        // A step of 0 gives von alone.
        {2, 3, 0, {2}, "Der Schritt ist 0: es gibt nur den ersten Wert."},
        {2, 2, 0, {2}, ""},
        {2, 2, 1, {2}, ""},
        {0, 0.5L, 1, {0}, ""},
    };
    for (const Run& r : runs) {
        const FamilyValueList list = FamilyValues(r.from, r.to, r.step);
        EXPECT_EQ(list.values, r.want) << double(r.from) << " " << double(r.to) << " " << double(r.step);
        EXPECT_EQ(list.message, r.message);
        EXPECT_FALSE(list.cut);
    }
    const FamilyValueList none = FamilyValues(0, NAN, 1);
    EXPECT_TRUE(none.values.empty());
    EXPECT_EQ(none.message, "von, bis und Schritt m\xFCssen Zahlen sein.");
}

TEST(FamilyValues, EndsExactlyAtBisWithoutAddingUpRounding)
{
    // Ten steps of 1/10 from 0: the last value is 1, and the seventh is the number "0,7" reads
    // as, not 0.1 added seven times.
    const FamilyValueList list = FamilyValues(0, 1, TermNumber("1/10"));
    ASSERT_EQ(list.values.size(), 11u);
    EXPECT_EQ(list.values.back(), 1.0L);
    EXPECT_EQ(list.values[7], TermNumber("0,7"));
    EXPECT_EQ(list.values[3], TermNumber("0,3"));
}

TEST(FamilyValues, CutsAtFifty)
{
    // -5 to 5 by 1/10 is 101 values: the first 50 are -5 ... -0,1.
    const FamilyValueList list = FamilyValues(-5, 5, TermNumber("1/10"));
    ASSERT_EQ(list.values.size(), 50u);
    EXPECT_TRUE(list.cut);
    EXPECT_EQ(list.message, "Mehr als 50 Werte: nur die ersten 50.");
    EXPECT_EQ(list.values.front(), -5.0L);
    EXPECT_EQ(list.values.back(), TermNumber("-0,1"));

    EXPECT_EQ(FamilyValues(1, 50, 1).values.size(), 50u);
    EXPECT_FALSE(FamilyValues(1, 50, 1).cut);
    EXPECT_TRUE(FamilyValues(1, 51, 1).cut);
    EXPECT_TRUE(FamilyValues(0, 1, 1e-300L).cut);
}

TEST(FamilyValueText, ShortestTermThatReadsBack)
{
    struct Text {
        long double value;
        const char* want;
    };
    const Text texts[] = {
        {2, "2"},
        {-0.5L, "-0,5"},
        {1234.5L, "1234,5"},
        {0.001L, "0,001"},
        {1e-6L, "0,000001"},
        {-1e-7L, "-1*10^(-7)"},
        {2.5e20L, "2,5*10^(20)"},
        {1e15L, "1*10^(15)"},
        {123456789012345.0L, "123456789012345"},
        {1.0L / 3, "0,333333333333333"},
        {-0.0L, "0"},
    };
    for (const Text& t : texts) {
        EXPECT_EQ(FamilyValueText(t.value), t.want);
        KeepLastError keep;
        LastError.clear();
        const long double back = TermNumber(FamilyValueText(t.value));
        EXPECT_TRUE(LastError.empty()) << LastError;
        EXPECT_LE(fabsl(back - t.value), 5e-15L * fabsl(t.value)) << t.want;
    }
    SetDecimalMark('.');
    EXPECT_EQ(FamilyValueText(-1.5L), "-1.5");
    EXPECT_EQ(FamilyLabel('t', -1.5L), "t=-1.5");
    SetDecimalMark(',');
    EXPECT_EQ(FamilyLabel('t', 2), "t=2");
    EXPECT_EQ(FamilyLabel('a', -0.5L), "a=-0,5");
    EXPECT_EQ(FamilyMember("x^3-t*x", 't', 1.5L), "x^3-(1,5)*x");
}

} // namespace
