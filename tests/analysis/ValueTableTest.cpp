// The table of values: its rows, its texts and its refusals.
#include "analysis/ValueTable.h"

#include "evaluation/mathVell.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {
// The expected tables and messages below are written with a decimal comma, so the mark is set once
// before the tests start.
class CommaMark : public ::testing::Environment {
public:
    void SetUp() override { SetDecimalMark(','); }
};
// The variable exists only for its initialiser, which registers the environment ahead of the test
// run. GoogleTest owns and deletes the object.
[[maybe_unused]] auto* const commaMark = ::testing::AddGlobalTestEnvironment(new CommaMark);

// n must not be negative, as the cast would turn it into a huge length. Whole therefore takes at
// most 17 characters, which with its three trailing blanks make a column of 20.
std::string Blanks(int n) { return std::string(std::size_t(n), ' '); }
// A whole number as the table writes it: right-aligned, three blanks for the decimals.
std::string Whole(const std::string& digits) { return Blanks(17 - int(digits.size())) + digits + "   "; }

TEST(ValueTable, RowsFromVonToBisIncluded)
{
    struct R { const char* term; const char* from; const char* to; const char* step; std::size_t rows;
               long double lastX; };
    // The end counts as a row if a step lands on it, even when the step is rounded: three times
    // 1/3 still reaches 1. With 0.3 the last row is 0,9, since 1,2 would lie beyond. Bounds and
    // step are terms, so Pi and wur(4) work, and a decimal point is read as well as a comma. Equal
    // bounds give one row.
    for (const R& r : {R{"x^2", "-2", "2", "1", 5, 2}, R{"x", "0", "1", "0,1", 11, 1},
                       R{"x", "0", "1", "1/3", 4, 1}, R{"x", "0", "1", "0.3", 4, 0.9L},
                       R{"x", "Pi", "Pi", "1", 1, 3.14159265358979323846L},
                       R{"x", "-1", "1", "wur(4)", 2, 1}}) {
        const ValueTable t = MakeValueTable(r.term, r.from, r.to, r.step);
        EXPECT_EQ(t.message, "") << r.step;
        ASSERT_EQ(t.rows.size(), r.rows) << r.step;
        EXPECT_NEAR(double(t.rows.back().x), double(r.lastX), 1e-15) << r.step;
    }
}

