/*
 * Checks how one typed plot line is taken apart: the term and its optional interval, the rewriting
 * of function names in the term, and the blank-separated words of circle and segment lines. Most
 * tests run a table of inputs through one function and compare the outputs. Number reading depends
 * on two pieces of state outside the functions, the decimal mark and LastError, so the fixture
 * sets both before each test.
 */
#include "rendering/PlotLine.h"

#include "evaluation/mathVell.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

class PlotLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With the comma as mark, "-6,5" in the tables reads as -6.5.
        SetDecimalMark(',');
        LastError.clear();
    }
};

// One row of the interval table. termPart keeps the blank before "[", and the bounds are given in
// ascending order, not as typed: "[2.5;1]" expects 1 and 2.5.
struct SplitCase {
    const char* line;
    const char* termPart;
    long double lower, upper;
    bool leavesMessage;
};

TEST_F(PlotLine, SplitIntervalTable)
{
    const long double inf = kNoBound;
    const SplitCase cases[] = {
        {"x^2", "x^2", -inf, inf, false},
        {"-x [-1;1]", "-x ", -1, 1, false},
        {"-1/x [-6,5;-1]", "-1/x ", -6.5L, -1, false},
        {"x [2.5;1]", "x ", 1, 2.5L, false},           // swapped
        {"x [3]", "x ", 3, inf, false},
        {"x [3", "x ", 3, inf, false},                 // no "]": the interval ends with the line
        {"x [1;2", "x ", 1, 2, false},
        {"x [;2]", "x ", 0, 2, false},
        {"x [5;]", "x ", 0, 5, false},                 // empty upper bound is 0, then swapped
        {"x []", "x ", 0, inf, false},
        {"x [2;2]", "x ", 2, 2, false},
        {"[1;2]", "", 1, 2, false},
        {"x [0;wur(2)]", "x ", 0, std::sqrt(2.0L), false},
        {"x [0;sqrt(2)]", "x ", 0, 0, true},           // bounds are read before the rewrite
        {"x [1/2;Pi]", "x ", 0.5L, 3.14159265358979323846L, false},
        {"a]b [1;2", "a]b ", 1, inf, false},            // first "]" lies before "[": no upper bound
        {"Kreis 1 2 3 [0;1]", "Kreis 1 2 3 ", 0, 1, false},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.line);
        LastError.clear();
        // Start values that no row expects, so an output SplitInterval leaves unwritten fails the
        // comparison.
        std::string term = "old";
        long double lo = 123, hi = 456;
        SplitInterval(c.line, term, lo, hi);
        EXPECT_EQ(term, c.termPart);
        // The tolerance is relative, with a tiny absolute share so that an expected 0 does not
        // demand a zero margin. For the default bound of 1e100 it is about 1e85, which is why the
        // next test compares that bound exactly.
        EXPECT_NEAR(double(lo), double(c.lower), 1e-15 * std::fabs(double(c.lower)) + 1e-18);
        EXPECT_NEAR(double(hi), double(c.upper), 1e-15 * std::fabs(double(c.upper)) + 1e-18);
        EXPECT_LE(lo, hi);
        EXPECT_EQ(!LastError.empty(), c.leavesMessage) << LastError;
    }
}

TEST_F(PlotLine, DefaultBoundsAreExactlyTenToTheHundred)
{
    std::string term;
    long double lo = 0, hi = 0;
    SplitInterval("x", term, lo, hi);
    // Compared as long double: where that type is wider than double, a bound rounded through
    // double would not match.
    EXPECT_EQ(lo, -1e100L);
    EXPECT_EQ(hi, 1e100L);
    SplitInterval("x [3]", term, lo, hi);
    EXPECT_EQ(hi, 1e100L);
}

TEST_F(PlotLine, RewriteTerm)
{
    const std::pair<const char*, const char*> cases[] = {
        {"sqrt(x)+sqrt(2)", "wur(x)+wur(2)"},
        {"round(x)", "rou(x)"},
        {"sqrt(round(x))", "wur(rou(x))"},
        {"SQRT(x)+Round(x)", "SQRT(x)+Round(x)"},   // case-sensitive
        {"sqrt x", "sqrt x"},                       // only with the bracket
        {"", ""},
    };
    for (const auto& [in, out] : cases) {
        // RewriteTerm changes its argument in place, so each row needs its own copy.
        std::string t = in;
        RewriteTerm(t);
        EXPECT_EQ(t, out) << in;
    }
}

