// TermValue: precedence, grouping, number reading, the function table and the messages.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "evaluation/mathVell.h"

namespace {

const long double kPi = 3.141592653589793238462643383279502884L;
// Radians per degree, kPi / 180, for the functions whose names end in "_".
const long double kDegree = 0.017453292519943295769236907684886127L;

// Keeps the compiler from folding library calls with its own, exactly rounded arithmetic.
long double Opaque(long double v) {
  // A volatile has to be read at run time, so sinl and the others are really called and can be
  // compared bit for bit with the evaluator's results.
  volatile long double kept = v;
  return kept;
}

// The decimal mark and LastError are global. Each test starts with a comma and no message, and the
// comma is put back afterwards because some tests switch to a point.
class Evaluator : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDecimalMark(',');
    LastError.clear();
  }
  void TearDown() override { SetDecimalMark(','); }
};

struct Case {
  std::string term;
  long double x;
  long double value;
  std::string message;   // LastError afterwards; empty when nothing is recorded
};

// LastError has to be emptied for each case, because an evaluation without a fault leaves the old
// message standing. Values are compared exactly, without a tolerance, so the expected expressions
// must round just as the evaluator does.
void ExpectCases(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    LastError.clear();
    const long double v = TermValue(c.term, c.x);
    EXPECT_EQ(v, c.value) << "term «" << c.term << "» at x=" << double(c.x);
    EXPECT_EQ(LastError, c.message) << "term «" << c.term << "»";
  }
}

// The term is split at its weakest operator and an empty operand counts as 0. So "2*-3" is "2*"
// minus 3, that is 0 - 3 = -3, and "x^-1" is x^0 - 1 = 0. "/" splits before ":", which makes
// "6/2:3" equal to 6 / (2:3) = 9, while "6:2/3" is (6:2) / 3 = 1. Equal operators group from the
// left: "2^3^2" is 8^2 = 64.
TEST_F(Evaluator, PrecedenceAndGrouping) {
  ExpectCases({
      {"2-3-4", 0, -5, ""},
      {"2-3+4", 0, 3, ""},
      {"2+3-4", 0, 1, ""},
      {"2^3^2", 0, 64, ""},
      {"-x^2", 3, -9, ""},
      {"1/2*x", 4, 2, ""},
      {"6/2/3", 0, 1, ""},
      {"6/2:3", 0, 9, ""},
      {"6:2/3", 0, 1, ""},
      {"2\xB7" "3+1", 0, 7, ""},     // middle dot, byte 183
      {"12/2\xB7" "3", 0, 18, ""},   // the dot splits before "/": (12/2)·3
      {"2*3\xB7" "4", 0, 24, ""},
      {"2*-3", 0, -3, ""},
      {"x^-1", 5, 0, ""},
      {"x^(-1)", 4, 0.25L, ""},
      {"2*(-3)", 0, -6, ""},
      {"--2", 0, -2, ""},            // "0--2" is ("0-") - 2
      {"-(2-5)", 0, 3, ""},
      {"(x+1)2", 1, 2, ""},
      {"((x))", 3, 3, ""},
      {"(1+2)*(3+4)", 0, 21, ""},
      {"2*", 0, 0, ""},
      {"x+", 3, 3, ""},
      {" 1 /  2 * x ", 4, 2, ""},
  });
}

// Exponents are rounded to the nearest integer, halves to the even one: 0,5 becomes 0, 2,5 becomes
// 2 and 3,5 becomes 4, so 2^3,5 is 16; -3,5 becomes -4 and gives 0,0625. 100000,4 rounds to 100000
// and is still accepted. 2^16383 is the highest power of two that an 80-bit long double holds.
TEST_F(Evaluator, EveryPowerHasAnIntegerExponentRoundedHalfToEven) {
  ExpectCases({
      {"x^0,5", 7, 1, ""},
      {"x^2,5", 3, 9, ""},
      {"x^3,5", 2, 16, ""},
      {"2^(-2,5)", 0, 0.25L, ""},
      {"2^(-3,5)", 0, 0.0625L, ""},
      {"0^0", 0, 1, ""},
      {"(-2)^3", 0, -8, ""},
      {"x^100000", 1, 1, ""},
      {"x^100000,4", 1, 1, ""},
      {"x^(-100000)", 1, 1, ""},
      {"2^16383", 0, std::ldexp(1.0L, 16383), ""},
  });
}