TEST(ValueTable, ValuesSlopesAndFailures)
{
    // Failing rows must not leak into the caller's LastError; their reasons are kept in the rows
    // themselves.
    LastError = "vorher";
    const ValueTable t = MakeValueTable("ln(x)", "-1", "2", "1");
    EXPECT_EQ(LastError, "vorher");
    LastError.clear();
    // The rows are x = -1, 0, 1 and 2. The first two fail, and the table still goes on to the
    // others.
    ASSERT_EQ(t.rows.size(), 4u);
    EXPECT_FALSE(t.rows[0].valueOk);
    EXPECT_EQ(t.rows[0].error, "Logarithmus von -1");
    EXPECT_FALSE(t.rows[1].valueOk);
    EXPECT_EQ(t.rows[1].error, "Logarithmus von 0");
    EXPECT_TRUE(t.rows[2].valueOk && t.rows[2].slopeOk);
    EXPECT_NEAR(double(t.rows[2].slope), 1.0, 1e-9);
    EXPECT_NEAR(double(t.rows[3].value), std::log(2.0), 1e-15);
    EXPECT_NEAR(double(t.rows[3].slope), 0.5, 1e-9);

    const std::vector<std::string> lines = TableLines(t);
    // A heading and a rule come before the four rows, so row i is found in lines[i + 2].
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], Blanks(16) + "x" + Blanks(3) + "  " + Blanks(13) + "f(x)" + Blanks(3) + "  "
                            + Blanks(12) + "f'(x)" + Blanks(3));
    EXPECT_EQ(lines[1], std::string(64, '\x97'));
    const std::string dash = Blanks(16) + "\x97" + Blanks(3);
    EXPECT_EQ(lines[2], Blanks(13) + "-  1   " + "  " + dash + "  " + dash + "  Logarithmus von -1");
    EXPECT_EQ(lines[4], Whole("1") + "  " + Whole("0") + "  " + Whole("1"));
    // Cut after 44 characters: two columns of 20 and two gaps of 2. The slope's digits are thus
    // left out of the comparison. ln(2) is rounded to 16 characters and padded with four blanks to
    // fill its column.
    EXPECT_EQ(lines[5].substr(0, 44), Whole("2") + "  " + "    0,693 147 180 56" + "  ");

    // A value that can be computed where the slope does not exist: a dash and no message.
    const ValueTable edge = MakeValueTable("wur(x)", "0", "0", "1");
    ASSERT_EQ(edge.rows.size(), 1u);
    EXPECT_TRUE(edge.rows[0].valueOk);
    EXPECT_FALSE(edge.rows[0].slopeOk);
    EXPECT_EQ(edge.rows[0].error, "");

    // A number longer than 20 characters widens its column for every row.
    const std::vector<std::string> wide = TableLines(MakeValueTable("x^3/3", "-6", "-5", "1"));
    // -125/3 needs 21 characters, so the middle column grows by one: its heading gets 14 blanks
    // instead of 13 and the rule is 20 + 2 + 21 + 2 + 20 = 65 long.
    ASSERT_EQ(wide.size(), 4u);
    EXPECT_EQ(wide[0], Blanks(16) + "x" + Blanks(3) + "  " + Blanks(14) + "f(x)" + Blanks(3) + "  "
                           + Blanks(12) + "f'(x)" + Blanks(3));
    EXPECT_EQ(wide[1], std::string(65, '\x97'));
    EXPECT_EQ(wide[2], Blanks(13) + "-  6   " + "  " + Blanks(13) + "-  72   " + "  " + Blanks(15) + "36   ");
    EXPECT_EQ(wide[3], Blanks(13) + "-  5   " + "  " + "-  41,666 666 666 667" + "  " + Blanks(15) + "25   ");
}

TEST(ValueTable, TabSeparatedForASpreadsheet)
{
    const ValueTable t = MakeValueTable("x^2", "-1,5", "0", "1,5");
    // Unlike the window's text, this has no padding, no grouping of digits and no blank after the
    // minus sign, so "-  1" there corresponds to "-1" here. Each line ends in a plain line feed.
    EXPECT_EQ(TableTabText(t), "x\tf(x)\tf'(x)\n-1,5\t2,25\t-3\n0\t0\t0\n");
    const ValueTable f = MakeValueTable("1/x", "0", "0", "1");
    // The reason of a failed row becomes a fourth field, which the heading does not name.
    EXPECT_EQ(TableTabText(f), "x\tf(x)\tf'(x)\n0\t\x97\t\x97\tDiv. durch Null\n");
}

TEST(ValueTable, RefusesWhatMakesNoTable)
{
    struct R { const char* from; const char* to; const char* step; const char* message; };
    // The literals are split before "er" because a hex escape takes in every hex digit that
    // follows: in one piece, the e would be read as part of \xDF.
    const R cases[] = {
        {"abc", "1", "1", "Fehler: \"von\" ist keine Zahl!"},
        {"0", "x)", "1", "Fehler: \"bis\" ist keine Zahl!"},
        {"0", "1", "ln(0)", "Fehler: \"Schritt\" ist keine Zahl!"},
        {"0", "1", "0", "Fehler: Der Schritt muss gr\xF6\xDF" "er als 0 sein!"},
        {"0", "1", "-1", "Fehler: Der Schritt muss gr\xF6\xDF" "er als 0 sein!"},
        {"1", "0", "1", "Fehler: \"bis\" ist kleiner als \"von\"!"},
    };
    for (const R& r : cases) {
        const ValueTable t = MakeValueTable("x", r.from, r.to, r.step);
        EXPECT_EQ(t.message, r.message) << r.from << " " << r.to << " " << r.step;
        EXPECT_TRUE(t.rows.empty());
    }
    // From 0 to 10000 in steps of 1 would be 10001 rows, one over the limit. The tiny step asks
    // for about 10^304 rows, more than an integer type can count, and has to end at the same
    // limit. Here the rows made so far are kept along with the message.
    for (const char* step : {"1", "1/10^300"}) {
        const ValueTable big = MakeValueTable("x", "0", "10000", step);
        EXPECT_EQ(big.rows.size(), 10000u) << step;
        EXPECT_NE(big.message.find("10000 Zeilen"), std::string::npos);
    }
    // Exactly 10000 rows still fit, so there is no message.
    EXPECT_EQ(MakeValueTable("x", "0", "9999", "1").message, "");
}

