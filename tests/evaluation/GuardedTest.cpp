// The guarded functions at and around their thresholds, IntPower, GaussFloor and TermSlope.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "evaluation/mathVell.h"

namespace {

// Pins down the guarded math functions at the edges of their domains, where a result of 0 with a
// message in LastError, a silent limit value and a plain formula meet. Most cases are rows of a
// table run by ExpectGuards, which compares value and message exactly. Infinity and NaN are
// expected results too, since some functions pass them on without a message. Expected values from
// the math library go through Opaque so that they are computed at run time, like those under test.
const long double kPi = 3.141592653589793238462643383279502884L;
const long double kHalfPi = 1.570796326794896619231321691639751442L;

// Keeps the compiler from folding library calls with its own, exactly rounded arithmetic.
long double Opaque(long double v) {
  volatile long double kept = v;
  return kept;
}

// The decimal mark shows up in messages such as "asn1,5", and both it and LastError are global, so
// every test starts by setting them.
class Guarded : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDecimalMark(',');
    LastError.clear();
  }
};

struct GuardCase {
  const char* what;
  std::function<long double()> call;
  long double value;
  const char* message;
};

// Clearing before each call makes an empty expected message mean that this very call wrote none.
// Values are compared with ==, so 0 and -0 count as equal.
void ExpectGuards(std::initializer_list<GuardCase> cases) {
  for (const GuardCase& c : cases) {
    LastError.clear();
    EXPECT_EQ(c.call(), c.value) << c.what;
    EXPECT_EQ(LastError, c.message) << c.what;
  }
}

// Arguments up to 1e-15 beyond ±1 count as rounding and give the limit value silently; further out
// the result is 0 and the message quotes the argument.
TEST_F(Guarded, ArcSinAndArcCos) {
  ExpectGuards({
      {"asn 1", [] { return SafeArcSin(1); }, kHalfPi, ""},
      {"asn -1", [] { return SafeArcSin(-1); }, -kHalfPi, ""},
      {"asn 1+1e-16", [] { return SafeArcSin(1.0000000000000001L); }, kHalfPi, ""},
      {"asn 1+0,9e-15", [] { return SafeArcSin(1 + 0.9e-15L); }, kHalfPi, ""},
      {"asn -1-0,9e-15", [] { return SafeArcSin(-1 - 0.9e-15L); }, -kHalfPi, ""},
      {"asn 1+1,1e-15", [] { return SafeArcSin(1 + 1.1e-15L); }, 0, "asn1"},
      {"asn 1,5", [] { return SafeArcSin(1.5L); }, 0, "asn1,5"},
      {"asn -3", [] { return SafeArcSin(-3); }, 0, "asn-3"},
      {"asn 0", [] { return SafeArcSin(0); }, 0, ""},
      {"acs 1", [] { return SafeArcCos(1); }, 0, ""},
      {"acs -1", [] { return SafeArcCos(-1); }, kPi, ""},
      {"acs 1-0,9e-15", [] { return SafeArcCos(1 - 0.9e-15L); }, 0, ""},
      {"acs 2", [] { return SafeArcCos(2); }, 0, "acs2"},
      {"acs 0", [] { return SafeArcCos(0); }, kHalfPi, ""},
  });
  EXPECT_NEAR(double(SafeArcSin(0.5L)), std::asin(0.5), 1e-16);
  EXPECT_NEAR(double(SafeArcCos(0.5L)), std::acos(0.5), 1e-16);
  const long double nearOne = SafeArcSin(1 - 2e-15L);   // outside the band: the formula
  // Near 1 the arc sine falls short of Pi/2 by about sqrt(2d). With d = 2e-15 that is 6.3e-8:
  // below Pi/2, yet within 1e-7 of it.
  EXPECT_LT(nearOne, kHalfPi);
  EXPECT_GT(nearOne, kHalfPi - 1e-7L);
  EXPECT_FALSE(std::isfinite(SafeArcSin(1e3000L)));   // a·a overflows: a fault for the evaluator
}

// The threshold belongs to the accepted side: a divisor or logarithm argument of exactly 1e-15 is
// computed, a smaller one is refused.
TEST_F(Guarded, TanSqrtDivideLn) {
  ExpectGuards({
      {"sqrt -4", [] { return SafeSqrt(-4); }, 0, "Fehler:neg. Wurzel"},
      {"sqrt -1e-4000", [] { return SafeSqrt(-1e-4000L); }, 0, "Fehler:neg. Wurzel"},
      {"sqrt 0", [] { return SafeSqrt(0); }, 0, ""},
      {"sqrt -0", [] { return SafeSqrt(-0.0L); }, 0, ""},
      {"sqrt 9", [] { return SafeSqrt(9); }, 3, ""},
      {"div 1/0", [] { return SafeDivide(1, 0); }, 0, "Div. durch Null"},
      {"div 1/1e-16", [] { return SafeDivide(1, 1e-16L); }, 0, "Div. durch Null"},
      {"div 1/-1e-16", [] { return SafeDivide(1, -1e-16L); }, 0, "Div. durch Null"},
      {"div 1/1e-15", [] { return SafeDivide(1, 1e-15L); }, 1 / 1e-15L, ""},
      {"div 1/-1e-15", [] { return SafeDivide(1, -1e-15L); }, -1 / 1e-15L, ""},
      {"ln 0", [] { return SafeLn(0); }, 0, "Logarithmus von 0"},
      {"ln -1", [] { return SafeLn(-1); }, 0, "Logarithmus von -1"},
      {"ln 1e-16", [] { return SafeLn(1e-16L); }, 0, "Logarithmus von 1E-16"},
      {"ln 9,99e-16", [] { return SafeLn(9.99e-16L); }, 0, "Logarithmus von 9,99E-16"},
      {"ln 1e-15", [] { return SafeLn(1e-15L); }, logl(Opaque(1e-15L)), ""},
      {"ln 1", [] { return SafeLn(1); }, 0, ""},
      {"tan Pi/2", [] { return SafeTan(kHalfPi); }, sinl(Opaque(kHalfPi)) / cosl(Opaque(kHalfPi)), ""},
  });
  // The long double nearest to Pi/2 is not Pi/2 itself, so its cosine is tiny but not 0 and the
  // quotient stays finite.
  EXPECT_GT(fabsl(SafeTan(kHalfPi)), 1e18L);
  EXPECT_TRUE(std::isinf(SafeDivide(1e4932L, 0.5L)));   // overflow: a fault for the evaluator
}

