// Pasted texts: the length limit, the nesting limit and the budget of powers.
#include <gtest/gtest.h>

#include <string>

#include "evaluation/mathVell.h"

namespace {

std::string Repeat(const std::string& piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

class Limits : public ::testing::Test {
 protected:
  // The decimal mark and LastError outlive an evaluation, so each test starts from a comma and an
  // empty message.
  void SetUp() override {
    SetDecimalMark(',');
    LastError.clear();
  }
};

TEST_F(Limits, OverlongTermsAreRefusedWithTheirOwnMessage) {
  // The first text also breaks the bracket rule, yet the length message must win. The third is one
  // character past the limit and pins the exact edge.
  for (const std::string& text : {Repeat("(", 100000), Repeat("+x", 100000),
                                  Repeat("x", kMaxTermLength + 1), Repeat("1-", 500000)}) {
    LastError.clear();
    EXPECT_EQ(TermValue(text, 1), 0) << text.size();
    EXPECT_EQ(LastError, kTermTooLongMessage);
    LastError.clear();
    EXPECT_EQ(TermSlope(text, 1), 0);
    EXPECT_EQ(LastError, kTermTooLongMessage);
  }
}

TEST_F(Limits, BlanksDoNotCountTowardsTheLength) {
  // One digit plus pairs of characters never passes the limit: with a limit of 10 this gives four
  // pairs, 9 characters and the value 5, which is also (10 + 1) / 2 in integers.
  const std::string sum = "1" + Repeat("+1", (kMaxTermLength - 1) / 2);   // just within
  ASSERT_LE(sum.size(), kMaxTermLength);
  EXPECT_EQ(TermValue(sum, 0), (kMaxTermLength + 1) / 2);
  EXPECT_EQ(TermValue(Repeat(" ", 1000000) + sum + Repeat(" ", 10), 0), (kMaxTermLength + 1) / 2);
  EXPECT_EQ(TermValue(Repeat(" ", 1000000), 0), 0);
  EXPECT_EQ(LastError, "");
}

TEST_F(Limits, LongChainsOfOperatorsAreNotNesting) {
  // Thousands of summands, factors or quotients in a row are fine; only brackets, function
  // names and mixed operators nest.
  EXPECT_EQ(TermValue("0" + Repeat("-1", 2000), 0), -2000);
  EXPECT_EQ(TermValue("1" + Repeat("*x", 2000), 1), 1);
  EXPECT_EQ(TermValue("1" + Repeat("^x", 2000), 1), 1);
  // 1501 factors of -1, an odd count, so the product is -1.
  EXPECT_EQ(TermValue(Repeat("x\xB7", 1500) + "x", -1), -1);
  EXPECT_EQ(LastError, "");
}

TEST_F(Limits, DeepNestingGivesZeroAndFehlerIn) {
  const int n = kMaxNesting;
  const std::string fits = Repeat("(", n - 1) + "x" + Repeat(")", n - 1);
  EXPECT_EQ(TermValue(fits, 7), 7);
  EXPECT_EQ(LastError, "");

  struct Case {
    std::string term;
    std::string quoted;
  };
  // The message quotes the outermost term, not the bracket where the limit was hit, with blanks
  // removed and a leading minus written as 0-. In the 1/0 case the nesting fault is what remains
  // in LastError, not the division.
  const Case cases[] = {
      {Repeat("(", n) + "x" + Repeat(")", n), Repeat("(", n) + "x" + Repeat(")", n)},
      {"1+" + Repeat("(", n) + "x" + Repeat(")", n), "1+" + Repeat("(", n) + "x" + Repeat(")", n)},
      {Repeat("sin", n) + "x", Repeat("sin", n) + "x"},
      {Repeat("-(", n) + "x" + Repeat(")", n), "0" + Repeat("-(", n) + "x" + Repeat(")", n)},
      {Repeat("( ", n) + "1/0" + Repeat(" )", n), Repeat("(", n) + "1/0" + Repeat(")", n)},
      {Repeat("(", 2000) + "x" + Repeat(")", 2000), Repeat("(", 2000) + "x" + Repeat(")", 2000)},
  };
  for (const Case& c : cases) {
    LastError.clear();
    EXPECT_EQ(TermValue(c.term, 7), 0) << c.term.size();
    EXPECT_EQ(LastError, "Fehler in " + c.quoted) << c.term.size();
  }
}

TEST_F(Limits, UnbalancedPastesNeedNoNesting) {
  // A run of "(" is dropped at once by the bracket rule.
  const std::string open = Repeat("(", kMaxTermLength);
  // The text has exactly the permitted length, so the length check lets it through to the bracket
  // rule.
  EXPECT_EQ(TermValue(open, 1), 0);
  EXPECT_EQ(LastError, open + "|-" + std::to_string(kMaxTermLength) + " Klammern zu viel!");
}

TEST_F(Limits, PowersShareOneBudgetPerEvaluation) {
  const int each = kMaxPowerExponent;
  // At x = 1 each power is 1, so the value of the sum counts the powers that were worked out.
  const int allowed = int(kPowerBudget / each);
  const std::string power = "x^" + std::to_string(each);
  std::string term = power;
  for (int i = 1; i < allowed; ++i) term += "+" + power;
  EXPECT_EQ(TermValue(term, 1), allowed);
  EXPECT_EQ(LastError, "");
  // The refused power counts as 0 and leaves the sum unchanged; the message names that power
  // alone, not the sum.
  EXPECT_EQ(TermValue(term + "+" + power, 1), allowed);   // the extra power is a fault
  EXPECT_EQ(LastError, "Fehler in " + power);
  // Every evaluation starts with the whole budget.
  LastError.clear();
  EXPECT_EQ(TermValue(term, 1), allowed);
  EXPECT_EQ(TermSlope(term, 1), TermSlope(term, 1));
  EXPECT_EQ(LastError, "");
}

}  // namespace