// f' is exact, and missing exactly where it does not exist; values worked out by hand.
TEST(ValueTable, ExactSlopes)
{
    // The slope is compared only where exists is true.
    struct S { const char* term; const char* x; bool exists; long double slope; };
    const S cases[] = {
        {"ln(x)", "0,0001", true, 10000},            // 1/x
        {"1/x", "0,00001", true, -1e10L},            // -1/x²
        {"x^2-4", "-4999", true, -9998},             // 2x
        {"int(x)", "3", false, 0},                   // a jump
        {"int(x)", "3,5", true, 0},
        {"abs(x)", "0", false, 0},                   // a corner
        {"abs(x)", "-2", true, -1},
        {"abs(x^3)", "0", true, 0},                  // smooth through its zero
        {"rou(x)", "2,5", false, 0},
        {"x*abs(x)", "0", false, 0},                 // abs has no slope at 0, so neither has the product
        {"sin(x)", "Pi", true, -1},
        {"exp(x)", "1", true, 2.718281828459045235360287L},
        {"wur(x)", "4", true, 0.25L},
        {"asn(x)", "1", false, 0},                   // infinitely steep
        {"x^3", "-2", true, 12},
        {"1/(x-1)^2", "3", true, -0.25L},            // -2/(x-1)³
    };
    for (const S& c : cases) {
        // Equal bounds give a single row at x, whatever the step.
        const ValueTable t = MakeValueTable(c.term, c.x, c.x, "1");
        ASSERT_EQ(t.rows.size(), 1u) << c.term;
        // Every term here has a value at its x, even where the slope is missing, so a missing
        // slope must not make the value fail.
        EXPECT_TRUE(t.rows[0].valueOk) << c.term;
        EXPECT_EQ(t.rows[0].slopeOk, c.exists) << c.term << " at " << c.x;
        if (c.exists) {
            // The limit is absolute up to a slope of 1 and relative above it: 1e-7 for the slope
            // -1e10. Since 1e-17 is finer than a double resolves near 1, the difference must stay
            // in long double.
            EXPECT_LE(fabsl(t.rows[0].slope - c.slope), 1e-17L * std::max(1.0L, fabsl(c.slope)))
                << c.term << " at " << c.x << ": " << double(t.rows[0].slope);
        }
    }
    // int at every whole number: a dash in the window and on the clipboard, nothing else.
    const ValueTable steps = MakeValueTable("int(x)", "-2", "2", "1/2");
    ASSERT_EQ(steps.rows.size(), 9u);
    // Starting at -2 in halves, even indexes are whole numbers, where int jumps, and odd ones lie
    // between the jumps.
    for (std::size_t i = 0; i < steps.rows.size(); ++i)
        EXPECT_EQ(steps.rows[i].slopeOk, i % 2 == 1) << i;
    EXPECT_EQ(TableTabText(MakeValueTable("int(x)", "1", "1", "1")), "x\tf(x)\tf'(x)\n1\t1\t\x97\n");
}

