// The parsed term against the text walker it replaced: the same value bit for bit and the
// same message, on random terms and values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "evaluation/TextWalker.h"
#include "evaluation/mathVell.h"

namespace {

// Repeated entries weight the draw: x and either bracket come up four times as often as lg.
// Incomplete numbers, both decimal marks, unknown letters and odd bytes are included on purpose,
// so that the error messages are compared as well as the values.
const std::vector<std::string> kTokens = {
    "x", "x", "x", "x", "Pi", "pi", "0", "1", "2", "3", "7", "10", "0,5", "1.5", ",", ".", "1e",
    "2e3", "1e4000", "1e-4000", "99999", "100001", "100000", "+", "+", "-", "-", "-", "*",
    "\xB7", "/", "/", ":", "^", "^", "(", "(", "(", "(", ")", ")", ")", ")", " ", "lg", "ln",
    "lb", "sin", "cos", "si_", "atn", "asn", "acs", "at_", "as_", "ac_", "co_", "tan", "ta_",
    "abs", "exp", "wur", "int", "rou", "sgn", "e", "E", "a", "l", "t", "1,000.5", "16384",
    "4932", "1e-16", "0,0000000000000001", "1e-15", "1.0000000000000001", "2,5", "-0,5",
    "0,1", "123456789012345678901234", "1e300", "x^2", "(x-1)", "1/x", "Pi/2", "\t", "\x80"};

// The tokens are joined without separators, so neighbours can fuse into something new: "1e"
// followed by "3" reads as the number 1e3.
std::string RandomTerm(std::mt19937_64& random) {
  std::uniform_int_distribution<std::size_t> count(1, 30), pick(0, kTokens.size() - 1);
  std::string term;
  for (std::size_t n = count(random); n > 0; --n) term += kTokens[pick(random)];
  return term;
}

// Draws one of four kinds with equal chance: special values such as -0, infinity and NaN, ordinary
// numbers, quarters from -5 to 5, and numbers scaled by 2^-100 to 2^99. The quarters need the
// signed cast before 20 is subtracted; an unsigned 10 - 20 would wrap to a huge number.
long double RandomX(std::mt19937_64& random) {
  static const long double fixed[] = {0, -0.0L, 1, -1, 2, 0.5L, -1.5L, 1e-6L, 1e-16L, 3e4000L,
                                      -3e4000L, 1e-4950L, std::numeric_limits<long double>::max(),
                                      HUGE_VALL, -HUGE_VALL, std::nanl(""), 1e15L, 4932};
  std::uniform_int_distribution<int> kind(0, 3);
  switch (kind(random)) {
    case 0: return fixed[random() % (sizeof fixed / sizeof fixed[0])];
    case 1: return std::uniform_real_distribution<double>(-10, 10)(random);
    case 2: return (long double)(std::int64_t(random() % 41) - 20) / 4;
    default: return std::ldexp((long double)std::uniform_real_distribution<double>(-1, 1)(random),
                               int(random() % 200) - 100);
  }
}

// Plain == takes 0 and -0 as equal and NaN as unequal to itself, hence the sign test and the
// separate NaN case. The sign of a NaN is not compared.
bool Same(long double a, long double b) {
  return (a == b && std::signbit(a) == std::signbit(b)) || (std::isnan(a) && std::isnan(b));
}

// Compares `terms` random terms, each at two values; reports the first disagreements.
int Compare(std::uint64_t seed, int terms) {
  // The fixed seed gives the same sequence on each run, so a reported disagreement can be
  // reproduced.
  std::mt19937_64 random(seed);
  int disagreements = 0;
  // The cap is tested once per term, and a term has two values, so the result can reach 11.
  for (int i = 0; i < terms && disagreements < 10; ++i) {
    const std::string term = RandomTerm(random);
    for (int k = 0; k < 2; ++k) {
      const long double x = RandomX(random);
      // A non-empty start text shows whether an evaluation without a fault leaves the message
      // alone; starting from an empty one would hide a needless clearing.
      LastError = "vorher";
      const long double expected = WalkerTermValue(term, x);
      const std::string expectedMessage = LastError;
      LastError = "vorher";
      const long double actual = TermValue(term, x);
      if (!Same(actual, expected) || LastError != expectedMessage) {
        ++disagreements;
        // The values are printed as double, so an x of 3e4000 shows as inf although the comparison
        // used the full long double.
        ADD_FAILURE() << "term «" << term << "» x=" << double(x) << ": " << double(actual)
                      << " «" << LastError << "», walker gives " << double(expected) << " «"
                      << expectedMessage << "»";
      }
    }
  }
  return disagreements;
}

// 300000 and 200000 terms at two values each make the million. The mark is set back to the comma
// at the end because it outlasts the test.
TEST(ParsedTerm, AgreesWithTheTextWalkerOnAMillionTermsAndValues) {
  SetDecimalMark(',');
  EXPECT_EQ(Compare(17, 300000), 0);
  SetDecimalMark('.');
  EXPECT_EQ(Compare(18, 200000), 0);
  SetDecimalMark(',');
}

TEST(ParsedTerm, AgreesOnTheLimitsAndOnLongTexts) {
  SetDecimalMark(',');
  // Pairs of texts sit on either side of the length and nesting limits. The others are padded
  // blanks, unclosed brackets, long operator chains, powers that draw on the shared budget, and
  // functions nested without brackets.
  const std::vector<std::string> terms = {
      std::string(kMaxTermLength, 'x'), std::string(kMaxTermLength + 1, '1'),
      std::string(3000, ' ') + "x^2" + std::string(3000, ' '),
      std::string(kMaxNesting - 1, '(') + "x" + std::string(kMaxNesting - 1, ')'),
      std::string(kMaxNesting, '(') + "x" + std::string(kMaxNesting, ')'),
      std::string(kMaxNesting + 5, '(') + "x",
      "-" + std::string(kMaxNesting + 5, '(') + "x",
      [] { std::string s; for (int i = 0; i < 2400; ++i) s += "x-"; return s + "x"; }(),
      [] { std::string s; for (int i = 0; i < 2400; ++i) s += "x^"; return s + "x"; }(),
      [] { std::string s; for (int i = 0; i < 5; ++i) s += "x^100000+"; return s + "x^2"; }(),
      [] { std::string s; for (int i = 0; i < 199; ++i) s += "sin"; return s + "x"; }(),
      [] { std::string s; for (int i = 0; i < 210; ++i) s += "sin"; return s + "x"; }(),
      [] { std::string s; for (int i = 0; i < 150; ++i) s += "(x+"; s += "1"; for (int i = 0; i < 150; ++i) s += ")*2"; return s; }(),
  };
  // 1.0000001 keeps x^100000 finite at about 1.01, -2 makes it overflow, and 0 makes it vanish, so
  // the same text takes different paths.
  for (const std::string& term : terms)
    for (long double x : {1.0000001L, -2.0L, 0.0L}) {
      LastError.clear();
      const long double expected = WalkerTermValue(term, x);
      const std::string expectedMessage = LastError;
      LastError.clear();
      const long double actual = TermValue(term, x);
      EXPECT_TRUE(Same(actual, expected)) << term.substr(0, 60) << " x=" << double(x);
      EXPECT_EQ(LastError, expectedMessage) << term.substr(0, 60);
    }
}

TEST(ParsedTerm, TwoThreadsEvaluateAtOnceEachWithItsOwnMessage) {
  SetDecimalMark(',');
  // The workers clear and set LastError all the time; this text survives in the main thread only
  // if each thread has its own.
  LastError = "bleibt";
  int failures[2] = {0, 0};
  auto work = [&](int k) {
    const std::string term = k == 0 ? "ln(x)" : "1/(x-1)";
    for (int i = 0; i < 20000; ++i) {
      LastError.clear();
      // x runs through -1, -2 and -3, so the expected logarithm message changes from one round to
      // the next and a stale one is noticed.
      const long double x = k == 0 ? -1 - i % 3 : 1;
      const long double v = TermValue(term, x);
      const std::string want = k == 0 ? "Logarithmus von " + std::to_string(-1 - i % 3) : "Div. durch Null";
      // Each thread writes only its own counter, and the counters are read after both joins, so
      // they need no lock.
      if (v != 0 || LastError != want) ++failures[k];
      if (TermValue(k == 0 ? "x^2" : "x^3", 2) != (k == 0 ? 4 : 8)) ++failures[k];
    }
  };
  std::thread a(work, 0), b(work, 1);
  a.join();
  b.join();
  EXPECT_EQ(failures[0], 0);
  EXPECT_EQ(failures[1], 0);
  EXPECT_EQ(LastError, "bleibt");
}

}  // namespace