TEST_F(PlotLine, WordAtTable)
{
    // n counts from 1, and a word past the end is expected to be empty.
    struct Case { const char* text; int n; const char* word; };
    const Case cases[] = {
        {"Kreis 1,5  0 1/20", 1, "Kreis"},
        {"Kreis 1,5  0 1/20", 2, "1,5"},                // two blanks between words
        {"Kreis 1,5  0 1/20", 3, "0"},
        {"Kreis 1,5  0 1/20", 4, "1/20"},
        {"Kreis 1,5  0 1/20", 5, ""},
        {"Kreis 1 2", 4, ""},
        {"Kreis", 1, "Kreis"},
        {"Kreis", 2, ""},
        {" Kreis 1", 1, ""},                           // leading blank: word 1 is empty
        {" Kreis 1", 2, "Kreis"},
        {"a\tb \tc\t", 1, "a\tb"},                      // a tab does not separate words
        {"a\tb \tc\t", 2, "c"},                         // but is trimmed from their ends
        {"Strecke 1 2 3 4   ", 5, "4"},
        {"Strecke 1 2 3 4   ", 6, ""},
        {"", 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WordAt(c.text, c.n), c.word) << '"' << c.text << "\" word " << c.n;
}

TEST_F(PlotLine, KindOfLine)
{
    EXPECT_TRUE(IsCircleLine("Kreis 2 0 1/20"));
    // Only the beginning of the line decides, so a longer word starting with "Kreis" counts too.
    EXPECT_TRUE(IsCircleLine("Kreisel"));
    EXPECT_FALSE(IsCircleLine(" Kreis 1 2 3"));
    EXPECT_FALSE(IsCircleLine("kreis 1 2 3"));
    EXPECT_FALSE(IsCircleLine("Krei"));
    EXPECT_TRUE(IsSegmentLine("Strecke 2 0 2 4"));
    EXPECT_FALSE(IsSegmentLine("Streck 2 0 2 4"));
    EXPECT_FALSE(IsSegmentLine("Kreis 1 2 3"));
}

TEST_F(PlotLine, ReadCircleAndSegment)
{
    // Word 1 is the keyword; x, y and r come from words 2 to 4. Each is evaluated as a term, so
    // 1/20 gives 0.05.
    const CircleWords c = ReadCircle("Kreis 1,5  0 1/20");
    EXPECT_DOUBLE_EQ(c.x, 1.5);
    EXPECT_DOUBLE_EQ(c.y, 0);
    EXPECT_DOUBLE_EQ(c.r, 0.05);

    const CircleWords noRadius = ReadCircle("Kreis 1 2");
    EXPECT_DOUBLE_EQ(noRadius.x, 1);
    EXPECT_DOUBLE_EQ(noRadius.y, 2);
    EXPECT_DOUBLE_EQ(noRadius.r, 0);
    EXPECT_EQ(LastError, "");   // a missing word is 0 without a message

    // A point is still accepted as decimal mark while the comma is set: 2.5 and -0,25 stand in one
    // line.
    const SegmentWords s = ReadSegment("Strecke 1,66666666666667  0 2.5 -0,25");
    EXPECT_DOUBLE_EQ(s.x1, 1.66666666666667);
    EXPECT_DOUBLE_EQ(s.y1, 0);
    EXPECT_DOUBLE_EQ(s.x2, 2.5);
    EXPECT_DOUBLE_EQ(s.y2, -0.25);
}

TEST_F(PlotLine, WordsAreReadInOrderSoTheLastFaultStays)
{
    // The expected messages are taken from TermNumber itself, so the test does not depend on their
    // wording.
    TermNumber("b)");
    const std::string lastWordMessage = LastError;
    TermNumber("a(");
    const std::string firstWordMessage = LastError;
    ASSERT_FALSE(lastWordMessage.empty());
    // If both faults gave the same text, the checks below could not tell which word was read last.
    ASSERT_NE(firstWordMessage, lastWordMessage);

    LastError.clear();
    // x and r are both faulty. x becomes 0, y is still read as 1, and the message from r replaces
    // the one from x.
    const CircleWords c = ReadCircle("Kreis a( 1 b)");
    EXPECT_EQ(LastError, lastWordMessage);
    EXPECT_DOUBLE_EQ(c.x, 0);
    EXPECT_DOUBLE_EQ(c.y, 1);

    LastError.clear();
    ReadSegment("Strecke 1 a( 2 b)");
    EXPECT_EQ(LastError, lastWordMessage);
}

} // namespace
