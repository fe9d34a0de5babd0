// The secant step's texts and arithmetic, without windows.
#include "secant/SecantText.h"

#include "evaluation/mathVell.h"
#include "platform/Cp1252.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
// The decimal mark is process-wide state, so it is set once here, before the first test runs, and
// not in a fixture. Most expected texts below contain a comma and would fail with another mark.
class CommaMark : public ::testing::Environment {
public:
    void SetUp() override { SetDecimalMark(','); }
};
// GoogleTest takes ownership of the environment and deletes it after the run. The variable exists
// so that the registration happens during static initialisation, before the tests are started; its
// value is not read.
[[maybe_unused]] auto* const commaMark = ::testing::AddGlobalTestEnvironment(new CommaMark);

// n must not be negative: the cast would turn it into a huge size and the string constructor would
// throw.
std::string Blanks(int n) { return std::string(std::size_t(n), ' '); }

// Splits the memo into its lines.
std::vector<std::string> Lines(const std::string& memo)
{
    // An empty memo gives one empty line, and a trailing line break gives an empty last line, so
    // the line counts checked below also notice a stray break.
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        auto nl = memo.find('\n', start);
        // On the last line nl is npos, and nl - start is then a very large count, which substr
        // cuts off at the end of the text.
        out.push_back(memo.substr(start, nl - start));
        if (nl == std::string::npos)
            return out;
        start = nl + 1;
    }
}
} // namespace