// The call in which the fault arises records its own piece of text and returns 0, and the calls
// around it carry on with that 0. In "2*(1e4000*1e4000)+3" the bracket becomes 0 and the result is
// 2*0 + 3 = 3. Exponents beyond 100000 in size are faults even where x is 1, and the limit applies
// after rounding: 100000,6 becomes 100001.
TEST_F(Evaluator, ArithmeticFaultsAreCaughtByTheInnermostCall) {
  ExpectCases({
      {"0^(-1)", 0, 0, "Fehler in 0^(-1)"},
      {"1+exp(20000)", 0, 1, "Fehler in exp(20000)"},
      {"2^16384", 0, 0, "Fehler in 2^16384"},
      {"1+x^100001", 1, 1, "Fehler in x^100001"},
      {"x^100000,6", 1, 0, "Fehler in x^100000,6"},
      {"x^(-100001)", 1, 0, "Fehler in x^(-100001)"},
      {"2^1e20", 0, 0, "Fehler in 2^1e20"},
      {"2^1e4000", 0, 0, "Fehler in 2^1e4000"},
      {"1e3000^(-2)", 0, 0, "Fehler in 1e3000^(-2)"},
      {"1e4000*1e4000", 0, 0, "Fehler in 1e4000*1e4000"},
      {"1e4000\xB7" "1e4000", 0, 0, "Fehler in 1e4000\xB7" "1e4000"},
      {"1,1e4932+1,1e4932", 0, 0, "Fehler in 1,1e4932+1,1e4932"},
      {"-1e4932-1e4932", 0, 0, "Fehler in 0-1e4932-1e4932"},   // with the "0" of the sign
      {"1e4932/0,5", 0, 0, "Fehler in 1e4932/0,5"},
      {"1e4000/(1/1e3000)", 0, 0, "Div. durch Null"},      // 1E-3000 is below the guard
      {"2*(1e4000*1e4000)+3", 0, 3, "Fehler in 1e4000*1e4000"},
      {"asn(1e3000)", 0, 0, "Fehler in asn(1e3000)"},          // a*a overflows
      {"acs(1e3000)+2", 0, 2, "Fehler in acs(1e3000)"},
  });
}

// Here the message is the name followed by its argument text, without "Fehler in" and without
// blanks. The value is 0 as with other faults, so "1+as_(1e3000)" still gives 1.
TEST_F(Evaluator, SevenNamesCatchTheirOwnFaultWithNameAndArgumentText) {
  ExpectCases({
      {"as_(1e3000)", 0, 0, "as_(1e3000)"},
      {"ac_ 1e3000", 0, 0, "ac_1e3000"},
      {"1+as_(1e3000)", 0, 1, "as_(1e3000)"},
  });
}

// The number in the message is closing minus opening brackets, so "((x" reports -2. "(x+1" is
// still split at "+": its left part "(x" fails and counts as 0, so the result is 0 + 1 = 1. In
// "-(x" the sign lies beyond the open bracket, no split is found, and the syntax message is the
// one that remains.
TEST_F(Evaluator, BracketMessages) {
  ExpectCases({
      {"(x", 2, 0, "(x|-1 Klammern zu viel!"},
      {"x)", 2, 0, "Syntaxf. in x)"},          // the bracket message is replaced
      {"(x+1", 2, 1, "(x|-1 Klammern zu viel!"},
      {"((x*2", 2, 0, "((x|-2 Klammern zu viel!"},
      {"-(x", 2, 0, "Syntaxf. in 0-(x"},
      {"x))*2", 2, 0, "Syntaxf. in x))"},
      {"(2+3))", 0, 0, "Syntaxf. in 2+3)"},
      {"sin(x))", 0, 0, "Syntaxf. in x)"},
      {"((2)", 0, 0, "(2|-1 Klammern zu viel!"},
  });
}