// The first argument is the y coordinate: (1, -1) lies in the second quadrant and gives 3·Pi/4.
TEST_F(Guarded, ArcTan2PlacesTheAngleInItsQuadrant) {
  EXPECT_NEAR(double(ArcTan2(1, 1)), double(kPi / 4), 1e-18);
  EXPECT_NEAR(double(ArcTan2(1, -1)), double(3 * kPi / 4), 1e-18);
  EXPECT_NEAR(double(ArcTan2(-1, -1)), double(-3 * kPi / 4), 1e-18);
  EXPECT_NEAR(double(ArcTan2(-1, 1)), double(-kPi / 4), 1e-18);
}

// The product as the rules build it: from 1 upwards, one rounding per factor.
long double StepwisePower(int n, long double base) {
  long double p = 1;
  for (int i = 0; i < std::abs(n); ++i) p = p * base;
  return n < 0 ? 1 / p : p;
}

// The exponent comes first: IntPower(3, -2) is (-2)^3 = -8.
TEST_F(Guarded, IntPowerMultipliesOneFactorAtATime) {
  EXPECT_EQ(IntPower(0, 0), 1);
  EXPECT_EQ(IntPower(0, 5), 1);
  EXPECT_EQ(IntPower(3, -2), -8);
  EXPECT_EQ(IntPower(-2, 2), 0.25L);
  EXPECT_TRUE(std::isinf(IntPower(-1, 0)));
  // 2^16384 is just past the largest exponent of a long double.
  EXPECT_TRUE(std::isinf(IntPower(16384, 2)));
  EXPECT_TRUE(std::isinf(IntPower(-2, 1e3000L)));   // the product overflows before 1/p
  EXPECT_TRUE(std::isinf(IntPower(-2, 1e-3000L)));  // the product underflows to 0: 1/0
  EXPECT_EQ(IntPower(2, 1e-3000L), 0);              // underflow is silent
  EXPECT_EQ(IntPower(100000, 1), 1);
  EXPECT_EQ(IntPower(-100000, -1), 1);
  // Exponents up to 100000 in size are multiplied out; beyond that the result is NaN even for base
  // 1. INT_MIN matters because its absolute value does not fit in an int.
  EXPECT_TRUE(std::isnan(IntPower(100001, 1)));
  EXPECT_TRUE(std::isnan(IntPower(-100001, 1)));
  EXPECT_TRUE(std::isnan(IntPower(INT_MIN, 1)));
  // Repeated squaring rounds differently; these bases show it.
  for (long double base : {1.1L, -1.1L, 0.3L, -0.7L, 1.0000001L, 3.0L, -1e-300L})
    for (int n : {1, 2, 7, 25, 64, 333, -5, -48, 1001})
      EXPECT_EQ(IntPower(n, base), StepwisePower(n, base))
          << "base " << double(base) << " n " << n;
  // Infinite and NaN results above left no message either; IntPower's caller has to notice them.
  EXPECT_EQ(LastError, "");
}

TEST_F(Guarded, GaussFloor) {
  // Rounds down, not towards zero: -4.1 gives -5. The values of 1e30 exceed any 64-bit integer, so
  // a detour through an integer type would fail here.
  const std::pair<long double, long double> cases[] = {
      {4.9L, 4}, {-4.1L, -5}, {-4, -4}, {0, 0}, {-0.5L, -1}, {1e30L, 1e30L}, {-1e30L, -1e30L}};
  for (auto [a, floor] : cases) EXPECT_EQ(GaussFloor(a), floor) << double(a);
}

TEST_F(Guarded, TermSlope) {
  EXPECT_NEAR(double(TermSlope("x^2", 3)), 6.0, 1e-9);
  EXPECT_EQ(TermSlope("abs(x)", 0), 0);
  // int(x) jumps from 0 to 1 between the two sample points, so the quotient is 1E4930 / 2e-6 =
  // 5E4935, beyond the long double range. The answer is then 6.1, with no message.
  EXPECT_EQ(TermSlope("int(x)*1E4930", 1), 6.1L);   // the quotient overflows
  EXPECT_EQ(LastError, "");

  const long double slope = TermSlope("ln(x)", 0);
  // The samples lie 1e-6 on either side of x. At -1e-6 the logarithm fails and counts as 0, so the
  // slope is ln(1e-6) / 2e-6, about -6907755.28, and the failed sample's message remains in
  // LastError.
  EXPECT_EQ(slope, (logl(Opaque(1e-6L)) - 0) / (1e-6L * 2));
  EXPECT_NEAR(double(slope), -6907755.28, 0.01);
  EXPECT_EQ(LastError, "Logarithmus von -1E-6");
}

}  // namespace
