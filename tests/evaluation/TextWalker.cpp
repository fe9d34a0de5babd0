// The evaluator as it was before terms were parsed once: a walk over the text at every call.
// Kept as the reference that the parsed term must match bit for bit, value and message.
#include "evaluation/TextWalker.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "evaluation/NumberText.h"
#include "evaluation/mathVell.h"

namespace walker {
namespace {


constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr long double kHalfPi = 1.570796326794896619231321691639751442L;
constexpr long double kDegree = 0.017453292519943295769236907684886127L;   // pi/180
constexpr long double kLn10 = 2.302585092994045684017991454684364208L;
constexpr long double kLn2 = 0.693147180559945309417232121458176568L;
constexpr long double kSlopeStep = 1e-6L;
constexpr long double kSlopeOnFault = 6.1L;
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

// What a guarded function or the evaluator has to tell the user.
enum class Note : unsigned char {
  None, Bracket, Syntax, Fault, OwnFault, DivZero, LogOf, ArcSin, ArcCos, Tan, NegRoot
};

std::string GuardText(Note note, long double value) {
  switch (note) {
    case Note::DivZero: return "Div. durch Null";
    case Note::NegRoot: return "Fehler:neg. Wurzel";
    case Note::LogOf: return "Logarithmus von " + GeneralNumber(value);
    case Note::ArcSin: return "asn" + GeneralNumber(value);
    case Note::ArcCos: return "acs" + GeneralNumber(value);
    case Note::Tan: return "tan" + GeneralNumber(value);
    default: return {};
  }
}

// The guarded functions without their reporting, so that the evaluator can defer the text.
long double LnCore(long double a, Note& note) {
  if (a < GuardEpsilon) {
    note = Note::LogOf;
    return 0;
  }
  return logl(a);
}

long double ArcSinCore(long double a, Note& note) {
  if (fabsl(a - 1) < GuardEpsilon) return kHalfPi;
  if (fabsl(a + 1) < GuardEpsilon) return -kHalfPi;
  const long double square = a * a;
  if (std::isinf(square)) return square;   // the overflow is a fault, as it would trap
  if (square >= 1) {
    note = Note::ArcSin;
    return 0;
  }
  return ArcTan2(a, sqrtl(1 - square));
}

long double ArcCosCore(long double a, Note& note) {
  if (fabsl(a - 1) < GuardEpsilon) return 0;
  if (fabsl(a + 1) < GuardEpsilon) return kPi;
  const long double square = a * a;
  if (std::isinf(square)) return square;
  if (square >= 1) {
    note = Note::ArcCos;
    return 0;
  }
  return ArcTan2(sqrtl(1 - square), a);
}

long double TanCore(long double a, Note& note) {
  const long double c = cosl(a);
  if (c == 0) {
    note = Note::Tan;
    return 0;
  }
  return sinl(a) / c;
}

long double SqrtCore(long double a, Note& note) {
  if (a < 0) {
    note = Note::NegRoot;
    return 0;
  }
  return sqrtl(a);
}

long double DivideCore(long double p, long double q, Note& note) {
  if (fabsl(q) < GuardEpsilon) {
    note = Note::DivZero;
    return 0;
  }
  return p / q;
}

template <typename Core>
long double Reported(Core core, long double argument) {
  Note note = Note::None;
  const long double value = core(note);
  if (note != Note::None) ReportError(GuardText(note, argument));
  return value;
}

inline long double Power(int n, long double base) {
  if (n < -kMaxPowerExponent || n > kMaxPowerExponent) return kNaN;
  if (n < 0) {
    const long double p = Power(-n, base);
    return std::isfinite(p) ? 1 / p : p;
  }
  // Rounding to nearest is symmetric, so |base| gives the magnitudes and the sign comes last.
  // Once the product stops changing, or is 0 or inf, the remaining factors change nothing.
  const long double m = fabsl(base);
  long double p = 1;
  for (int left = n; left > 0;) {
    const int chunk = left < 64 ? left : 64;
    for (int i = 0; i < chunk; ++i) p *= m;
    left -= chunk;
    if (left == 0 || p == 0 || std::isinf(p) || p * m == p) break;
  }
  return std::signbit(base) && (n & 1) ? -p : p;
}

// Operators in the order of the searches: the index is the precedence, loosest first.
constexpr unsigned char kOpen = 7, kClose = 8, kOther = 255;
constexpr std::array<unsigned char, 256> kClass = [] {
  std::array<unsigned char, 256> c{};
  c.fill(kOther);
  c['+'] = 0;
  c['-'] = 1;
  c['*'] = 2;
  c[0xB7] = 3;   // middle dot
  c['/'] = 4;
  c[':'] = 5;
  c['^'] = 6;
  c['('] = kOpen;
  c[')'] = kClose;
  return c;
}();

enum Function : unsigned char {
  kLg, kLn, kLb, kSin, kCos, kSinDeg, kAtn, kAsn, kAcs, kAtnDeg, kAsnDeg, kAcsDeg, kCosDeg,
  kTan, kTanDeg, kAbs, kExp, kWur, kInt, kRou, kNoFunction
};

constexpr unsigned Key(const char (&name)[4]) {
  return unsigned(static_cast<unsigned char>(name[0])) << 16 |
         unsigned(static_cast<unsigned char>(name[1])) << 8 |
         unsigned(static_cast<unsigned char>(name[2]));
}

// Step 5, then step 6; every name begins with a lower-case letter.
Function FunctionAt(std::string_view s) {
  if (s.size() >= 2 && s[0] == 'l') {
    if (s[1] == 'g') return kLg;
    if (s[1] == 'n') return kLn;
    if (s[1] == 'b') return kLb;
  }
  if (s.size() < 3) return kNoFunction;
  switch (unsigned(static_cast<unsigned char>(s[0])) << 16 |
          unsigned(static_cast<unsigned char>(s[1])) << 8 |
          unsigned(static_cast<unsigned char>(s[2]))) {
    case Key("sin"): return kSin;
    case Key("cos"): return kCos;
    case Key("si_"): return kSinDeg;
    case Key("atn"): return kAtn;
    case Key("asn"): return kAsn;
    case Key("acs"): return kAcs;
    case Key("at_"): return kAtnDeg;
    case Key("as_"): return kAsnDeg;
    case Key("ac_"): return kAcsDeg;
    case Key("co_"): return kCosDeg;
    case Key("tan"): return kTan;
    case Key("ta_"): return kTanDeg;
    case Key("abs"): return kAbs;
    case Key("exp"): return kExp;
    case Key("wur"): return kWur;
    case Key("int"): return kInt;
    case Key("rou"): return kRou;
    default: return kNoFunction;
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsMark(char c) { return c == ',' || c == '.' || c == DecimalMark(); }

constexpr std::array<long double, 28> kPowersOfTen = {
  1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L, 1e8L, 1e9L, 1e10L, 1e11L, 1e12L, 1e13L,
  1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L,
  1e27L};

// The rare long forms go through the C library with the locale's decimal point.
[[gnu::noinline]] bool ConvertLong(bool negative, std::string_view ints, std::string_view fracs,
                                   bool expNegative, std::string_view exps, long double& value) {
  std::string text;
  text.reserve(ints.size() + fracs.size() + exps.size() + 8);
  if (negative) text += '-';
  text += ints.empty() ? std::string_view("0") : ints;
  text += std::localeconv()->decimal_point;
  text += fracs;
  if (!exps.empty()) {
    text += 'e';
    if (expNegative) text += '-';
    text += exps;
  }
  char* end = nullptr;
  const long double v = strtold(text.c_str(), &end);
  if (end != text.c_str() + text.size() || std::isinf(v)) return false;
  value = v;
  return true;
}

// Number reading: [sign] digits with at most one mark, then optionally E [sign] [digits].
bool ReadNumber(std::string_view s, long double& value) {
  const std::size_t n = s.size();
  if (n <= 19) {   // plain integers are exact and common
    std::uint64_t m = 0;
    std::size_t d = 0;
    while (d < n && IsDigit(s[d])) m = m * 10 + std::uint64_t(s[d++] - '0');
    if (d == n) {
      value = static_cast<long double>(m);
      return true;
    }
  }
  std::size_t i = 0;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  const std::size_t intStart = i;
  while (i < n && IsDigit(s[i])) ++i;
  const std::string_view ints = s.substr(intStart, i - intStart);
  std::string_view fracs;
  bool mark = false;
  if (i < n && IsMark(s[i])) {
    mark = true;
    const std::size_t fracStart = ++i;
    while (i < n && IsDigit(s[i])) ++i;
    fracs = s.substr(fracStart, i - fracStart);
  }
  if (ints.empty() && !mark) return false;
  bool expNegative = false;
  std::string_view exps;
  if (i < n && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
    const std::size_t expStart = i;
    while (i < n && IsDigit(s[i])) ++i;
    exps = s.substr(expStart, i - expStart);
  }
  if (i != n) return false;

  // Up to 19 significant digits and a power of ten up to 1e27 are exact, so one
  // multiplication or division gives the correctly rounded value.
  std::uint64_t mantissa = 0;
  int significant = 0;
  for (std::string_view part : {ints, fracs})
    for (char c : part) {
      if (mantissa == 0 && c == '0') continue;
      if (++significant > 19) break;
      mantissa = mantissa * 10 + std::uint64_t(c - '0');
    }
  if (mantissa == 0) {
    value = negative ? -0.0L : 0.0L;
    return true;
  }
  long exponent = 0;
  for (char c : exps) exponent = std::min(exponent * 10 + (c - '0'), 1000000L);
  if (expNegative) exponent = -exponent;
  const long scale = exponent - long(fracs.size());
  if (significant > 19 || scale < -27 || scale > 27)
    return ConvertLong(negative, ints, fracs, expNegative, exps, value);
  long double v = static_cast<long double>(mantissa);
  v = scale < 0 ? v / kPowersOfTen[-scale] : v * kPowersOfTen[scale];
  value = negative ? -v : v;
  return true;
}

// The last message of one evaluation, spelled out only when the evaluation is over.
struct Pending {
  Note note = Note::None;
  bool zero = false;        // the quoted term has the "0" of step 3 in front
  std::string_view text;
  long double value = 0;
  int count = 0;
};

std::string Spell(const Pending& p) {
  std::string quoted = p.zero ? "0" : "";
  quoted += p.text;
  switch (p.note) {
    case Note::Bracket: return quoted + "|" + std::to_string(p.count) + " Klammern zu viel!";
    case Note::Syntax: return "Syntaxf. in " + quoted;
    case Note::Fault: return "Fehler in " + quoted;
    case Note::OwnFault: return quoted;
    default: return GuardText(p.note, p.value);
  }
}

// A term is the view s, with "0" in front of it when zero is set (step 3). Every part is a
// view into the one blank-free copy of the text.
//
// A walk from right to left over a term lists its operators at bracket depth 0. Splitting
// at the right-most of the loosest kind and then splitting the left part again takes these
// operators one after the other, and the parts between them have the same operators at
// depth 0, so one walk serves the whole chain of parts: only a bracket's inside or a
// function's argument is walked anew.
class Evaluator {
 public:
  explicit Evaluator(long double x) : x_(x) {}

  long double Run(std::string_view term) {
    base_ = term.data();
    skip_ = term.size() > 64 && term.find(')') != std::string_view::npos;
    if (skip_) {
      // Where each ")" has its "(", so that a walk passes a bracketed group in one step:
      // deep brackets in a long text are then not walked again at every level.
      std::int16_t open[kMaxTermLength];
      int opened = 0;
      for (int i = 0; i < int(term.size()); ++i) {
        if (term[i] == '(') {
          open[opened++] = std::int16_t(i);
        } else if (term[i] == ')') {
          match_[i] = opened > 0 ? open[--opened] : std::int16_t(-1);
        }
      }
    }
    const bool zero = term[0] == '-';
    long double v = Value(zero, term);
    if (aborted_) {
      v = 0;
      Record(Note::Fault, zero, term);
    }
    if (pending_.note != Note::None) ReportError(Spell(pending_));
    return v;
  }

 private:
  // An operator at depth 0: its offset in the blank-free text and its kind.
  struct Split {
    std::int16_t at;
    unsigned char op;
  };

  void Record(Note note, bool zero, std::string_view text, int count = 0) {
    pending_ = {note, zero, text, 0, count};
  }
  void RecordGuard(Note note, long double value) { pending_ = {note, false, {}, value, 0}; }

  int Offset(std::string_view s) const { return int(s.data() - base_); }

  // A part that needs its own walk; the commonest leaves, a digit or x, need none.
  long double Part(std::string_view s) {
    if (s.size() == 1 && depth_ < kMaxNesting) {
      const char c = s[0];
      if (IsDigit(c)) return c - '0';
      if (c == 'x' && std::isfinite(x_)) return x_;
    }
    return Value(!s.empty() && s[0] == '-', s);
  }

  long double Value(bool zero, std::string_view s) {
    if (s.empty()) return 0;   // also "0" alone, which is left of a leading "-"
    if (depth_ == kMaxNesting) {
      aborted_ = true;
      return 0;
    }
    ++depth_;
    const int n = int(s.size());
    const int first = zero ? 0 : 1;
    const int offset = Offset(s);
    Split* const list = splits_ + used_;
    int m = 0, count = 0, i = n - 1;
    for (; i >= first; --i) {
      const unsigned char c = kClass[static_cast<unsigned char>(s[i])];
      if (c == kOther) continue;
      if (c < kOpen) {
        if (count == 0) {
          assert(used_ + m < int(kMaxTermLength));
          list[m++] = {std::int16_t(offset + i), c};
        }
      } else if (c == kOpen) {
        --count;
      } else {
        // Inside a balanced group the count stays above its value outside, so a group
        // entered at count 0 or more holds no split.
        const int j = skip_ ? match_[offset + i] - offset : -1;
        if (count >= 0 && j >= 0) {
          i = j;
        } else {
          ++count;
        }
      }
    }
    if (i == 0) {   // the first character counts, but never splits
      if (s[0] == '(') --count;
      if (s[0] == ')') ++count;
    }
    used_ += m;   // a nested walk is inside a part without operators: the lists stack up
    const long double v = Body(zero, s, list, m, count);
    used_ -= m;
    --depth_;
    return v;
  }

  // A part of a chain, with its share of the operators found by the walk.
  long double Known(bool zero, std::string_view s, const Split* list, int m, int total) {
    if (s.empty()) return 0;
    if (depth_ == kMaxNesting) {
      aborted_ = true;
      return 0;
    }
    if (s.size() == 1 && !zero) {
      const char c = s[0];
      if (IsDigit(c)) return c - '0';
      if (c == 'x' && std::isfinite(x_)) return x_;
    }
    if (!zero && m > 0 && list[m - 1].at == Offset(s)) --m;   // the first character
    ++depth_;
    const long double v = Body(zero, s, list, m, total);
    --depth_;
    return v;
  }

  // list: the operators at depth 0 from right to left; total: ")" minus "(" in the term.
  long double Body(bool zero, std::string_view s, const Split* list, int m, int total) {
    int best = kOther;
    for (int k = 0; k < m; ++k) best = std::min<int>(best, list[k].op);
    // Every one of the seven searches that fails on unbalanced brackets records this.
    if (total != 0 && best != 0) Record(Note::Bracket, zero, s, total);
    if (best == kOther) return Leaf(zero, s);

    // The operators of the loosest kind split the term; the parts are evaluated from the
    // left, as the splits at the right-most one and then in the left part would do.
    const int offset = Offset(s);
    int k = m - 1;
    while (list[k].op != best) --k;
    long double v = Known(zero, s.substr(0, list[k].at - offset), list + k + 1, m - k - 1, total);
    for (;;) {
      if (aborted_) return 0;
      int next = k - 1;
      while (next >= 0 && list[next].op != best) --next;
      const std::size_t from = std::size_t(list[k].at - offset + 1);
      const std::size_t end = next >= 0 ? std::size_t(list[next].at - offset) : s.size();
      const std::string_view right = s.substr(from, end - from);
      const bool rightZero = !right.empty() && right[0] == '-';
      const long double r = Known(rightZero, right, list + next + 1, k - next - 1, 0);
      if (aborted_) return 0;
      v = Combine(best, v, r, zero, s.substr(0, end));
      if (next < 0) return v;
      k = next;
    }
  }

  long double Combine(int op, long double left, long double right, bool zero,
                      std::string_view term) {
    long double v;
    switch (op) {
      case 0: v = left + right; break;
      case 1: v = left - right; break;
      case 2:
      case 3: v = left * right; break;
      case 4:
      case 5: {
        Note note = Note::None;
        v = DivideCore(left, right, note);
        if (note != Note::None) RecordGuard(note, right);
        break;
      }
      default: {
        // Rounded halves to even, as the default rounding mode does; a huge exponent is
        // refused before it is converted.
        const long n = fabsl(right) <= kMaxPowerExponent + 1 ? long(double(rintl(right)))
                                                              : kPowerBudget + 1;
        const long size = n < 0 ? -n : n;
        if (size > kMaxPowerExponent || size > budget_) {
          v = kNaN;
        } else {
          budget_ -= size;
          v = Power(int(n), left);
        }
      }
    }
    if (!std::isfinite(v)) {
      Record(Note::Fault, zero, term);
      return 0;
    }
    return v;
  }

  // Steps 5 to 9.
  [[gnu::noinline]] long double Leaf(bool zero, std::string_view s) {
    if (zero) {   // "0-..." is never a number
      Record(Note::Syntax, true, s);
      return 0;
    }
    const char c = s[0];
    if (c >= 'a' && c <= 'z') {
      const Function f = FunctionAt(s);
      if (f != kNoFunction) return Apply(f, s);
      if (s.size() == 1 && c == 'x') {
        if (std::isfinite(x_)) return x_;
        Record(Note::Fault, false, s);
        return 0;
      }
    } else if (c == '(') {
      std::size_t n = s.size();
      while (n >= 2 && s[n - 1] != ')') --n;
      const std::string_view inner = n >= 2 ? s.substr(1, n - 2) : std::string_view();
      return Part(inner);
    } else if (s == "Pi") {
      return kPi;
    }
    long double v;
    if (ReadNumber(s, v)) return v;
    Record(Note::Syntax, false, s);
    return 0;
  }

  [[gnu::noinline]] long double Apply(Function f, std::string_view s) {
    const std::string_view arg = s.substr(f <= kLb ? 2 : 3);
    const long double a = Part(arg);
    if (aborted_) return 0;
    Note note = Note::None;
    long double guarded = a;   // the argument of the guarded function, for its message
    long double v;
    bool ownCatch = false;
    switch (f) {
      case kLg: v = LnCore(a, note) / kLn10; break;
      case kLn: v = LnCore(a, note); break;
      case kLb: v = LnCore(a, note) / kLn2; break;
      case kSin: v = sinl(a); break;
      case kCos: v = cosl(a); break;
      case kSinDeg: v = sinl(a * kDegree); break;
      case kAtn: v = atanl(a); ownCatch = true; break;
      case kAsn: v = ArcSinCore(a, note); break;
      case kAcs: v = ArcCosCore(a, note); break;
      case kAtnDeg: v = atanl(a) * 180 / kPi; ownCatch = true; break;
      case kAsnDeg: v = ArcSinCore(a, note) * 180 / kPi; ownCatch = true; break;
      case kAcsDeg: v = ArcCosCore(a, note) * 180 / kPi; ownCatch = true; break;
      case kCosDeg: v = cosl(a * kDegree); ownCatch = true; break;
      case kTan: v = TanCore(a, note); ownCatch = true; break;
      case kTanDeg:
        guarded = a * kDegree;
        v = TanCore(guarded, note);
        ownCatch = true;
        break;
      case kAbs: v = fabsl(a); break;
      case kExp: v = expl(a); break;
      case kWur: v = SqrtCore(a, note); break;
      case kInt: v = GaussFloor(a); break;
      case kRou: v = truncl(a + 0.5L); break;
      default: v = 0; break;
    }
    if (note != Note::None) RecordGuard(note, guarded);
    if (!std::isfinite(v)) {
      // These names catch their own fault and report the name with the argument's text.
      Record(ownCatch ? Note::OwnFault : Note::Fault, false, s);
      return 0;
    }
    return v;
  }

  long double x_;
  const char* base_ = nullptr;
  bool skip_ = false;
  std::int16_t match_[kMaxTermLength];
  Split splits_[kMaxTermLength];
  int used_ = 0;
  int depth_ = 0;
  long budget_ = kPowerBudget;
  bool aborted_ = false;
  Pending pending_;
};

}  // namespace

long double WalkerTermValue(const std::string& term, long double x) {
  const char* p = term.c_str();
  const char* const end = p + term.size();
  if (!std::memchr(p, ' ', term.size())) {
    if (term.empty()) return 0;
    if (term.size() > kMaxTermLength) {
      ReportError(kTermTooLongMessage);
      return 0;
    }
    return Evaluator(x).Run(term);
  }
  char small[256];
  std::size_t length = 0;
  if (term.size() <= sizeof small) {
    for (; p < end; ++p)
      if (*p != ' ') small[length++] = *p;
    return length == 0 ? 0 : Evaluator(x).Run(std::string_view(small, length));
  }
  // A long text is copied run by run and refused as soon as it turns out too long.
  thread_local std::string large;
  large.resize(kMaxTermLength);
  char* const copy = large.data();
  while (p < end) {
    p += std::strspn(p, " ");   // stops at the final NUL, or at an embedded one
    const char* blank = static_cast<const char*>(std::memchr(p, ' ', std::size_t(end - p)));
    const std::size_t run = std::size_t((blank ? blank : end) - p);
    if (run > kMaxTermLength - length) {
      ReportError(kTermTooLongMessage);
      return 0;
    }
    std::memcpy(copy + length, p, run);
    length += run;
    p += run;
  }
  if (length == 0) return 0;
  return Evaluator(x).Run(std::string_view(copy, length));
}

}  // namespace walker

long double WalkerTermValue(const std::string& term, long double x) {
  return walker::WalkerTermValue(term, x);
}