// A function name takes only the operand next to it, so "sin x^2" is the square of sin(x); a name
// without an argument works on 0. "int" goes down to the next integer, -4,1 to -5. The results of
// "rou" fit adding 0,5 and cutting off the fraction: -2,7 + 0,5 = -2,2 gives -2. The inverse
// functions in degrees are expected as value * 180 / kPi, in that order, since another order could
// round differently.
TEST_F(Evaluator, FunctionsNeedNoBracketsAndBindTightest) {
  const long double x = Opaque(1.25L);
  const long double one = Opaque(1);
  ExpectCases({
      {"sinx", x, sinl(x), ""},
      {"sin(x)", x, sinl(x), ""},
      {"sin x^2", x, sinl(x) * sinl(x), ""},
      {"sin", 0, 0, ""},
      {"lnx", x, logl(x), ""},
      {"ln(x)+1", x, logl(x) + 1, ""},
      {"ln(x+1)", x, logl(x + 1), ""},
      {"cos(x)", x, cosl(x), ""},
      {"atn(x)", x, atanl(x), ""},
      {"abs(-x)", x, x, ""},
      {"exp(x)", x, expl(x), ""},
      {"wur(x)", x, sqrtl(x), ""},
      {"tan(x)", x, sinl(x) / cosl(x), ""},
      {"si_(x)", x, sinl(x * kDegree), ""},
      {"co_(x)", x, cosl(x * kDegree), ""},
      {"ta_(x)", x, sinl(x * kDegree) / cosl(x * kDegree), ""},
      {"at_(1)", 0, atanl(one) * 180 / kPi, ""},
      {"as_(1)", 0, kPi / 2 * 180 / kPi, ""},
      {"ac_(-1)", 0, kPi * 180 / kPi, ""},
      {"asn(1)", 0, kPi / 2, ""},
      {"acs(-1)", 0, kPi, ""},
      {"lg(1)", 0, 0, ""},
      {"int(4,9)", 0, 4, ""},
      {"int(-4,1)", 0, -5, ""},
      {"rou(2,5)", 0, 3, ""},
      {"rou(-2,5)", 0, -2, ""},
      {"rou(-2,7)", 0, -2, ""},
      {"Pi", 0, kPi, ""},
      {"x", 2, 2, ""},
  });
  // These results need not be exact in the last bit, so they are compared as double within 1e-15.
  EXPECT_NEAR(double(TermValue("lg(1000)", 0)), 3.0, 1e-15);
  EXPECT_NEAR(double(TermValue("lb(8)", 0)), 3.0, 1e-15);
  EXPECT_NEAR(double(TermValue("si_(30)", 0)), 0.5, 1e-15);
  EXPECT_NEAR(double(TermValue("ta_(45)", 0)), 1.0, 1e-15);
}

// Only the exact spelling counts: "Pi" is known, "pi" and "PI" are not. A number directly before a
// name or bracket is no product, so "2x" is an error. A tab is not removed like a blank and
// therefore ends up in the message.
TEST_F(Evaluator, NamesAreCaseSensitiveAndUnknownNamesAreSyntaxErrors) {
  ExpectCases({
      {"pi", 0, 0, "Syntaxf. in pi"},
      {"X", 0, 0, "Syntaxf. in X"},
      {"PI", 0, 0, "Syntaxf. in PI"},
      {"Sin(x)", 0, 0, "Syntaxf. in Sin(x)"},
      {"sgn(x)", 0, 0, "Syntaxf. in sgn(x)"},
      {"2x", 0, 0, "Syntaxf. in 2x"},
      {"2(x+1)", 0, 0, "Syntaxf. in 2(x+1)"},
      {"*2", 0, 0, "Syntaxf. in *2"},
      {"abc", 0, 0, "Syntaxf. in abc"},
      {"x\t", 0, 0, "Syntaxf. in x\t"},
      {"a b c", 0, 0, "Syntaxf. in abc"},   // the message quotes the blank-free term
  });
}

// The value is quoted with up to 15 significant digits and the current decimal mark: 1/3 - 1
// appears as -0,666666666666667. Related functions share one text, so "as_" reports as "asn" and
// "lg" and "lb" report like "ln". Of two faults the later one stands in LastError, which shows
// that the left operand is evaluated before the right.
TEST_F(Evaluator, GuardedFunctionMessagesQuoteTheValueInTheGeneralFormat) {
  ExpectCases({
      {"ln(0)", 0, 0, "Logarithmus von 0"},
      {"ln(-1)", 0, 0, "Logarithmus von -1"},
      {"ln(x)", -0.000001L, 0, "Logarithmus von -1E-6"},
      {"lg(-2,5e20)", 0, 0, "Logarithmus von -2,5E20"},
      {"lb(0,5-1)", 0, 0, "Logarithmus von -0,5"},
      {"ln(1/3-1)", 0, 0, "Logarithmus von -0,666666666666667"},
      {"asn(1,5)", 0, 0, "asn1,5"},
      {"as_(1,5)", 0, 0, "asn1,5"},
      {"acs(2)", 0, 0, "acs2"},
      {"ac_(-2)", 0, 0, "acs-2"},
      {"wur(-4)", 0, 0, "Fehler:neg. Wurzel"},
      {"wur(0)", 0, 0, ""},
      {"1/0", 0, 0, "Div. durch Null"},
      {"1:(x-x)", 3, 0, "Div. durch Null"},
      {"ln(0)+1/0", 0, 0, "Div. durch Null"},     // the right part is evaluated last
      {"1/0+ln(0)", 0, 0, "Logarithmus von 0"},
      {"ln(1)", 0, 0, ""},
  });
}