// The window and the clipboard show the same digits: 15 significant ones at most, no noise.
TEST(ValueTable, NoNoiseDigitsAndTheSameNumberInWindowAndClipboard)
{
    const ValueTable t = MakeValueTable("x^2-4", "-4999", "-4999", "1");
    const std::vector<std::string> lines = TableLines(t);
    ASSERT_EQ(lines.size(), 3u);
    // 24 990 001 - 4 and -9 998, exact.
    EXPECT_NE(lines[2].find("24 989 997   "), std::string::npos) << lines[2];
    // The three trailing blanks in the search text stand where decimals would be, so a noise digit
    // after the number would make the search fail.
    EXPECT_NE(lines[2].find("- 9 998   "), std::string::npos) << lines[2];
    EXPECT_EQ(TableTabText(t), "x\tf(x)\tf'(x)\n-4999\t24989997\t-9998\n");

    // 0,1 + 0,2 is not exactly 0,3 in binary, but the table shows 0,3.
    EXPECT_EQ(TableTabText(MakeValueTable("x+0,2", "0,1", "0,1", "1")), "x\tf(x)\tf'(x)\n0,1\t0,3\t1\n");
    // 10^7 + 0,1: 15 digits, then zeros; the same in the window.
    const ValueTable big = MakeValueTable("x+0,1", "1234567890", "1234567890", "1");
    EXPECT_EQ(TableTabText(big), "x\tf(x)\tf'(x)\n1234567890\t1234567890,1\t1\n");
    // The two blanks after the 1 rule out a further decimal in the window.
    EXPECT_NE(TableLines(big)[2].find("1234 567 890,1  "), std::string::npos) << TableLines(big)[2];

    // Beyond 10^15 both write the general number format: 10^4777 is no INF in the window.
    const ValueTable huge = MakeValueTable("10^4777*x", "1", "1", "1");
    EXPECT_EQ(TableTabText(huge), "x\tf(x)\tf'(x)\n1\t1E4777\t1E4777\n");
    EXPECT_NE(TableLines(huge)[2].find("1E4777"), std::string::npos) << TableLines(huge)[2];
    EXPECT_EQ(TableLines(huge)[2].find("INF"), std::string::npos);
}

TEST(ValueTable, DefaultFieldsAreTermsAtAnyScale)
{
    // Zoomed in far: the fields must read back as the picture's range and a sixteenth of it.
    for (long double w : {1e-3L, 1e-5L, 1e-9L, 1e-15L}) {
        // The width is taken from the rounded bounds, because 0.3 + w cannot be held exactly and
        // the loss counts when w is 1e-15.
        const long double from = 0.3L, to = 0.3L + w, width = to - from;
        const TableRange r = DefaultTableRange(from, to);
        LastError.clear();
        const long double a = TermNumber(r.from), b = TermNumber(r.to), step = TermNumber(r.step);
        EXPECT_EQ(LastError, "") << r.from << " " << r.to << " " << r.step;
        // Errors are measured against the picture's width: at 1e-15 a bound may be off by no more
        // than 1e-21, so a text with too few digits would fail here.
        EXPECT_NEAR(double((a - from) / width), 0, 1e-6) << r.from;
        EXPECT_NEAR(double((b - to) / width), 0, 1e-6) << r.to;
        EXPECT_NEAR(double(step / (width / 16)), 1, 1e-12) << r.step;
    }
}

TEST(ValueTable, DefaultsFromThePicture)
{
    struct D { long double from, to; const char* a; const char* b; const char* step; };
    // Bounds move inward to multiples of the step: -4,5 and 3,25 become -4 and 3, and -720 to 720
    // with step 50 becomes -700 to 700. The last two cases mark a change of step: a width of 40
    // still gets 1, while 41 gets 2, which moves the start from -1 to 0.
    for (const D& d : {D{-8, 8, "-8", "8", "1"}, D{-1, 15, "-1", "15", "1"}, D{-4.5L, 3.25L, "-4", "3", "1"},
                       D{-0.08L, 0.08L, "-0,08", "0,08", "0,01"}, D{-16, 16, "-16", "16", "1"},
                       D{-720, 720, "-700", "700", "50"}, D{-8000, 8000, "-8000", "8000", "500"},
                       D{-1, 39, "-1", "39", "1"}, D{-1, 40, "0", "40", "2"}}) {
        const TableRange r = DefaultTableRange(d.from, d.to);
        EXPECT_EQ(r.from, d.a);
        EXPECT_EQ(r.to, d.b);
        EXPECT_EQ(r.step, d.step);
    }
}
} // namespace