// The blanks between digit groups stay in the text even where the digits are missing: two before
// the decimal mark and three after it. So 5 becomes two blanks, the digit and three blanks, and
// padding on the left brings these 6 characters to 20. This keeps the units digits of short
// numbers in one column.
TEST(TableNumber, WritesThePatternPaddedTo20)
{
    struct Case { double x; std::string text; };
    // Two limits act together: 12 decimals and 18 significant digits. 5/3 is cut at 12 decimals,
    // while 1234567.891 has 7 digits before the mark and so gets 11 after it. Zeros at the end are
    // dropped: 2/121 rounds to 0,016528925620 and is written without its last 0, with one more
    // blank on the left. Before the mark there are two group gaps, so further leading digits run
    // together, as in 123456 789 012.
    const Case cases[] = {
        {1, Blanks(16) + "1" + Blanks(3)},
        {-2, Blanks(13) + "-" + Blanks(2) + "2" + Blanks(3)},
        {5, Blanks(14) + "  5   "},
        {-0.5, Blanks(11) + "-  0,5   "},
        {1234567.875, Blanks(4) + "1 234 567,875   "},
        // 18 significant digits of the double nearest 1234567,891.
        {1234567.891, "1 234 567,891 000 000 06"},
        {0.0001234, Blanks(6) + "  0,000 123 4 "},
        {5.0 / 3, "   1,666 666 666 667"},
        {-2.0 / 9, "-  0,222 222 222 222"},
        {19.0 / 11, "   1,727 272 727 273"},
        {-2.0 / 121, " -  0,016 528 925 62"},
        {-0.00000044, "    -  0,000 000 44 "},
        {0, Blanks(16) + "0" + Blanks(3)},
        // Rounds to 0 at 12 decimals: no minus sign.
        {-1e-13, Blanks(16) + "0" + Blanks(3)},
        // Longer than 20: not shortened.
        {-123456789012.5, "-123456 789 012,5   "},
        {-1234567890123.25, "-1234567 890 123,25   "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TableNumber(c.x), c.text) << c.x;
}

// Numbers carry up to 15 significant digits. A text that would need a negative exponent becomes
// "0", which starts below 0.0001: 0.0001 is still written out, 0.00001 is not. Positive exponents
// are kept.
TEST(CoordText, GeneralNumberButZeroForNegativeExponents)
{
    EXPECT_EQ(CoordText(5.0 / 3), "1,66666666666667");
    EXPECT_EQ(CoordText(-2.0 / 9), "-0,222222222222222");
    EXPECT_EQ(CoordText(-0.00000044), "0");
    EXPECT_EQ(CoordText(0.00001), "0");
    EXPECT_EQ(CoordText(0.0001), "0,0001");
    EXPECT_EQ(CoordText(0), "0");
    EXPECT_EQ(CoordText(2.5e20), "2,5E20");
}

// The steps run 1, 5, 10 and so on up to 5000000. 10 is not strictly below 10, so 10 gives 5, and
// 5 gives 1. Values up to 1 have no step below them and come back unchanged; values above the top
// step give 5000000.
TEST(RoundScale, TakesTheFirstStepStrictlyBelow)
{
    struct Case { double v, want; };
    const Case cases[] = {
        {12, 10}, {10, 5}, {3.3, 1}, {0.7, 0.7}, {1, 1}, {1.0000001, 1}, {5, 1}, {5.5, 5},
        {5000000, 1000000}, {5000001, 5000000}, {1e12, 5000000}, {0.001, 0.001},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundScale(c.v), c.want) << c.v;
}

// The second argument is the number of grid lines per unit, so the grid width is its reciprocal.
// The midpoint 1.8333 times 10 is 18.33, rounded down to 18, divided again 1.8. Rounding goes
// towards minus infinity, not towards zero: -12.5 becomes -13 and the result -1.3. With 0.01 the
// grid width is 100, so 1234 gives 1200.
TEST(SnapToGrid, RoundsDownToAMultiple)
{
    EXPECT_EQ(SnapToGrid((2 + 5.0 / 3) / 2, 10), 1.8);
    EXPECT_EQ(SnapToGrid(-1.25, 10), -1.3);
    EXPECT_EQ(SnapToGrid(2.5, 1), 2);
    EXPECT_EQ(SnapToGrid(-0.5, 1), -1);
    EXPECT_EQ(SnapToGrid(1234, 0.01), 1200);
}

TEST(TableHeader, TwoLinesWithEmDashes)
{
    EXPECT_EQ(TableHeaderLine1(), Blanks(9) + "x" + Blanks(20) + "f(x)" + Blanks(8));
    // 42 is the width of a table row: two numbers of 20 characters with two blanks between them.
    EXPECT_EQ(TableHeaderLine1().size(), 42u);
    // The texts are held in Windows-1252, where the em dash is the single byte 0x97. The size of
    // the line is therefore its number of characters, which would not hold in UTF-8, where each
    // dash takes three bytes.
    EXPECT_EQ(TableHeaderLine2(), std::string(65, '\x97'));
    std::string dashes;
    for (int i = 0; i < 65; ++i)
        dashes += "\u2014";
    EXPECT_EQ(Cp1252ToUtf8(TableHeaderLine2()), dashes);
    EXPECT_EQ(TableHeader(), TableHeaderLine1() + "\n" + TableHeaderLine2());
}

TEST(StepTexts, LinesOfTheWorkedExample)
{
    // The second column follows after two blanks, and its own sign comes first in its padded text,
    // so the minus stands away from the digit.
    EXPECT_EQ(TableRow(5.0 / 3, -2.0 / 9), "   1,666 666 666 667  -  0,222 222 222 222");
    EXPECT_EQ(TableRow(1, -2).size(), 42u);
    // The points in this line are rounded to 6 decimals with zeros at the end dropped, which keeps
    // it short; the table rows carry the finer values.
    EXPECT_EQ(SecantLine(1, -2, 2, 1), "Sekante durch (1|-2)  und (2|1)");
    EXPECT_EQ(SecantLine(2, 1, 5.0 / 3, -2.0 / 9),
              "Sekante durch (2|1)  und (1,666667|-0,222222)");
    EXPECT_EQ(RootLine(2),
              TableNumber(2) + " Nullstelle (bis auf Rechengenauigkeit des Computers)");
    // The arguments are the slope, x1, x2 and y2. The line is written through the second point,
    // and x1 is needed just for the interval, which the last argument switches on.
    EXPECT_EQ(SecantTermLine(3, 1, 2, 1, true), "3*(x-(2))+(1)  [1 ; 2]");
    EXPECT_EQ(SecantTermLine(3, 1, 2, 1, false), "3*(x-(2))+(1)");
    // Slope and point are rounded to 3 decimals, the interval bounds keep 15 significant digits.
    // The bounds stand in the order of the pair, so the left one may be the larger: here 2 comes
    // before 1,666...
    EXPECT_EQ(SecantTermLine(11.0L / 3, 2, 5.0 / 3, -2.0 / 9, true),
              "3,667*(x-(1,667))+(-0,222)  [2 ; 1,66666666666667]");
    // The interval bounds keep their exponent form.
    EXPECT_EQ(SecantTermLine(1, 0.00001, 1, 0.5, true), "1*(x-(1))+(0,5)  [1E-5 ; 1]");
    EXPECT_EQ(RootCircleLine(5.0 / 3), "Kreis 1,66666666666667  0 1/20");
    EXPECT_EQ(DropSegmentLine(5.0 / 3, -2.0 / 9),
              "Strecke 1,66666666666667  0 1,66666666666667  -0,222222222222222");
    // Near a root the drop shrinks to a point.
    EXPECT_EQ(DropSegmentLine(1.5, -0.00000044), "Strecke 1,5  0 1,5  0");
}

// The texts are compared in Windows-1252, so lines with umlauts have to be converted first. Blank
// lines count among the 22, and the blank at the end of the third line is part of the text.
TEST(ExplanationLines, TwentyTwoLines)
{
    const auto& lines = ExplanationLines();
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[1], Utf8ToCp1252("die Nullstellen einer Funktion näherungsweise zu berechnen."));
    EXPECT_EQ(lines[2].back(), ' ');
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7], Blanks(8) + "x3 = x2 - y2/m  = x2 - (x2 - x1)/(y2-y1)*y2");
    EXPECT_EQ(lines[9], Utf8ToCp1252("Die nächsten Werte sind dann"));
    EXPECT_EQ(lines[12], Blanks(8) + "...");
    EXPECT_EQ(lines[21], "u.s.w.");
}