// A number may hold one decimal mark, comma or point, whatever the current mark; a second one is a
// syntax error. An exponent takes no sign, because the term is split at the minus first: "1e-5" is
// "1e" minus 5, that is 1 - 5 = -4. Numbers too large for a long double are syntax errors rather
// than infinity, while a zero stays 0 under any exponent.
TEST_F(Evaluator, ReadsNumbersWithEitherDecimalMark) {
  ExpectCases({
      {"1,5", 0, 1.5L, ""},
      {"1.5", 0, 1.5L, ""},
      {",5", 0, 0.5L, ""},
      {"5.", 0, 5, ""},
      {".", 0, 0, ""},
      {"+,", 0, 0, ""},
      {"+5", 0, 5, ""},
      {"2e3", 0, 2000, ""},
      {"2E3", 0, 2000, ""},
      {"1,5e2", 0, 150, ""},
      {"1e", 0, 1, ""},
      {"1e-5", 0, -4, ""},
      {"0e99999999", 0, 0, ""},
      {"007", 0, 7, ""},
      {"0,1", 0, 0.1L, ""},
      {"123456789,123456789", 0, 123456789.123456789L, ""},
      {"18446744073709551615", 0, 18446744073709551615.0L, ""},
      {"12345678901234567890123", 0, 12345678901234567890123.0L, ""},
      {"0,00000000000000000000000000000001", 0, 1e-32L, ""},
      {"1,18e4932", 0, 1.18e4932L, ""},
      {"1.000,5", 0, 0, "Syntaxf. in 1.000,5"},
      {"1,2,3", 0, 0, "Syntaxf. in 1,2,3"},
      {"e5", 0, 0, "Syntaxf. in e5"},
      {"1e2e3", 0, 0, "Syntaxf. in 1e2e3"},
      {"1e4933", 0, 0, "Syntaxf. in 1e4933"},
      {"1e99999999999999999999", 0, 0, "Syntaxf. in 1e99999999999999999999"},
      {"1\xA0", 0, 0, "Syntaxf. in 1\xA0"},    // a non-breaking space is not a blank
  });
  // With a point as the mark the same spellings are read, and only the number quoted in a message
  // changes its look.
  SetDecimalMark('.');
  ExpectCases({
      {"1,5", 0, 1.5L, ""},
      {"1.5", 0, 1.5L, ""},
      {"1.000,5", 0, 0, "Syntaxf. in 1.000,5"},
      {"ln(-1,5)", 0, 0, "Logarithmus von -1.5"},
  });
}

TEST_F(Evaluator, TooSmallNumbersReadSilentlyAsSubnormalOrZero) {
  // No sign can precede an exponent, so the tiny values are written out in full.
  const std::string subnormal = "0," + std::string(4940, '0') + "1";       // 1E-4941
  // The zeros put the 1 at decimal place 4941 above and 4961 here. The smallest subnormal of an
  // 80-bit long double is near 3.6E-4951, so the first value can still be held and the second
  // becomes 0.
  const std::string vanishing = "0," + std::string(4960, '0') + "1";       // 1E-4961
  EXPECT_EQ(TermValue(subnormal, 0), std::strtold("1e-4941", nullptr));
  EXPECT_EQ(std::fpclassify(TermValue(subnormal, 0)), FP_SUBNORMAL);
  EXPECT_EQ(TermValue(vanishing, 0), 0);
  // Neither loss of precision nor a value vanishing to 0 is reported as a fault.
  EXPECT_EQ(LastError, "");
}

