// Exact derivatives and enclosures over the parsed term.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "evaluation/Exact.h"
#include "evaluation/mathVell.h"

namespace {

using namespace term;

// Tests pointwise derivatives (JetAt), interval enclosures (JetOver, JetNear) and Taylor
// coefficients (TaylorOver) of parsed terms. Hand-worked tables fix the basic answers. The
// evaluator's value and its LastError then judge JetAt on random terms, and JetAt in turn supplies
// the points that the enclosures must contain. The decimal mark is global state, so each test sets
// it before parsing, and the random tests use fixed seeds to repeat the same run.
constexpr long double kE = 2.718281828459045235360287471352662498L;

// f, f' and f'' worked out by hand.
TEST(JetAt, DerivativesOfTheFunctionsOfTheTable) {
  SetDecimalMark(',');
  struct D { const char* term; long double x, f, d1, d2; };
  // sqrt(1 - x²) at x = 0.5, the root in the derivatives of asn and acs: f' = ±1/r and f'' =
  // ±x/r³, hence the 0.5 / r³ in the table.
  const long double r = sqrtl(0.75L);
  const D cases[] = {
      {"x^3", 2, 8, 12, 12},
      {"1/3*x^3-3*x", 3, 0, 6, 6},
      {"sin(x)", 1, sinl(1), cosl(1), -sinl(1)},
      {"cos(2*x)", 1, cosl(2), -2 * sinl(2), -4 * cosl(2)},
      {"ln(x)", 2, logl(2), 0.5L, -0.25L},
      {"lg(x)", 10, 1, 1 / (10 * logl(10)), -1 / (100 * logl(10))},
      {"lb(x)", 8, 3, 1 / (8 * logl(2)), -1 / (64 * logl(2))},
      {"exp(2*x)", 1, kE * kE, 2 * kE * kE, 4 * kE * kE},
      {"1/x", 4, 0.25L, -1.0L / 16, 1.0L / 32},
      {"x^(-2)", 2, 0.25L, -0.25L, 0.375L},
      {"wur(x)", 4, 2, 0.25L, -1.0L / 32},
      {"atn(x)", 1, atanl(1), 0.5L, -0.5L},
      {"asn(x)", 0.5L, asinl(0.5L), 1 / r, 0.5L / (r * r * r)},
      {"acs(x)", 0.5L, acosl(0.5L), -1 / r, -0.5L / (r * r * r)},
      {"tan(x)", 0, 0, 1, 0},
      {"abs(x)*x", -3, -9, 6, -2},
      {"int(x)+x", 2.5L, 4.5L, 1, 0},
      {"x/(x+1)", 1, 0.5L, 0.25L, -0.25L},
  };
  for (const D& c : cases) {
    const PointJet j = JetAt(*Parse(c.term), c.x);
    // ASSERT rather than EXPECT: the comparisons below mean nothing when a derivative is flagged
    // as missing.
    ASSERT_TRUE(j.ok && j.d1ok && j.d2ok) << c.term;
    // Relative for expected values above 1 and absolute below, through the max with 1. That way an
    // expected 0, such as f of 1/3*x^3-3*x at 3, still allows some rounding.
    const long double tolerance = 4e-18L;
    EXPECT_LE(fabsl(j.f - c.f), tolerance * std::max(1.0L, fabsl(c.f))) << c.term;
    EXPECT_LE(fabsl(j.d1 - c.d1), tolerance * std::max(1.0L, fabsl(c.d1))) << c.term;
    EXPECT_LE(fabsl(j.d2 - c.d2), tolerance * std::max(1.0L, fabsl(c.d2))) << c.term;
  }
}

TEST(JetAt, NoDerivativeAtCornersJumpsAndEdges) {
  SetDecimalMark(',');
  struct N { const char* term; long double x; bool d1; };
  // The value must exist in every row; only the first derivative's flag varies. abs(x^2) has no
  // corner at 0 although abs is entered at 0, and x^x is refused at 2.5 but accepted at 2.4.
  const N cases[] = {{"abs(x)", 0, false},   {"abs(x^2)", 0, true},  {"int(x)", 2, false},
                     {"int(x)", 2.5L, true}, {"rou(x)", 0.5L, false}, {"rou(x)", -0.5L, true},
                     {"wur(x)", 0, false},   {"asn(x)", 1, false},    {"acs(x)", -1, false},
                     {"x^x", 2.5L, false},   {"x^x", 2.4L, true}};
  for (const N& c : cases) {
    const PointJet j = JetAt(*Parse(c.term), c.x);
    EXPECT_TRUE(j.ok) << c.term;
    EXPECT_EQ(j.d1ok, c.d1) << c.term << " at " << double(c.x);
  }
}

// Picks are uniform, so repeated entries set the weights: x fills 4 of 44 places. 1e-16 lies below
// the evaluator's division threshold and the square of 1e4000 overflows, so guards and overflow
// both come up. Adding or reordering tokens changes every term the seeds produce.
const std::vector<std::string> kTokens = {
    "x", "x", "x", "x", "Pi", "1", "2", "3", "0,5", "1e-16", "+", "-", "-", "*", "/", "/", "^",
    "^", "(", "(", "(", ")", ")", ")", "ln", "lg", "sin", "cos", "si_", "atn", "asn", "acs",
    "as_", "tan", "ta_", "abs", "exp", "wur", "int", "rou", "1e4000", "x^2", "(x-1)", "1/x"};

// Joins 1 to 14 tokens with no regard for syntax, so many terms are malformed, which is wanted
// where failures are compared too. The generator is taken by reference so that each call moves it
// on.
std::string RandomTerm(std::mt19937_64& random) {
  std::uniform_int_distribution<std::size_t> count(1, 14), pick(0, kTokens.size() - 1);
  std::string term;
  for (std::size_t n = count(random); n > 0; --n) term += kTokens[pick(random)];
  return term;
}

// The value of the jet is the evaluator's, and the jet fails exactly where the evaluator
// leaves a message.
TEST(JetAt, MirrorsTheEvaluatorsValueAndGuards) {
  SetDecimalMark(',');
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> xs(-4, 4);
  int disagreements = 0;
  // Ten disagreements end the loop, which keeps a broken build from flooding the log.
  for (int i = 0; i < 200000 && disagreements < 10; ++i) {
    const std::string term = RandomTerm(random);
    // Every fourth x is a truncated draw halved, for example -3.7 becomes -3 and then -1.5. This
    // hits 0, whole numbers and halves, where corners and jumps lie and where a continuous draw
    // would hardly ever land.
    const long double x = i % 4 == 0 ? (long double)(int(xs(random))) / 2 : xs(random);
    // TermValue reports failure only through LastError, so the order is fixed: clear, evaluate,
    // then read the flag before anything else runs.
    LastError.clear();
    const long double v = TermValue(term, x);
    const bool ok = LastError.empty();
    const PointJet j = JetAt(*Parse(term), x);
    // Values count only when both sides succeed. Written with ==, a NaN on either side is a
    // disagreement, while 0 and -0 pass as equal.
    if (j.ok != ok || (ok && !(j.f == v))) {
      ++disagreements;
      ADD_FAILURE() << term << " x=" << double(x) << ": jet " << j.ok << " " << double(j.f)
                    << ", evaluator «" << LastError << "» " << double(v);
    }
  }
}

// Wherever a box is called smooth, the exact values at points inside lie in its enclosure.
TEST(JetOver, EnclosesTheValuesAndDerivativesInsideTheBox) {
  SetDecimalMark(',');
  std::mt19937_64 random(6);
  std::uniform_real_distribution<double> xs(-4, 4), widths(0, 1);
  int smooth = 0, failures = 0;
  for (int i = 0; i < 100000 && failures < 10; ++i) {
    const std::string term = RandomTerm(random);
    const auto parsed = Parse(term);
    const long double a = xs(random);
    // Spreads the widths evenly over the orders of magnitude from 1 down to 1e-12; a draw of 0.5
    // gives 1e-6. Drawing the width itself evenly would almost never test narrow boxes.
    const long double w = std::pow(10.0, -12 * widths(random));
    const BoxJet box = JetOver(*parsed, {a, a + w});
    // A box not called smooth makes no promise about its enclosures, so there is nothing to check.
    if (!box.smooth) continue;
    ++smooth;
    // Both ends and the three quarter points between them.
    for (int k = 0; k <= 4; ++k) {
      const long double x = a + w * k / 4;
      const PointJet j = JetAt(*parsed, x);
      // The point's own rounding: a few units of the last place of what is enclosed.
      auto inside = [](const Interval& v, long double p) {
        const long double slack = 1e-16L * std::max(fabsl(v.lo), fabsl(v.hi));
        return v.lo - slack <= p && p <= v.hi + slack;
      };
      // In a smooth box the value must exist at every sampled point. A derivative is compared only
      // where the point itself has one.
      if (!j.ok || !inside(box.f, j.f) || (j.d1ok && !inside(box.d1, j.d1)) ||
          (j.d2ok && !inside(box.d2, j.d2))) {
        ++failures;
        ADD_FAILURE() << term << " on [" << double(a) << "; " << double(a + w) << "] at "
                      << double(x) << ": ok " << j.ok << " f " << double(j.f) << " in ["
                      << double(box.f.lo) << "; " << double(box.f.hi) << "], f' " << double(j.d1)
                      << " in [" << double(box.d1.lo) << "; " << double(box.d1.hi) << "]";
      }
    }
  }
  // Keeps the test from passing emptily if nearly every box were reported as unsmooth.
  EXPECT_GT(smooth, 10000);
}

// A rounding error is inside the enclosure of a single point: sin²+cos²-1 may be 0.
TEST(JetOver, APointsEnclosureHoldsItsRounding) {
  SetDecimalMark(',');
  for (long double x : {0.1L, 1.0L, 2.5L, -7.3L}) {
    EXPECT_TRUE(JetNear(*Parse("sin(x)^2+cos(x)^2-1"), x).f.Contains(0)) << double(x);
    EXPECT_TRUE(JetNear(*Parse("ln(exp(x))-x"), x).f.Contains(0)) << double(x);
    // The counterpart of the two lines above: at x = 0.1 the value is about 1.01e-12, tiny but not
    // 0, so an enclosure too wide to tell them apart fails.
    EXPECT_FALSE(JetNear(*Parse("(x^2+1)/10^12"), x).f.Contains(0)) << double(x);
  }
}

// Arithmetic that rounds nothing keeps a point a point: the slope 1 + 1 - 2 of a line is 0, not
// 0 up to rounding. Whatever rounds keeps its width.
TEST(JetOver, ArithmeticThatRoundsNothingGivesAPoint) {
  SetDecimalMark(',');
  auto point = [](const Interval& v, long double p) { return v.lo == p && v.hi == p; };
  // On this box abs(x) equals x, so the terms below cancel exactly: 3*(x+abs(x))-6*x has the slope
  // 3·(1 + 1) - 6 = 0.
  const Interval box{1, 2};
  EXPECT_TRUE(point(JetOver(*Parse("(x+abs(x))/2-x"), box).d1, 0));
  EXPECT_TRUE(point(JetOver(*Parse("3*(x+abs(x))-6*x"), box).d1, 0));
  EXPECT_TRUE(point(JetOver(*Parse("x*(x+abs(x))/2-x^2"), box).d2, 0));
  EXPECT_TRUE(point(JetNear(*Parse("x*x/2"), 3).f, 4.5L));
  EXPECT_TRUE(point(JetNear(*Parse("x/4-1"), 6).f, 0.5L));
  // 1/3, (1 + 2^-40)^2 = 1 + 2^-39 + 2^-80 and 1 + 2^-70 need more than 64 bits.
  for (const auto& [term, x] : std::vector<std::pair<const char*, long double>>{
           {"x/3", 1}, {"x*x", 1 + 0x1p-40L}, {"x+1", 0x1p-70L}}) {
    const Interval v = JetNear(*Parse(term), x).f;
    EXPECT_LT(v.lo, v.hi) << term;
  }
  // x = m·2^-63: x·k and x + x/2^d are exact exactly when m·k and m·(2^d + 1) have at most 64
  // significant bits, counted here in 128-bit integers.
  auto bits = [](unsigned __int128 v) {
    // Distance from the lowest to the highest set bit, so binary 1010 counts 3. The argument must
    // not be 0, or the first search finds no end; m has bit 63 set, which ensures that.
    int lo = 0, hi = 127;
    while (!((v >> lo) & 1)) ++lo;
    while (!((v >> hi) & 1)) --hi;
    return hi - lo + 1;
  };
  std::mt19937_64 random(18);
  int exact = 0, rounded = 0;
  for (int i = 0; i < 20000; ++i) {
    // The right shift varies how many random bits remain and the left shift adds up to 31 trailing
    // zeros, so both exact and rounded cases arise. Setting bit 63 last puts m in [2^63, 2^64) and
    // x in [1, 2).
    const std::uint64_t m = (random() | (1ULL << 63)) >> (random() % 64) << (random() % 64 / 2) | (1ULL << 63);
    const long double x = std::ldexp(static_cast<long double>(m), -63);
    const unsigned k = 1 + unsigned(random() % 1000);
    const int d = int(random() % 31);
    const bool productExact = bits((unsigned __int128)m * k) <= 64;
    // With m = 2^63 + 1 and d = 1 the sum is 3m, which spans 65 bits and must round; with d = 0 it
    // is 2m, still 64 bits and exact. At most 95 bits are needed, so the 128-bit integer cannot
    // overflow.
    const bool sumExact = bits((unsigned __int128)m * ((unsigned __int128)1 << d) + m) <= 64;
    const Interval product = JetNear(*Parse("x*" + std::to_string(k)), x).f;
    const Interval sum = JetNear(*Parse("x+x/" + std::to_string(1ULL << d)), x).f;
    // Checked in both directions: an exact result must be a point, and a rounded one must not be.
    EXPECT_EQ(product.lo == product.hi, productExact) << double(x) << " * " << k;
    EXPECT_EQ(sum.lo == sum.hi, sumExact) << double(x) << " + x/2^" << d;
    EXPECT_TRUE(product.Contains(x * k));
    EXPECT_TRUE(sum.Contains(x + std::ldexp(x, -d)));
    exact += productExact + sumExact;
    rounded += !productExact + !sumExact;
  }
  // Each round adds two to the counters together; both kinds must be frequent for the equivalence
  // above to be tested.
  EXPECT_GT(exact, 1000);
  EXPECT_GT(rounded, 1000);
}

// f/k! worked out by hand at 0: 1/(x-2) = -1/2·Σ (x/2)^k, times 1 + x².
TEST(TaylorOver, CoefficientsOfPowersAndQuotients) {
  SetDecimalMark(',');
  const BoxTaylor q = TaylorOver(*Parse("(x^2+1)/(x-2)"), {0, 0});
  ASSERT_TRUE(q.known && q.smooth);
  // The series of 1/(x-2) starts -1/2, -1/4, -1/8, -1/16, -1/32. Multiplying by 1 + x² adds the
  // coefficient two places earlier: the third is -1/8 - 1/2 = -0.625.
  const long double want[] = {-0.5L, -0.25L, -0.625L, -0.3125L, -0.15625L};
  for (int k = 0; k < 5; ++k) {
    EXPECT_LE(q.c[k].lo, want[k]) << k;
    EXPECT_GE(q.c[k].hi, want[k]) << k;
    EXPECT_LT(q.c[k].Width(), 1e-17L) << k;
  }
  // x^5 over [1; 1,5]: f''''/24 = 5x, f''/2 = 10x³.
  const BoxTaylor p = TaylorOver(*Parse("x^5"), {1, 1.5L});
  ASSERT_TRUE(p.known && p.smooth);
  // At x = 1 and 1.5, 5x gives 5 and 7.5. The enclosure must reach both but may be wider.
  EXPECT_LE(p.c[4].lo, 5);
  EXPECT_GE(p.c[4].hi, 7.5L);
  EXPECT_LE(p.c[2].lo, 10);
  EXPECT_GE(p.c[2].hi, 33.75L);
  // Other terms are not for it; a divisor that may be 0 leaves the box unsmooth.
  for (const char* other : {"sin(x)", "x^0,5", "2^x", "abs(x)"})
    EXPECT_FALSE(TaylorOver(*Parse(other), {1, 2}).known) << other;
  const BoxTaylor pole = TaylorOver(*Parse("1/x + x^(-2)"), {-1, 1});
  // known speaks of the kind of term, smooth of the box: a pole inside clears only the second.
  EXPECT_TRUE(pole.known);
  EXPECT_FALSE(pole.smooth);
  EXPECT_FALSE(TaylorOver(*Parse("x^(-2)"), {-1, 1}).smooth);
}

// Inside the box the exact f, f' and f''/2 lie in the first coefficients' enclosures.
TEST(TaylorOver, EnclosesTheExactJet) {
  SetDecimalMark(',');
  for (const char* term : {"1/3*x^3-3*x", "x^5-4*x^2+0,1", "x/(x+1)/(x-1)", "(x-1)^(-3)*x^4/7",
                           "-x*(2*x-3)^2/(x^2+1)"}) {
    for (long double a : {-2.75L, 0.3L, 1.6L}) {
      for (long double w : {1e-9L, 1e-3L, 0.2L}) {
        const BoxTaylor box = TaylorOver(*Parse(term), {a, a + w});
        ASSERT_TRUE(box.known) << term;
        if (!box.smooth) continue;
        for (int k = 0; k <= 4; ++k) {
          const long double x = a + w * k / 4;
          const PointJet j = JetAt(*Parse(term), x);
          ASSERT_TRUE(j.ok && j.d2ok) << term << " " << double(x);
          // Covers the rounding of the point's own values, scaled by their sizes.
          const long double slack = 1e-17L * (1 + fabsl(j.f) + fabsl(j.d1) + fabsl(j.d2));
          EXPECT_TRUE(box.c[0].lo - slack <= j.f && j.f <= box.c[0].hi + slack) << term << double(x);
          EXPECT_TRUE(box.c[1].lo - slack <= j.d1 && j.d1 <= box.c[1].hi + slack) << term << double(x);
          // The coefficients are f/k!, so the second derivative is halved before it is compared.
          EXPECT_TRUE(box.c[2].lo - slack <= j.d2 / 2 && j.d2 / 2 <= box.c[2].hi + slack)
              << term << double(x);
        }
      }
    }
  }
}

}  // namespace