// AppendLine puts a break between the texts unless the memo is empty or already ends in one, so no
// blank lines creep in. The header test wants both complete lines at the very start, ended by a
// break or by the end of the text.
TEST(MemoText, AppendLineAndHeaderTest)
{
    EXPECT_EQ(AppendLine("", "a"), "a");
    EXPECT_EQ(AppendLine("a", "b"), "a\nb");
    EXPECT_EQ(AppendLine("a\n", "b"), "a\nb");

    const std::string head = TableHeader();
    EXPECT_TRUE(BeginsWithTableHeader(head));
    EXPECT_TRUE(BeginsWithTableHeader(head + "\nrow"));
    EXPECT_FALSE(BeginsWithTableHeader(""));
    EXPECT_FALSE(BeginsWithTableHeader(head + "-"));           // line 2 is longer
    EXPECT_FALSE(BeginsWithTableHeader("\n" + head));          // not at the very start
    EXPECT_FALSE(BeginsWithTableHeader(TableHeaderLine1()));   // only one line
    EXPECT_FALSE(BeginsWithTableHeader(ExplanationLines()[0]));
}

// A row counts as present when its text matches, not its value. 1 + 1e-14 rounds to 1 at 12
// decimals and adds nothing, whereas a change in y alone makes a new row.
TEST(MemoText, AddTableRowSkipsARowAlreadyThere)
{
    std::string memo = AddTableRow(TableHeader(), 1, -2);
    EXPECT_EQ(memo, TableHeader() + "\n" + TableRow(1, -2));
    EXPECT_EQ(AddTableRow(memo, 1, -2), memo);
    // Same texts at 12 decimals count as the same row.
    EXPECT_EQ(AddTableRow(memo, 1 + 1e-14, -2), memo);
    EXPECT_EQ(AddTableRow(memo, 1, -2.5), memo + "\n" + TableRow(1, -2.5));
}

// Quotient reports a fault by throwing, and tells a nonzero number over zero apart from 0/0. The
// window shows these texts to the user, so their exact bytes matter.
TEST(QuotientAndStoreDouble, NameTheFault)
{
    EXPECT_EQ(Quotient(1, 4), 0.25L);
    struct Case { long double a, b; const char* message; };
    // The last case needs a long double with the 80-bit exponent range: both operands fit there,
    // but the result 1E8000 does not. Its text is split in two literals because the hex escape
    // would otherwise swallow the b and e that follow.
    const Case cases[] = {
        {1, 0, "Division durch Null"},
        {-1, 0, "Division durch Null"},
        {0, 0, "Ung\xFCltige Gleitkommaoperation"},
        {1e4000L, 1e-4000L, "Gleitkomma\xFC" "berlauf"},
    };
    for (const auto& c : cases) {
        // Each case has its own try block, so a missing throw is recorded as a failure and the
        // remaining cases still run.
        try {
            Quotient(c.a, c.b);
            ADD_FAILURE() << "no fault for " << double(c.a) << "/" << double(c.b);
        } catch (const StepFault& f) {
            EXPECT_STREQ(f.what(), c.message);
        }
    }
    // The largest double is about 1.8E308, so 1e308 passes and 1e309 throws with either sign.
    EXPECT_EQ(StoreDouble(1e308L), 1e308);
    EXPECT_EQ(StoreDouble(1e-4000L), 0.0);  // underflow stays silent
    EXPECT_THROW(StoreDouble(1e309L), StepFault);
    EXPECT_THROW(StoreDouble(-1e309L), StepFault);
}

class SecantStepTest : public ::testing::Test {
protected:
    const std::string term = "x^2 - 3";
};