TEST_F(Evaluator, BlankTermsAndTermNumber) {
  ExpectCases({
      {"", 5, 0, ""},
      {"   ", 5, 0, ""},
  });
  EXPECT_EQ(TermNumber("1/2"), 0.5L);
  // TermNumber evaluates with x at 0, so a term in x is accepted and raises no message.
  EXPECT_EQ(TermNumber("x"), 0);
  EXPECT_EQ(TermNumber(""), 0);
  // Checked before the faulty term below, to show that none of the calls so far recorded anything.
  EXPECT_EQ(LastError, "");
  EXPECT_EQ(TermNumber("abc"), 0);
  EXPECT_EQ(LastError, "Syntaxf. in abc");
}

TEST_F(Evaluator, NeverClearsTheLastMessage) {
  // Any text would do: the evaluator only ever writes this variable, so a caller that wants to
  // know about a fault must empty it before the call.
  LastError = "alt";
  EXPECT_EQ(TermValue("x+1", 1), 2);
  // The calls matter for the message: working out a slope must not clear it either.
  EXPECT_EQ(TermSlope("x^2", 1), TermSlope("x^2", 1));
  EXPECT_EQ(LastError, "alt");
}

// The fault arises where x is read, so only "x" is quoted and it counts as 0: infinity + 1 gives 0
// + 1 = 1, and 2 times NaN gives 0.
TEST_F(Evaluator, NonFiniteXIsAFaultOfTheCallThatReadsIt) {
  const long double inf = HUGE_VALL;
  ExpectCases({
      {"x+1", inf, 1, "Fehler in x"},
      {"2*x", std::nanl(""), 0, "Fehler in x"},
  });
}

// An empty text counts as blank, a tab does not, in line with the evaluator, which removes only
// character 32.
TEST(IsBlank, OnlyCode32Counts) {
  EXPECT_TRUE(IsBlank(""));
  EXPECT_TRUE(IsBlank("   "));
  EXPECT_FALSE(IsBlank(" a"));
  EXPECT_FALSE(IsBlank("\t"));
}

TEST(Helpers, TextHelpers) {
  SetDecimalMark(',');
  EXPECT_EQ(RemoveBlanks(" 1 + x  "), "1+x");
  // Positions count from 1, so 4 is the opening bracket of "sin(x)". A start beyond the end gives
  // an empty text instead of an exception.
  EXPECT_EQ(TailFrom("sin(x)", 4), "(x)");
  EXPECT_EQ(TailFrom("ln", 3), "");
  EXPECT_EQ(TailFrom("ln", 7), "");
  // Both marks turn into the current one, even if that leaves two of them; the number reader
  // rejects such a text later.
  EXPECT_EQ(NormalizeDecimal("1.5,2"), "1,5,2");
  SetDecimalMark('.');
  EXPECT_EQ(NormalizeDecimal("1.5,2"), "1.5.2");
  // This test does not use the Evaluator fixture, so it puts the comma back itself.
  SetDecimalMark(',');
}

// The results fit a scan from the right end that counts brackets and takes the first operator
// outside them. "2-3-4" thus splits at its last minus, which makes equal operators group from the
// left. In "(x+1" the plus comes before the open bracket is met, so it splits; in "x)+(y" it comes
// after one and does not. Without a split, only an unbalanced count leaves a message. An operator
// in first place is ignored, as "+5" shows.
TEST(Helpers, SplitAtOperator) {
  struct Split {
    const char* term;
    char op;
    bool found;
    const char* left;
    const char* right;
    const char* message;
  };
  const Split cases[] = {
      {"2-3-4", '-', true, "2-3", "4", ""},
      {"(1+2)*3+4", '+', true, "(1+2)*3", "4", ""},
      {"(1+2)*3", '+', false, "", "", ""},
      {"+5", '+', false, "", "", ""},
      {"0-x", '-', true, "0", "x", ""},
      {"(x+1", '+', true, "(x", "1", ""},
      {"(x", '+', false, "", "", "(x|-1 Klammern zu viel!"},
      {"x)", '*', false, "", "", "x)|1 Klammern zu viel!"},
      {"x)+(y", '+', false, "", "", ""},
      {"a-b)(c", '-', true, "a", "b)(c", ""},
  };
  for (const Split& c : cases) {
    LastError.clear();
    // Fresh strings for each case, so the empty parts expected without a split show that the
    // function left them empty.
    std::string left, right;
    EXPECT_EQ(SplitAtOperator(c.term, c.op, left, right), c.found) << c.term;
    EXPECT_EQ(left, c.left) << c.term;
    EXPECT_EQ(right, c.right) << c.term;
    EXPECT_EQ(LastError, c.message) << c.term;
  }
}

}  // namespace
