// The evaluator against the literal transcription of the rules, on many random terms.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "evaluation/ReferenceEval.h"
#include "evaluation/mathVell.h"

namespace {

// Repeated entries raise the odds: "x", signs and brackets come up more often than others.
// Fragments such as "1e", a lone mark or "a" produce faulty terms, so the messages are compared as
// well as the values.
const std::vector<std::string> kTokens = {
    "x", "x", "x", "Pi", "pi", "0", "1", "2", "3", "10", "0,5", "1.5", ",", ".", "1e", "2e3",
    "1e4000", "99999", "100001", "+", "+", "-", "-", "-", "*", "\xB7", "/", ":", "^", "^", "(",
    "(", "(", ")", ")", ")", " ", "lg", "ln", "lb", "sin", "cos", "si_", "atn", "asn", "acs",
    "at_", "as_", "ac_", "co_", "tan", "ta_", "abs", "exp", "wur", "int", "rou", "sgn", "e",
    "E", "a", "l", "1,000.5", "16384", "4932", "1e-16", "0,0000000000000001"};

// Joins 1 to 40 tokens without regard to syntax; both limits of the distributions are inclusive,
// hence size() - 1.
std::string RandomTerm(std::mt19937& random) {
  std::uniform_int_distribution<std::size_t> count(1, 40), pick(0, kTokens.size() - 1);
  std::string term;
  for (std::size_t n = count(random); n > 0; --n) term += kTokens[pick(random)];
  return term;
}

bool SameValue(long double a, long double b) {
  // Tells 0 from -0, which == alone does not. A NaN equals nothing and so counts as a
  // disagreement.
  return a == b && std::signbit(a) == std::signbit(b);
}

TEST(Differential, AgreesWithTheLiteralRulesOnValueAndMessage) {
  SetDecimalMark(',');
  // The fixed seed makes a failure repeatable.
  std::mt19937 random(20240611);
  const long double xs[] = {0, 2, -1.5L, 1e-6L, 3e4000L};
  int disagreements = 0;
  // Ten disagreements are enough; more would only flood the output.
  for (int i = 0; i < 200000 && disagreements < 10; ++i) {
    const std::string term = RandomTerm(random);
    // The values of x take turns: i = 7 uses xs[2], which is -1.5.
    const long double x = xs[i % 5];
    LastError.clear();
    const long double expected = ReferenceTermValue(term, x);
    const std::string expectedMessage = LastError;
    // Cleared before each evaluator, so that a message from the first cannot pass for one from the
    // second.
    LastError.clear();
    const long double actual = TermValue(term, x);
    if (!SameValue(actual, expected) || LastError != expectedMessage) {
      ++disagreements;
      ADD_FAILURE() << "term «" << term << "» x=" << double(x) << ": " << double(actual)
                    << " «" << LastError << "», rules give " << double(expected) << " «"
                    << expectedMessage << "»";
    }
  }
}

}  // namespace
