/*
 * Runs a parsed term's postfix code on a value stack whose entries carry derivatives beside the
 * value, so one pass yields both. JetAt does this with plain numbers at one x, JetOver with
 * outward rounded intervals over a whole box, and TaylorOver with five Taylor coefficients for
 * terms built from arithmetic alone. What cannot be computed or proved is marked by flags that
 * travel up the stack instead of being thrown. BreakSources and PartTerm work on index ranges of
 * the same code: the first finds the arguments at which a term may break, the second cuts such a
 * range out as a term of its own.
 */
#include "evaluation/Exact.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "evaluation/mathVell.h"

namespace term {

namespace {

// The value stack of one evaluation: on the frame for the usual short terms.
template <typename T>
class SmallStack {
 public:
  // Pushing and popping check nothing, so size must be the greatest depth the code reaches. Up to
  // 32 entries stay in fixed_; data_ points into the object itself then, so a stack must not be
  // copied.
  explicit SmallStack(int size) {
    if (size > kFixed) {
      heap_.resize(std::size_t(size));
      data_ = heap_.data();
    }
  }
  void push_back(const T& v) { data_[n_++] = v; }
  void pop_back() { --n_; }
  T& back() { return data_[n_ - 1]; }

 private:
  static constexpr int kFixed = 32;
  T fixed_[kFixed];
  std::vector<T> heap_;
  T* data_ = fixed_;
  int n_ = 0;
};

constexpr long double kInf = std::numeric_limits<long double>::infinity();

// Value, first and second derivative with respect to x. On the stack ok = false means there is no
// value at all, and d2ok holds only together with d1ok.
struct P {
  long double f, d1, d2;
  bool ok, d1ok, d2ok;
};

P Fail() { return {0, 0, 0, false, false, false}; }

}  // namespace

// sin of a + quarter·pi/2 within 2^-60 (below).
long double FastSin(long double a, int quarter);

namespace {

// The derivative of a function with value v, first and second derivative g1, g2 of the
// outer function at the argument a.
P Chain(const P& a, long double v, long double g1, long double g2) {
  // With u the argument, (g(u))' = g'·u' and (g(u))'' = g''·u'² + g'·u''. For exp(2x) at 0: v = g1
  // = g2 = 1 and u' = 2 give 2 and 4.
  P r{v, g1 * a.d1, g2 * a.d1 * a.d1 + g1 * a.d2, true, a.d1ok, a.d1ok && a.d2ok};
  return r;
}

// The value comes from ApplyFunction, and a note or a value that is not finite fails the entry.
// The derivatives then reuse that value where they can, as for exp, tan and the root.
P ApplyJet(Function f, const P& a) {
  Note note = Note::None;
  long double guarded;
  bool own;
  const long double v = ApplyFunction(f, a.f, note, guarded, own);
  if (note != Note::None || !std::isfinite(v)) return Fail();
  const long double x = a.f;
  P r;
  switch (f) {
    case kLg:
    case kLn:
    case kLb: {
      // A logarithm to another base is ln x / k, so both derivatives carry the factor 1/k.
      const long double k = f == kLg ? kLn10 : f == kLb ? kLn2 : 1;
      r = Chain(a, v, 1 / (x * k), -1 / (x * x * k));
      break;
    }
    // A quarter turn makes the sine a cosine, hence FastSin(x, 1) for the slope; the second
    // derivative is the negated value itself.
    case kSin: r = Chain(a, v, FastSin(x, 1), -v); break;
    case kCos: r = Chain(a, v, -FastSin(x, 0), -v); break;
    case kSinDeg: r = Chain(a, v, kDegree * cosl(x * kDegree), -kDegree * kDegree * sinl(x * kDegree)); break;
    case kCosDeg: r = Chain(a, v, -kDegree * sinl(x * kDegree), -kDegree * kDegree * cosl(x * kDegree)); break;
    case kAtn:
    case kAtnDeg: {
      const long double k = f == kAtn ? 1 : 180 / kPi;
      const long double q = 1 / (1 + x * x);
      r = Chain(a, v, k * q, -2 * k * x * q * q);
      break;
    }
    case kAsn:
    case kAcs:
    case kAsnDeg:
    case kAcsDeg: {
      const long double k = (f == kAsn || f == kAcs ? 1 : 180 / kPi) * (f == kAsn || f == kAsnDeg ? 1 : -1);
      const long double s = 1 - x * x;
      // The slope 1/sqrt(1 - x²) grows without bound towards ±1, so the general formula is kept
      // away from both ends.
      if (!(s > 0) || fabsl(x - 1) < GuardEpsilon || fabsl(x + 1) < GuardEpsilon) {
        r = {v, 0, 0, true, a.d1 == 0 && a.d1ok && a.d2 == 0 && a.d2ok, false};
        if (r.d1ok) r.d2ok = true;
        break;
      }
      const long double root = sqrtl(s);
      r = Chain(a, v, k / root, k * x / (s * root));
      break;
    }
    case kTan:
    case kTanDeg: {
      const long double k = f == kTan ? 1 : kDegree;
      const long double c = cosl(x * k);
      const long double sec2 = 1 / (c * c);
      r = Chain(a, v, k * sec2, 2 * k * k * sec2 * v);
      break;
    }
    case kAbs:
      if (x == 0) {
        // |a| is smooth at a zero of a only where a' = 0 too: then |a| ~ |a''|·t²/2.
        r = {v, 0, fabsl(a.d2), true, a.d1ok && a.d1 == 0, a.d1ok && a.d1 == 0 && a.d2ok};
        if (a.d1 == 0 && a.d2 != 0) r.d2ok = false;
        if (a.d1 == 0 && a.d2 == 0 && a.d2ok) r.d2ok = true;
      } else {
        const long double s = x > 0 ? 1 : -1;
        r = {v, s * a.d1, s * a.d2, true, a.d1ok, a.d2ok};
      }
      break;
    case kExp: r = Chain(a, v, v, v); break;
    case kWur:
      if (x == 0) {
        r = {v, 0, 0, true, a.d1ok && a.d1 == 0 && a.d2 == 0, false};
        if (r.d1ok && a.d2ok) r.d2ok = true;
      } else {
        // At x = 4, v is 2, and the outer derivatives are 1/4 and -1/32.
        r = Chain(a, v, 1 / (2 * v), -1 / (4 * v * x));
      }
      break;
    case kInt:
    case kRou: {
      // Rounding cuts x + 0.5 towards zero (see ApplyI), so nothing jumps where that sum is 0:
      // just below and just above x = -0.5 the result is 0. That is why y = 0 is no edge for kRou.
      const long double y = f == kInt ? x : x + 0.5L;
      const bool edge = y == floorl(y) && (f == kInt || y != 0);
      // Where the argument sits on a whole number and moves, the value jumps.
      const bool jumps = edge && (a.d1 != 0 || a.d2 < 0 || !a.d1ok || !a.d2ok);
      // Between jumps the value is constant, so both derivatives are 0. With kInt, x^2 at 0 only
      // touches the whole number from above and stays 0, while -x^2 drops to -1 beside it and
      // counts as a jump.
      r = {v, 0, 0, true, !jumps && a.d1ok, !jumps && a.d2ok};
      break;
    }
    default: return Fail();
  }
  // A derivative that overflows is only marked as unknown; the value stays usable. The second
  // derivative never outlives the first.
  if (!std::isfinite(r.d1)) r.d1ok = false;
  if (!std::isfinite(r.d2)) r.d2ok = false;
  if (!r.d1ok) r.d2ok = false;
  return r;
}

}  // namespace

// Follows the code in order: operands are pushed, functions replace the top entry, and binary
// operators take the right operand off and overwrite the left one. The last entry is the result.
PointJet JetAt(const ParsedTerm& t, long double x) {
  PointJet out;
  if (t.whole == ParsedTerm::Whole::Empty) {
    out.ok = out.d1ok = out.d2ok = true;
    return out;
  }
  if (t.whole != ParsedTerm::Whole::Code || !std::isfinite(x)) return out;
  SmallStack<P> st(t.stack);
  // One budget for all powers of the term together: each takes the size of its exponent from it,
  // which bounds the work of a single call.
  long budget = kPowerBudget;
  for (const Instruction& in : t.code) {
    switch (in.op) {
      case Op::Const: st.push_back({in.value, 0, 0, true, true, true}); continue;
      case Op::Var:
        // The parameter is a constant here, with slope 0; x itself has slope 1.
        if (in.fn == kParameterSlot)
          st.push_back({ParameterValue(), 0, 0, true, true, true});
        else
          st.push_back({x, 1, 0, true, true, true});
        continue;
      // A note gives up the whole term at once, not just the operand it stands in.
      case Op::Note: return out;
      case Op::Fn: {
        P& a = st.back();
        // ApplyJet does not look at ok, so a failed argument has to be passed over here.
        if (!a.ok) continue;
        a = ApplyJet(Function(in.fn), a);
        continue;
      }
      default: break;
    }
    const P r = st.back();
    st.pop_back();
    P& l = st.back();
    // Failure wins over arithmetic: 0 times a failed operand fails too.
    if (!l.ok || !r.ok) {
      l = Fail();
      continue;
    }
    P v;
    switch (in.op) {
      case Op::Add: v = {l.f + r.f, l.d1 + r.d1, l.d2 + r.d2, true, l.d1ok && r.d1ok, l.d2ok && r.d2ok}; break;
      case Op::Sub: v = {l.f - r.f, l.d1 - r.d1, l.d2 - r.d2, true, l.d1ok && r.d1ok, l.d2ok && r.d2ok}; break;
      case Op::Mul:
        // The second derivative of a product has the middle term 2·l'·r' besides l''·r and l·r''.
        v = {l.f * r.f, l.d1 * r.f + l.f * r.d1, l.d2 * r.f + 2 * l.d1 * r.d1 + l.f * r.d2, true,
             l.d1ok && r.d1ok, l.d2ok && r.d2ok};
        break;
      case Op::Div: {
        Note note = Note::None;
        const long double q = DivideCore(l.f, r.f, note);
        if (note != Note::None) {
          v = Fail();
          break;
        }
        // Differentiating q·r = l once and twice and solving for the new derivative avoids powers
        // of r. For 1/x at 2: q = 0.5, w1 = (0 - 0.5)/2 = -0.25, w2 = (0 + 0.5)/2 = 0.25.
        const long double w1 = (l.d1 - q * r.d1) / r.f;
        const long double w2 = (l.d2 - 2 * w1 * r.d1 - q * r.d2) / r.f;
        v = {q, w1, w2, true, l.d1ok && r.d1ok, l.d2ok && r.d2ok};
        break;
      }
      default: {
        // The exponent is rounded to a whole number. The size is tested before the conversion
        // because a huge value or NaN does not fit a long; such an exponent becomes kPowerBudget +
        // 1, which is more than the budget can hold, and fails below.
        const long n = fabsl(r.f) <= kMaxPowerExponent + 1 ? long(double(rintl(r.f))) : kPowerBudget + 1;
        const long size = n < 0 ? -n : n;
        if (size > kMaxPowerExponent || size > budget) {
          v = Fail();
          break;
        }
        budget -= size;
        const long double p = PowerCore(int(n), l.f);
        // The lower powers are computed afresh rather than as p divided by the base, which would
        // fail at base 0. For x^3 at 2: p = 8, p1 = 4, p2 = 2, so the derivatives are 3·4 = 12 and
        // 6·2 = 12.
        const long double p1 = n == 0 ? 0 : PowerCore(int(n - 1), l.f);
        const long double p2 = n == 0 || n == 1 ? 0 : PowerCore(int(n - 2), l.f);
        const long double d1 = n == 0 ? 0 : n * p1 * l.d1;
        const long double d2 = n == 0 ? 0 : (n == 1 ? l.d2 : n * (n - 1) * p2 * l.d1 * l.d1 + n * p1 * l.d2);
        // A moving exponent at a half jumps between two powers.
        const long double frac = r.f - floorl(r.f);
        const bool jumps = frac == 0.5L && (r.d1 != 0 || r.d2 != 0);
        v = {p, d1, d2, true, l.d1ok && !jumps, l.d2ok && !jumps};
        // A negative power of 0 is a pole. Testing for it here makes the result independent of
        // what PowerCore returns there.
        if (n < 0 && l.f == 0) v = Fail();
      }
    }
    // An overflowing value fails the entry, an overflowing derivative only loses its own flag.
    if (v.ok && !std::isfinite(v.f)) v = Fail();
    if (v.ok && !std::isfinite(v.d1)) v.d1ok = false;
    if (v.ok && (!std::isfinite(v.d2) || !v.d1ok)) v.d2ok = false;
    l = v;
  }
  const P& r = st.back();
  out.f = r.f;
  out.d1 = r.d1;
  out.d2 = r.d2;
  out.ok = r.ok;
  out.d1ok = r.ok && r.d1ok;
  out.d2ok = r.ok && r.d1ok && r.d2ok;
  return out;
}

// ---- intervals with outward rounding ----

namespace {

// Two units of the last place outward, without a library call: |v|·2^-62 is at least two
// units, so the rounded difference still lies outside. The absolute part, far below anything
// a term computes but a normal number, covers results that underflow; subnormal numbers
// would slow the arithmetic a hundredfold.
constexpr long double kTiny = 0x1p-16000L;
// The factor assumes a long double with a 64 bit significand.
inline long double Down(long double v) { return v - (fabsl(v) * 0x1p-62L + kTiny); }
inline long double Up(long double v) { return v + (fabsl(v) * 0x1p-62L + kTiny); }

// A closed interval that should hold the true value. Equal ends mean a number known exactly, which
// the operations below try to preserve.
struct I {
  long double lo, hi;
};

// Widened by k units of the last place on each side, for results of library functions.
I Wide(long double lo, long double hi, int k = 1) {
  // Each step of k adds the margin that Down and Up use once.
  if (k == 1) return {Down(lo), Up(hi)};
  const long double f = k * 0x1p-62L;
  return {lo - (fabsl(lo) * f + kTiny), hi + (fabsl(hi) * f + kTiny)};
}
I Point(long double v) { return {v, v}; }
I Entire() { return {-kInf, kInf}; }
// Down turns +infinity into NaN, since infinity less infinity is taken. The negated comparison
// catches that as well as ends in the wrong order.
bool Bad(const I& a) { return !(a.lo <= a.hi) || std::isinf(a.lo) || std::isinf(a.hi); }

// True for an exact 0 only, such as the derivative of a constant, not for an interval that merely
// holds 0.
bool Zero(const I& a) { return a.lo == 0 && a.hi == 0; }
bool IsPoint(const I& a) { return a.lo == a.hi; }

// Whether s, the rounded a + b, is the exact sum (Knuth's two-sum: its error, computed exactly).
bool ExactSum(long double a, long double b, long double s) {
  // For 1 + 2^-70 the sum s is 1 and the error 2^-70 remains, so the sum is not exact.
  if (!std::isfinite(s)) return false;
  const long double bb = s - a;
  return (a - (s - bb)) + (b - bb) == 0;
}
// Whether p, the rounded a·b, is the exact product (Dekker's two-product, the factors split in
// halves of 32 bits). Far from overflow and underflow only, where the halves are exact.
bool ExactProduct(long double a, long double b, long double p) {
  // Written negated so that NaN is turned away too. A product that came out as 0 also ends here
  // and is then widened.
  if (!(fabsl(p) >= 0x1p-16000L && fabsl(p) <= 0x1p16000L) || fabsl(a) > 0x1p16000L || fabsl(b) > 0x1p16000L)
    return false;
  auto split = [](long double v, long double& hi, long double& lo) {
    // Multiplying by 2^32 + 1 and subtracting again leaves the upper half of the digits in hi.
    // Products of two halves then fit the 64 bit significand without rounding.
    const long double c = 4294967297.0L * v;  // 2^32 + 1
    hi = c - (c - v);
    lo = v - hi;
  };
  long double ah, al, bh, bl;
  split(a, ah, al);
  split(b, bh, bl);
  return ((ah * bh - p) + ah * bl + al * bh) + al * bl == 0;
}

// Arithmetic of two points that rounds nothing gives a point: the slope 1 + 1 - 2 of a line
// is then 0, not 0 up to rounding.
I Add(I a, I b) {
  // An exact 0 leaves the other operand as it is, without widening it for a rounding that does not
  // happen.
  if (Zero(b)) return a;
  if (Zero(a)) return b;
  if (IsPoint(a) && IsPoint(b)) {
    const long double s = a.lo + b.lo;
    if (ExactSum(a.lo, b.lo, s)) return Point(s);
  }
  return Wide(a.lo + b.lo, a.hi + b.hi);
}
I Neg(I a) { return {-a.hi, -a.lo}; }
I Sub(I a, I b) {
  if (Zero(b)) return a;
  if (Zero(a)) return Neg(b);
  if (IsPoint(a) && IsPoint(b)) {
    const long double s = a.lo - b.lo;
    if (ExactSum(a.lo, -b.lo, s)) return Point(s);
  }
  // The operands count as independent, so x - x over [1, 2] gives about [-1, 1], not 0. Results
  // are enclosures, not the tightest ones.
  return Wide(a.lo - b.hi, a.hi - b.lo);
}
I Mul(I a, I b) {
  // An exact 0 stays exact, and an infinite end cannot turn it into NaN.
  if (Zero(a) || Zero(b)) return {0, 0};
  if (IsPoint(a) && IsPoint(b)) {
    const long double p = a.lo * b.lo;
    if (ExactProduct(a.lo, b.lo, p)) return Point(p);
  }
  // The extremes of a product lie at the corners: [-1, 2]·[3, 4] has -3, -4, 6 and 8, hence [-4,
  // 8] before widening.
  const long double p[] = {a.lo * b.lo, a.lo * b.hi, a.hi * b.lo, a.hi * b.hi};
  return Wide(*std::min_element(p, p + 4), *std::max_element(p, p + 4));
}
I Scale(I a, long double k) { return Mul(a, Point(k)); }
// b must not hold 0.
I Div(I a, I b) {
  if (Zero(a)) return {0, 0};
  if (IsPoint(a) && IsPoint(b)) {
    const long double q = a.lo / b.lo;
    // The quotient is a point only if multiplying back gives a without rounding: 6/3 is 2 exactly,
    // 1/3 gets widened.
    if (q * b.lo == a.lo && ExactProduct(q, b.lo, a.lo)) return Point(q);
  }
  const long double p[] = {a.lo / b.lo, a.lo / b.hi, a.hi / b.lo, a.hi / b.hi};
  return Wide(*std::min_element(p, p + 4), *std::max_element(p, p + 4));
}
// Uses that both factors are the same number: [-1, 2] squared is [0, 4], where Mul would give [-2,
// 4].
I Sqr(I a) {
  if (IsPoint(a)) return Mul(a, a);
  if (a.lo >= 0) return Wide(a.lo * a.lo, a.hi * a.hi);
  if (a.hi <= 0) return Wide(a.hi * a.hi, a.lo * a.lo);
  const long double m = std::max(-a.lo, a.hi);
  return {0, Up(m * m)};
}
bool HasZero(I a) { return a.lo <= 0 && 0 <= a.hi; }

// x^n for n >= 0, built as the evaluator builds it, so each factor's rounding is covered.
I PowN(I a, long n) {
  if (n == 0) return {1, 1};
  I r = a;
  // Squaring where possible keeps the even powers non-negative.
  I p{1, 1};
  I base = a;
  long m = n;
  while (m > 0) {
    // The first factor is taken over instead of multiplied by 1, which would widen it once more.
    // For n = 5, p becomes a, base runs through a² and a⁴, and p ends as a·a⁴.
    if (m & 1) p = (p.lo == 1 && p.hi == 1) ? base : Mul(p, base);
    m >>= 1;
    // Without the test the last round would square once too often and could overflow for nothing.
    if (m > 0) base = Sqr(base);
  }
  (void)r;
  return p;
}

// sin a within 2^-60, without the library's slow reduction of large arguments: a less
// k·pi/2 in two parts (the first with 32 bits, so that k·P1 is exact), then sinl or cosl of
// a number below pi/4. Only for |a| < 2^30.
constexpr long double kP1 = 1.570796326734125614166259765625L;   // pi/2 to 32 bits
constexpr long double kP2 = 6.077100506506192601475144209858469968755e-11L;   // pi/2 - kP1
// Computes sin(a + quarter·pi/2). ok is false for |a| from 2^30 on and for NaN; the returned 0
// means nothing then.
long double FastSinQuarter(long double a, int quarter, bool& ok) {
  ok = fabsl(a) < 0x1p30L;
  if (!ok) return 0;
  const long double k = rintl(a / kHalfPi);
  const long double y = (a - k * kP1) - k * kP2;
  // The lowest two bits pick the quadrant for negative k too: k = -1 gives 3, and sin(y - pi/2) is
  // indeed -cos(y).
  switch ((static_cast<long long>(k) + quarter) & 3) {
    case 0: return sinl(y);
    case 1: return cosl(y);
    case 2: return -sinl(y);
    default: return -cosl(y);
  }
}

// Outside the range of the fast reduction [-1, 1] is the answer, which is true of any sine. Inside
// it the error bound is added and the result cut to that range.
I SinEnclosure(long double a) {
  bool ok;
  const long double v = FastSinQuarter(a, 0, ok);
  if (!ok) return {-1, 1};
  constexpr long double kError = 0x1p-60L;
  return {std::max(v - kError, -1.0L), std::min(v + kError, 1.0L)};
}

}  // namespace

long double FastSin(long double a, int quarter) {
  bool ok;
  const long double v = FastSinQuarter(a, quarter, ok);
  // The library takes over for large arguments: an odd quarter selects the cosine, and quarters 2
  // and 3 change the sign.
  return ok ? v : (quarter & 1 ? cosl(a) : sinl(a)) * (quarter & 2 ? -1 : 1);
}

namespace {

// sin over an interval: the ends, and ±1 where a peak lies inside.
I SinI(I a) {
  if (a.hi - a.lo >= 2 * kPi) return {-1, 1};
  const I l = SinEnclosure(a.lo), h = SinEnclosure(a.hi);
  I r{std::min(l.lo, h.lo), std::max(l.hi, h.hi)};
  // Peaks at pi/2 + 2k pi (max) and -pi/2 + 2k pi (min); the test errs to the wide side.
  const long double slack = 1e-15L * (1 + std::max(fabsl(a.lo), fabsl(a.hi)));
  auto holds = [&](long double phase) {
    // k numbers the first peak not left of the interval. Over [1, 2] the maximum has k = 0 and
    // lies at 1.57, inside, so hi is 1; the minimum has k = 1 and lies at 4.71, outside, so lo
    // stays at sin 1, about 0.84.
    const long double k = ceill((a.lo - slack - phase) / (2 * kPi));
    return phase + 2 * kPi * k <= a.hi + slack;
  };
  if (holds(kHalfPi)) r.hi = 1;
  if (holds(-kHalfPi)) r.lo = -1;
  r.lo = std::max(r.lo, -1.0L);
  r.hi = std::min(r.hi, 1.0L);
  return r;
}
// pi/2 is itself rounded, so the shift is an interval around it.
I CosI(I a) { return SinI(Add(a, Wide(kHalfPi, kHalfPi))); }

// Enclosures of value and derivatives over the whole box. smooth = false means that nothing was
// proved, not that the term does break there.
struct J {
  I f, d1, d2;
  bool smooth;
};

J Unsmooth() { return {Entire(), Entire(), Entire(), false}; }

// Chain rule with the outer function's value v and derivatives g1, g2 over the argument.
J ChainI(const J& a, I v, I g1, I g2) {
  // v, g1 and g2 have to hold for the entire range a.f, not only for its ends.
  return {v, Mul(g1, a.d1), Add(Mul(g2, Sqr(a.d1)), Mul(g1, a.d2)), a.smooth};
}

// Monotonic functions need only the ends of the argument. A box that reaches a kink, a jump or the
// edge of a domain becomes Unsmooth, and a smaller box may still succeed.
J ApplyI(Function f, const J& a) {
  const I x = a.f;
  switch (f) {
    case kLg:
    case kLn:
    case kLb: {
      if (!(x.lo >= GuardEpsilon)) return Unsmooth();
      const long double k = f == kLg ? kLn10 : f == kLb ? kLn2 : 1;
      I v = Wide(logl(x.lo), logl(x.hi), 3);
      if (k != 1) v = Div(v, Wide(k, k));
      const I inv = Div(Point(1), Scale(x, k));
      return ChainI(a, v, inv, Neg(Div(Point(1), Scale(Sqr(x), k))));
    }
    case kSin: return ChainI(a, SinI(x), CosI(x), Neg(SinI(x)));
    case kCos: return ChainI(a, CosI(x), Neg(SinI(x)), Neg(CosI(x)));
    case kSinDeg:
    case kCosDeg: {
      const I kd = Wide(kDegree, kDegree);
      const I y = Mul(x, kd);
      // The factor to radians goes into the argument and its derivatives, so the plain formulas
      // for sine and cosine apply.
      const J inner{y, Mul(a.d1, kd), Mul(a.d2, kd), a.smooth};
      return f == kSinDeg ? ChainI(inner, SinI(y), CosI(y), Neg(SinI(y)))
                          : ChainI(inner, CosI(y), Neg(SinI(y)), Neg(CosI(y)));
    }
    case kAtn:
    case kAtnDeg: {
      const I q = Div(Point(1), Add(Point(1), Sqr(x)));
      I v = Wide(atanl(x.lo), atanl(x.hi), 3), g1 = q, g2 = Neg(Scale(Mul(x, Sqr(q)), 2));
      if (f == kAtnDeg) {
        const I k = Div(Point(180), Wide(kPi, kPi));
        v = Mul(v, k);
        g1 = Mul(g1, k);
        g2 = Mul(g2, k);
      }
      return ChainI(a, v, g1, g2);
    }
    case kAsn:
    case kAcs:
    case kAsnDeg:
    case kAcsDeg: {
      // The margin is wider than the one at a single point, and the whole box has to clear it.
      if (!(x.lo > -1 + 4 * GuardEpsilon && x.hi < 1 - 4 * GuardEpsilon)) return Unsmooth();
      const bool sine = f == kAsn || f == kAsnDeg;
      const I s = Sub(Point(1), Sqr(x));
      const I root = Wide(sqrtl(s.lo), sqrtl(s.hi), 2);
      // The arccosine falls, so its ends change places.
      I v = sine ? Wide(asinl(x.lo), asinl(x.hi), 4) : Wide(acosl(x.hi), acosl(x.lo), 4);
      I g1 = Div(Point(1), root), g2 = Div(x, Mul(s, root));
      if (!sine) {
        g1 = Neg(g1);
        g2 = Neg(g2);
      }
      if (f == kAsnDeg || f == kAcsDeg) {
        const I k = Div(Point(180), Wide(kPi, kPi));
        v = Mul(v, k);
        g1 = Mul(g1, k);
        g2 = Mul(g2, k);
      }
      return ChainI(a, v, g1, g2);
    }
    case kTan:
    case kTanDeg: {
      const I k = f == kTan ? Point(1) : Wide(kDegree, kDegree);
      const I y = Mul(x, k);
      const I c = CosI(y);
      // tan has a pole where the cosine is 0; an enclosure of the cosine that holds 0 cannot
      // exclude one.
      if (HasZero(c)) return Unsmooth();
      const I v = Div(SinI(y), c);
      const I sec2 = Div(Point(1), Sqr(c));
      const J inner{y, Mul(a.d1, k), Mul(a.d2, k), a.smooth};
      return ChainI(inner, v, sec2, Scale(Mul(sec2, v), 2));
    }
    case kAbs:
      if (x.lo > 0) return a;
      if (x.hi < 0) return {Neg(a.f), Neg(a.d1), Neg(a.d2), a.smooth};
      return Unsmooth();
    case kExp: {
      if (x.hi > 11356) return Unsmooth();
      const I v = Wide(expl(x.lo), expl(x.hi), 3);
      return ChainI(a, v, v, v);
    }
    case kWur: {
      if (!(x.lo > 0)) return Unsmooth();
      const I v = Wide(sqrtl(x.lo), sqrtl(x.hi), 2);
      return ChainI(a, v, Div(Point(0.5L), v), Neg(Div(Point(0.25L), Mul(v, x))));
    }
    case kInt:
    case kRou: {
      const long double lo = f == kInt ? GaussFloor(x.lo) : truncl(x.lo + 0.5L);
      const long double hi = f == kInt ? GaussFloor(x.hi) : truncl(x.hi + 0.5L);
      // The argument's own rounding might reach the next whole number: one more step apart.
      const long double lo2 = f == kInt ? GaussFloor(Down(x.lo)) : truncl(Down(x.lo) + 0.5L);
      const long double hi2 = f == kInt ? GaussFloor(Up(x.hi)) : truncl(Up(x.hi) + 0.5L);
      // All four values must agree for the result to be one constant with derivatives 0. Under
      // kRou, [0.6, 1.4] gives 1 at both ends; [1.4, 1.6] gives 1 and 2 and is Unsmooth.
      if (lo != hi || lo2 != hi2 || lo != lo2) return Unsmooth();
      return {Point(lo), Point(0), Point(0), a.smooth};
    }
    default: return Unsmooth();
  }
}

}  // namespace

// The same walk as JetAt, with enclosures over box. The result of instruction forceAt can be
// replaced by the constant forceValue, which gives the term as it runs on one side of a break; an
// index outside the code replaces nothing.
BoxJet JetOver(const ParsedTerm& t, Interval box, int forceAt, long double forceValue) {
  BoxJet out;
  out.f = out.d1 = out.d2 = {-kInf, kInf};
  if (t.whole == ParsedTerm::Whole::Empty) {
    out.f = out.d1 = out.d2 = {0, 0};
    out.smooth = true;
    return out;
  }
  if (t.whole != ParsedTerm::Whole::Code || t.hasStaticNote || !std::isfinite(box.lo) ||
      !std::isfinite(box.hi))
    return out;
  SmallStack<J> st(t.stack);
  for (std::size_t i = 0; i < t.code.size(); ++i) {
    const Instruction& in = t.code[i];
    if (int(i) == forceAt) {
      // The operands of the replaced instruction are already on the stack and must go first: one
      // for a function, two for a binary operator, none for a constant or variable. Whatever was
      // unsmooth in them goes too.
      if (in.op != Op::Const && in.op != Op::Var) st.pop_back();
      if (in.op != Op::Fn && in.op != Op::Const && in.op != Op::Var) st.pop_back();
      st.push_back({Point(forceValue), Point(0), Point(0), true});
      continue;
    }
    switch (in.op) {
      case Op::Const: st.push_back({Point(in.value), Point(0), Point(0), true}); continue;
      case Op::Var:
        if (in.fn == kParameterSlot)
          st.push_back({Point(ParameterValue()), Point(0), Point(0), true});
        else
          st.push_back({{box.lo, box.hi}, Point(1), Point(0), true});
        continue;
      case Op::Note: return out;
      case Op::Fn: {
        J& a = st.back();
        if (!a.smooth) continue;
        a = ApplyI(Function(in.fn), a);
        // An overflow to infinity or a NaN proves nothing and spoils the entry.
        if (Bad(a.f) || Bad(a.d1) || Bad(a.d2)) a = Unsmooth();
        continue;
      }
      default: break;
    }
    const J r = st.back();
    st.pop_back();
    J& l = st.back();
    if (!l.smooth || !r.smooth) {
      l = Unsmooth();
      continue;
    }
    J v;
    switch (in.op) {
      case Op::Add: v = {Add(l.f, r.f), Add(l.d1, r.d1), Add(l.d2, r.d2), true}; break;
      case Op::Sub: v = {Sub(l.f, r.f), Sub(l.d1, r.d1), Sub(l.d2, r.d2), true}; break;
      case Op::Mul:
        v = {Mul(l.f, r.f), Add(Mul(l.d1, r.f), Mul(l.f, r.d1)),
             Add(Add(Mul(l.d2, r.f), Scale(Mul(l.d1, r.d1), 2)), Mul(l.f, r.d2)), true};
        break;
      case Op::Div: {
        // The divisor has to stay at least GuardEpsilon away from 0 on one side, which is also
        // what Div needs.
        if (!(r.f.lo >= GuardEpsilon || r.f.hi <= -GuardEpsilon)) {
          v = Unsmooth();
          break;
        }
        const I q = Div(l.f, r.f);
        const I w1 = Div(Sub(l.d1, Mul(q, r.d1)), r.f);
        const I w2 = Div(Sub(Sub(l.d2, Scale(Mul(w1, r.d1), 2)), Mul(q, r.d2)), r.f);
        v = {q, w1, w2, true};
        break;
      }
      default: {
        const long double n1 = rintl(r.f.lo), n2 = rintl(r.f.hi);
        // The exponent must round to the same whole number over the whole box and not touch a
        // half, where the rounding switches: [1.9, 2.1] counts as 2, [2.4, 2.6] is given up.
        if (n1 != n2 || fabsl(n1) > 64 || fabsl(r.f.lo - n1) == 0.5L || fabsl(r.f.hi - n1) == 0.5L) {
          v = Unsmooth();
          break;
        }
        const long n = long(n1);
        if (n == 0) {
          v = {Point(1), Point(0), Point(0), true};
          break;
        }
        I base = l.f;
        if (n < 0 && HasZero(base)) {
          v = Unsmooth();
          break;
        }
        const long m = n < 0 ? -n : n;
        I p = PowN(base, m), p1 = PowN(base, m - 1), p2 = m >= 2 ? PowN(base, m - 2) : Point(0);
        // For a negative exponent: 1/b^m, with the derivatives of u^-m.
        if (n < 0) {
          p2 = Div(Point(1), PowN(base, m + 2));
          p1 = Div(Point(1), PowN(base, m + 1));
          p = Div(Point(1), p);
        }
        // Signed factors serve both cases. For n = -2 the powers are 1/b², 1/b³ and 1/b⁴ with
        // factors 1, -2 and 6, the derivatives of b^-2.
        const long double nn = static_cast<long double>(n), nm = nn * static_cast<long double>(n - 1);
        const I d1 = Mul(Scale(p1, nn), l.d1);
        const I d2 = Add(Mul(Scale(p2, nm), Sqr(l.d1)), Mul(Scale(p1, nn), l.d2));
        v = {p, d1, d2, true};
        // The evaluator's product rounds once per factor: cover it.
        const long double rel = (m + 2) * LDBL_EPSILON;
        v.f = {v.f.lo - fabsl(v.f.lo) * rel - kTiny, v.f.hi + fabsl(v.f.hi) * rel + kTiny};
      }
    }
    if (v.smooth && (Bad(v.f) || Bad(v.d1) || Bad(v.d2))) v = Unsmooth();
    l = v;
  }
  const J& r = st.back();
  out.f = {r.f.lo, r.f.hi};
  out.d1 = {r.d1.lo, r.d1.hi};
  out.d2 = {r.d2.lo, r.d2.hi};
  out.smooth = r.smooth;
  return out;
}

namespace {

// Taylor coefficients over a box: c[k] = f^(k)/k!.
struct T {
  // With the factorials divided out, products and quotients need no binomial factors.
  I c[5];
};

T TConst(I v) { return {{v, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}; }
bool TIsConst(const T& a) {
  for (int k = 1; k < 5; ++k)
    if (!Zero(a.c[k])) return false;
  return true;
}
T TMul(const T& a, const T& b) {
  T r;
  for (int k = 0; k < 5; ++k) {
    I s{0, 0};
    // Coefficient k of a product gathers all pairs whose orders add up to k, for example a0·b2 +
    // a1·b1 + a2·b0 for k = 2.
    for (int i = 0; i <= k; ++i) s = Add(s, Mul(a.c[i], b.c[k - i]));
    r.c[k] = s;
  }
  return r;
}
// b.c[0] must not hold 0.
T TDiv(const T& a, const T& b) {
  T q;
  for (int k = 0; k < 5; ++k) {
    I s = a.c[k];
    // Solves b·q = a one order at a time, so k must rise: each step uses the coefficients of q
    // found before it. For 1/x at 2 they begin 0.5, -0.25, 0.125.
    for (int i = 1; i <= k; ++i) s = Sub(s, Mul(b.c[i], q.c[k - i]));
    q.c[k] = Div(s, b.c[0]);
  }
  return q;
}
T TPow(const T& a, long n) {
  T p = TConst({1, 1}), base = a;
  bool first = true;
  while (n > 0) {
    if (n & 1) {
      // Taking over the first factor spares a product with 1 and its widening.
      p = first ? base : TMul(p, base);
      first = false;
    }
    n >>= 1;
    if (n > 0) base = TMul(base, base);
  }
  return p;
}

}  // namespace

// known tells whether the term is of a kind handled here, smooth whether the coefficients hold for
// this box. A term can be known and still fail on one box, for instance where a divisor comes near
// 0.
BoxTaylor TaylorOver(const ParsedTerm& t, Interval box) {
  BoxTaylor out;
  if (t.whole != ParsedTerm::Whole::Code || t.hasStaticNote || !std::isfinite(box.lo) ||
      !std::isfinite(box.hi))
    return out;
  // Functions, notes and variables with a slot other than 0 are ruled out before known is set,
  // whatever the box.
  for (const Instruction& in : t.code)
    if (in.op == Op::Note || in.op == Op::Fn || (in.op == Op::Var && in.fn != 0)) return out;
  out.known = true;
  SmallStack<T> st(t.stack);
  for (const Instruction& in : t.code) {
    switch (in.op) {
      case Op::Const: st.push_back(TConst(Point(in.value))); continue;
      case Op::Var:
        if (in.fn != 0) return out;
        // x has its own range as value, the exact slope 1 and nothing above.
        st.push_back({{{box.lo, box.hi}, {1, 1}, {0, 0}, {0, 0}, {0, 0}}});
        continue;
      case Op::Note:
      case Op::Fn: return out;
      default: break;
    }
    const T r = st.back();
    st.pop_back();
    T& l = st.back();
    switch (in.op) {
      case Op::Add:
        for (int k = 0; k < 5; ++k) l.c[k] = Add(l.c[k], r.c[k]);
        break;
      case Op::Sub:
        for (int k = 0; k < 5; ++k) l.c[k] = Sub(l.c[k], r.c[k]);
        break;
      case Op::Mul: l = TMul(l, r); break;
      case Op::Div:
        if (!(r.c[0].lo >= GuardEpsilon || r.c[0].hi <= -GuardEpsilon)) return out;
        l = TDiv(l, r);
        break;
      default: {
        // Whole exponents that do not move with x only.
        const long double n1 = r.c[0].lo;
        // The higher coefficients must be exactly 0 and the value a whole number; otherwise the
        // term itself is unsuitable, so known is taken back.
        if (!TIsConst(r) || r.c[0].hi != n1 || rintl(n1) != n1) {
          out.known = false;
          return out;
        }
        if (fabsl(n1) > 64) return out;
        const long n = long(n1);
        if (n < 0 && HasZero(l.c[0])) return out;
        // A negative power is 1 divided by the positive one, which the test for 0 in the base has
        // made possible.
        l = n == 0 ? TConst({1, 1}) : n > 0 ? TPow(l, n) : TDiv(TConst({1, 1}), TPow(l, -n));
      }
    }
    for (const I& c : l.c)
      if (Bad(c)) return out;
  }
  for (int k = 0; k < 5; ++k) out.c[k] = {st.back().c[k].lo, st.back().c[k].hi};
  out.smooth = true;
  return out;
}

// Lists the places where a term may jump, bend or have a pole, each as the inclusive index range
// of the argument that decides it together with the kind of break.
std::vector<BreakSource> BreakSources(const ParsedTerm& t) {
  std::vector<BreakSource> out;
  if (t.whole != ParsedTerm::Whole::Code) return out;
  for (std::size_t i = 0; i < t.code.size(); ++i) {
    const Instruction& in = t.code[i];
    if (in.op == Op::Fn) {
      const Function f = Function(in.fn);
      // These functions are smooth for every argument and cannot be a source.
      if (f == kSin || f == kCos || f == kSinDeg || f == kCosDeg || f == kAtn || f == kAtnDeg ||
          f == kExp)
        continue;
      out.push_back({in.start, int(i) - 1, f});
    } else if (in.op == Op::Div || in.op == Op::Pow) {
      // In postfix code the right operand ends just before its operator, and start gives its first
      // instruction. In 1/(x-2) the division is instruction 4 and its divisor covers 1 to 3.
      const int right = t.code[i - 1].start;
      // A divisor breaks at its zeros. An exponent is rounded to a whole number, so it breaks
      // where kRou would.
      out.push_back({right, int(i) - 1, in.op == Op::Div ? kNoFunction : kRou});
    }
  }
  // Only arguments that move with x can break.
  std::vector<BreakSource> moving;
  for (const BreakSource& b : out) {
    bool x = false;
    // The parameter does not count: it stands still while x moves.
    for (int k = b.first; k <= b.last && !x; ++k)
      x = t.code[std::size_t(k)].op == Op::Var && t.code[std::size_t(k)].fn != kParameterSlot;
    if (x) moving.push_back(b);
  }
  return moving;
}

// first to last, both included, must be one complete operand, as BreakSources reports it, or the
// part would not leave exactly one value. The stack size is taken over, since a part goes no
// deeper than the whole.
ParsedTerm PartTerm(const ParsedTerm& t, int first, int last) {
  ParsedTerm part;
  part.text = t.text;
  part.notes = t.notes;
  part.stack = t.stack;
  part.usesX = true;
  part.parameter = t.parameter;
  for (int k = first; k <= last; ++k) {
    Instruction in = t.code[std::size_t(k)];
    // start counts from the beginning of the code and has to move along with the cut.
    in.start -= first;
    part.code.push_back(in);
    if (in.op == Op::Note) part.hasStaticNote = true;
  }
  return part;
}

}  // namespace term