// The first step by hand: y1 = -2 and y2 = 1 give the slope 3, so the new x is 2 - 1/3 = 5/3 with
// y = 25/9 - 3 = -2/9. The second has the slope (-2/9 - 1)/(5/3 - 2) = 11/3 and gives 5/3 + 2/33 =
// 19/11 with y = -2/121. The caller passes the returned pair and memo into the next call.
TEST_F(SecantStepTest, FirstAndSecondStepOfTheSecantMethod)
{
    auto r = SecantStep(term, 1, 2, true, false, "");
    ASSERT_EQ(r.outcome, SecantStepResult::Outcome::Secant);
    EXPECT_EQ(Lines(r.memo), (std::vector<std::string>{
                                 TableHeaderLine1(), TableHeaderLine2(), TableRow(1, -2),
                                 TableRow(2, 1), "Sekante durch (1|-2)  und (2|1)",
                                 "   1,666 666 666 667  -  0,222 222 222 222"}));
    EXPECT_EQ(r.exm, "   1,666 666 666 667");
    EXPECT_EQ(r.eym, "-  0,222 222 222 222");
    EXPECT_EQ(r.plotLines, (std::vector<std::string>{
                               "3*(x-(2))+(1)  [1 ; 2]", "Kreis 1,66666666666667  0 1/20",
                               "Strecke 1,66666666666667  0 1,66666666666667  -0,222222222222222"}));
    EXPECT_EQ(r.nextX1, 2);
    EXPECT_EQ(r.nextX2, 5.0 / 3);

    auto r2 = SecantStep(term, r.nextX1, r.nextX2, true, false, r.memo);
    ASSERT_EQ(r2.outcome, SecantStepResult::Outcome::Secant);
    auto lines = Lines(r2.memo);
    // Six lines from the first step plus two: the rows of both starting points are already in the
    // table, so the step adds its secant line and the new row.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[6], "Sekante durch (2|1)  und (1,666667|-0,222222)");
    EXPECT_EQ(lines[7], "   1,727 272 727 273   -  0,016 528 925 62");
    EXPECT_EQ(r2.plotLines[0], "3,667*(x-(1,667))+(-0,222)  [2 ; 1,66666666666667]");
    EXPECT_EQ(r2.nextX1, 5.0 / 3);
    // 19/11 is reached through rounded intermediate values, so a few units in the last place are
    // allowed here, unlike for the exact values above.
    EXPECT_NEAR(r2.nextX2, 19.0 / 11, 1e-15);

    auto r3 = SecantStep(term, r2.nextX1, r2.nextX2, false, false, r2.memo);
    EXPECT_EQ(Lines(r3.memo)[8], "Sekante durch (1,666667|-0,222222)  und (1,727273|-0,016529)");
    // Without the segment flag the secant is a whole line.
    EXPECT_EQ(r3.plotLines[0].find('['), std::string::npos);
}

// The parabola is convex, so each chord lies above it and cuts the axis to the left of the root.
// The new y is therefore negative each time, and the point (2|1) with the positive y is the one
// that stays in the pair.
TEST_F(SecantStepTest, RegulaFalsiKeepsThePointOnTheOtherSide)
{
    std::string memo;
    double x1 = 1, x2 = 2;
    std::vector<std::string> secantLines;
    for (int i = 0; i < 6; ++i) {
        auto r = SecantStep(term, x1, x2, true, true, memo);
        ASSERT_EQ(r.outcome, SecantStepResult::Outcome::Secant) << i;
        memo = r.memo;
        x1 = r.nextX1;
        x2 = r.nextX2;
        // x^2 - 3 is positive at 2 and negative at every new point below the root.
        EXPECT_EQ(x1, 2) << i;
        EXPECT_LT(x2, std::sqrt(3.0)) << i;
    }
    int count = 0;
    for (const auto& line : Lines(memo)) {
        if (line.rfind("Sekante durch", 0) != 0)
            continue;
        ++count;
        // The first secant still joins the two starting points; from the second on, (2|1) must
        // come first.
        if (count >= 2) {
            EXPECT_EQ(line.rfind("Sekante durch (2|1)", 0), 0u) << line;
        }
    }
    EXPECT_EQ(count, 6);
}

// A root among the starting values ends the step before the table header, the plot lines and the
// fields for the new point are made. The root line is appended to whatever the memo held.
TEST_F(SecantStepTest, StopsAtARootOfTheStartingPair)
{
    auto r = SecantStep("x^2 - 4", 2, 3, true, false, "earlier");
    EXPECT_EQ(r.outcome, SecantStepResult::Outcome::Root);
    EXPECT_EQ(r.memo, "earlier\n" + RootLine(2));
    EXPECT_TRUE(r.plotLines.empty());
    EXPECT_TRUE(r.exm.empty());

    // The second value is tested after the first; below 1E-11 counts as 0.
    r = SecantStep("x", 5, 1e-12, true, false, "");
    EXPECT_EQ(r.outcome, SecantStepResult::Outcome::Root);
    EXPECT_EQ(r.memo, RootLine(1e-12));
    r = SecantStep("x", 5, 2e-11, true, false, "");
    EXPECT_EQ(r.outcome, SecantStepResult::Outcome::Secant);
}

// Close to the root successive values agree to 12 decimals and give the same row text, which must
// then not be added a second time.
TEST_F(SecantStepTest, ConvergedRowsAreNotRepeated)
{
    std::string memo;
    double x1 = 1, x2 = 2;
    for (int i = 0; i < 30; ++i) {
        auto r = SecantStep(term, x1, x2, true, false, memo);
        memo = r.memo;
        if (r.outcome != SecantStepResult::Outcome::Secant)
            break;
        x1 = r.nextX1;
        x2 = r.nextX2;
    }
    auto lines = Lines(memo);
    // The run ends in the root line; no row stands twice.
    EXPECT_NE(lines.back().find(" Nullstelle (bis auf Rechengenauigkeit des Computers)"),
              std::string::npos);
    // The search starts after the two header lines. Secant lines and root lines are left out of
    // the comparison because the rule against repeats covers the number rows.
    for (std::size_t i = 2; i < lines.size(); ++i)
        for (std::size_t j = i + 1; j < lines.size(); ++j)
            if (lines[i].rfind("Sekante", 0) != 0 && lines[i].find("Nullstelle") == std::string::npos) {
                EXPECT_NE(lines[i], lines[j]);
            }
    EXPECT_EQ(lines.back().substr(0, 20), "   1,732 050 807 569");
}

// Texts reach the memo as the step proceeds, while plot lines and the new point are handed over
// after all the arithmetic has succeeded. A fault thus leaves the lines up to the failing division
// and nothing to draw.
TEST_F(SecantStepTest, FaultsKeepOnlyTheTableLinesWrittenBefore)
{
    // y1 = y2: the root of the secant divides by zero.
    auto r = SecantStep(term, -1, 1, true, false, "");
    EXPECT_EQ(r.outcome, SecantStepResult::Outcome::Fault);
    EXPECT_EQ(r.fault, "Division durch Null");
    EXPECT_EQ(Lines(r.memo), (std::vector<std::string>{
                                 TableHeaderLine1(), TableHeaderLine2(), TableRow(-1, -2),
                                 TableRow(1, -2), "Sekante durch (-1|-2)  und (1|-2)"}));
    EXPECT_TRUE(r.plotLines.empty());
    EXPECT_TRUE(r.exm.empty() && r.eym.empty());

    // x1 = x2 at a later step: the slope is 0/0.
    r = SecantStep(term, 1.5, 1.5, true, false, TableHeader());
    EXPECT_EQ(r.fault, "Ung\xFCltige Gleitkommaoperation");
    EXPECT_EQ(Lines(r.memo).back(), "Sekante durch (1,5|-0,75)  und (1,5|-0,75)");
    EXPECT_TRUE(r.plotLines.empty());

    // The new x does not fit a double.
    r = SecantStep("x/1E20+1E300", 0, 1e305, true, false, "");
    EXPECT_EQ(r.fault, "Gleitkomma\xFC" "berlauf");
    EXPECT_TRUE(r.plotLines.empty());

    // A function value beyond the double range stops before anything is written.
    r = SecantStep("x*1E400", 1, 2, true, false, "kept");
    EXPECT_EQ(r.outcome, SecantStepResult::Outcome::Fault);
    EXPECT_EQ(r.memo, "kept");
}

// The pair is that of the next secant. Its midpoint 1.8333 is put on the grid of the new x scale
// 10, which gives 1.8. Equal x values or equal y values leave no finite scale and throw.
TEST(MagnifierScale, AfterTheFirstStepOfExampleOne)
{
    auto s = MagnifierScale(2, 5.0 / 3, 1, -2.0 / 9);
    EXPECT_EQ(s.lex, 10);
    EXPECT_EQ(s.ley, 1);
    EXPECT_EQ(s.x0, 1.8);
    EXPECT_THROW(MagnifierScale(2, 2, 1, -1), StepFault);
    EXPECT_THROW(MagnifierScale(1, 2, 0.5, 0.5), StepFault);
}
