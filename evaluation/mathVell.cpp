/*
 * Turns the text of a term into postfix code and evaluates it for a value of x in long double.
 * TermValue asks a small per-thread cache for the parsed term; on a miss, Parse strips the blanks,
 * the Compiler writes checked code, and BuildFast derives a shorter list of fused instructions
 * from it. Evaluate tries the fused list first and falls back to the checked code when a lost
 * infinity or nan is possible. Evaluation does not throw on a bad term: a faulty step counts as 0
 * and leaves a pending message, and the last one ends up in LastError. The decimal mark and the
 * parameter's name shape the reading, so both belong to the cache key, while the parameter's value
 * is fetched at evaluation.
 */
#include "evaluation/mathVell.h"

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
#include "evaluation/ParsedTerm.h"

thread_local std::string LastError;

namespace {
// One mark serves the whole process, whereas the parameter binding, the caches and LastError
// belong to each thread.
char gDecimalMark = ',';
thread_local ParameterBinding gParameter;
}  // namespace

// x is excluded because it is the variable. A name is compared with parts of exactly one
// character, so binding e does not disturb a number such as 2e3.
bool IsParameterName(char c) {
  return ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) && c != 'x';
}

// An unusable name or a non-finite value clears the binding instead of keeping the previous one.
// The evaluators push the parameter without testing it, so they depend on its being finite here.
void BindParameter(ParameterBinding binding) {
  if (!IsParameterName(binding.name) || !std::isfinite(binding.value)) binding = {};
  gParameter = binding;
}

ParameterBinding BoundParameter() { return gParameter; }

namespace {
// truncl, without the library call where the value fits a 64-bit integer.
inline long double Truncate(long double a) {
  // The limit lies just below 2^63, about 9.223e18, so the cast to long long cannot overflow. A
  // nan fails the comparison and goes to truncl.
  if (fabsl(a) < 9.2e18L) {
    const long double t = static_cast<long double>(static_cast<long long>(a));
    // The integer has no negative zero, so the sign is put back: -0.3 gives -0, as truncl would.
    return t == 0 ? std::copysign(0.0L, a) : t;
  }
  return truncl(a);
}
}  // namespace

namespace term {

namespace {
constexpr long double kSlopeStep = 1e-6L;
constexpr long double kSlopeOnFault = 6.1L;
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
// Run keeps its stack in a plain array up to this depth and allocates a vector beyond it.
constexpr int kFixedStack = 512;
constexpr int kFastStack = 48;   // small, for a frame that needs no probing
}  // namespace

// The value is the argument the guard rejected, and it is printed for the logarithm, arc and
// tangent messages. A note without a guard text gives an empty string.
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
  // Zero, negative and very small positive arguments are refused together. A nan fails the
  // comparison, passes through logl and is recorded as a fault by the evaluator.
  if (a < GuardEpsilon) {
    note = Note::LogOf;
    return 0;
  }
  return logl(a);
}

long double ArcSinCore(long double a, Note& note) {
  // Close to 1 or -1 the exact quarter turn is returned before the square is tested; otherwise an
  // argument that rounding pushed slightly past 1 would be reported as out of range.
  if (fabsl(a - 1) < GuardEpsilon) return kHalfPi;
  if (fabsl(a + 1) < GuardEpsilon) return -kHalfPi;
  const long double square = a * a;
  if (std::isinf(square)) return square;   // the overflow is a fault, as it would trap
  if (square >= 1) {
    note = Note::ArcSin;
    return 0;
  }
  // The square is below 1 here, so the root is real and positive. For a = 0.5 this is the angle of
  // the point (0.866, 0.5), which is 0.5236 or Pi/6.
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
  // The same triangle as in ArcSinCore with the sides exchanged: a = -0.5 gives the angle of
  // (-0.5, 0.866), which is 2.0944, so results run from 0 to Pi.
  return ArcTan2(sqrtl(1 - square), a);
}

long double TanCore(long double a, Note& note) {
  const long double c = cosl(a);
  // The cosine is compared with 0 exactly, not within GuardEpsilon. A cosine that is merely tiny
  // still divides and gives a very large tangent.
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
  // A divisor within GuardEpsilon of 0 counts as zero, whatever the dividend, and the quotient
  // becomes 0 with a note. A nan divisor passes on into the quotient.
  if (fabsl(q) < GuardEpsilon) {
    note = Note::DivZero;
    return 0;
  }
  return p / q;
}


// Multiplies |n| times, which is why callers charge the exponent to a budget. Exponent 0 gives 1
// for any base, and an exponent beyond the limit gives nan, which the evaluators turn into a
// fault.
long double PowerCore(int n, long double base) {
  if (n < -kMaxPowerExponent || n > kMaxPowerExponent) return kNaN;
  if (n < 0) {
    const long double p = PowerCore(-n, base);
    // 2^-3 is 1/8 = 0.125. An overflowed power is handed back as it is, because 1/inf would be 0
    // and hide the fault; a base of 0 gives 1/0 = inf, which is a fault too.
    return std::isfinite(p) ? 1 / p : p;
  }
  // Rounding to nearest is symmetric, so |base| gives the magnitudes and the sign comes last.
  // Once the product stops changing, or is 0 or inf, the remaining factors change nothing.
  const long double m = fabsl(base);
  long double p = 1;
  for (int left = n; left > 0;) {
    // The early exit is tested once per 64 factors rather than after each one: n = 200 runs in
    // blocks of 64, 64, 64 and 8, and base 1 leaves after the first.
    const int chunk = left < 64 ? left : 64;
    for (int i = 0; i < chunk; ++i) p *= m;
    left -= chunk;
    if (left == 0 || p == 0 || std::isinf(p) || p * m == p) break;
  }
  return std::signbit(base) && (n & 1) ? -p : p;
}


// Computes one function for the folding in Compiler::Apply and for both evaluators, so that the
// three agree. On return, guarded holds the value a guard message must name; for kTanDeg that is
// the angle already converted to radians. A guarded case sets note and yields 0, while an overflow
// comes back as inf or nan for the caller to detect.
long double ApplyFunction(Function f, long double a, Note& note, long double& guarded,
                          bool& ownCatch) {
  guarded = a;
  ownCatch = false;
  switch (f) {
    case kLg: return LnCore(a, note) / kLn10;
    case kLn: return LnCore(a, note);
    case kLb: return LnCore(a, note) / kLn2;
    case kSin: return sinl(a);
    case kCos: return cosl(a);
    case kSinDeg: return sinl(a * kDegree);
    case kAtn: ownCatch = true; return atanl(a);
    case kAsn: return ArcSinCore(a, note);
    case kAcs: return ArcCosCore(a, note);
    case kAtnDeg: ownCatch = true; return atanl(a) * 180 / kPi;
    case kAsnDeg: ownCatch = true; return ArcSinCore(a, note) * 180 / kPi;
    case kAcsDeg: ownCatch = true; return ArcCosCore(a, note) * 180 / kPi;
    case kCosDeg: ownCatch = true; return cosl(a * kDegree);
    case kTan: ownCatch = true; return TanCore(a, note);
    case kTanDeg:
      ownCatch = true;
      guarded = a * kDegree;
      return TanCore(guarded, note);
    case kAbs: return fabsl(a);
    case kExp: return expl(a);
    case kWur: return SqrtCore(a, note);
    case kInt: return GaussFloor(a);
    case kRou: return Truncate(a + 0.5L);
    default: return 0;
  }
}

namespace {

// Must name the same functions for which ApplyFunction sets ownCatch. The range test relies on the
// numeric order of Function, so the constants from kAtnDeg to kTanDeg have to stay together. Apply
// gives these functions the OwnFault note, whose message is the quoted text alone.
bool OwnCatch(Function f) {
  return f == kAtn || (f >= kAtnDeg && f <= kTanDeg);
}

// Operators in the order of the searches: the index is the precedence, loosest first.
constexpr unsigned char kOpen = 7, kClose = 8, kOther = 255;
// Must be indexed with an unsigned char, since the middle dot is a single byte above 127. Because
// + is looser than -, 9-2+3 is split at the + into 9-2 and 3 and gives 10.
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


// Packs three letters into one integer so that FunctionAt can use a switch. The packing there must
// match this one; two equal names would be duplicate case labels and fail to compile.
constexpr unsigned Key(const char (&name)[4]) {
  return unsigned(static_cast<unsigned char>(name[0])) << 16 |
         unsigned(static_cast<unsigned char>(name[1])) << 8 |
         unsigned(static_cast<unsigned char>(name[2]));
}

// Step 5, then step 6; every name begins with a lower-case letter.
Function FunctionAt(std::string_view s) {
  // Just the beginning of the text is compared, and what follows the name is its argument: sinx
  // yields kSin, and Apply then reads x.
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
// Comma and point are accepted whatever the setting, and the configured mark is a possible third.
bool IsMark(char c) { return c == ',' || c == '.' || c == gDecimalMark; }

// 10^27 is 2^27 times 5^27, and 5^27, about 7.45e18, still fits a 64-bit significand. 5^28 does
// not, so where long double has such a significand the table cannot grow without losing exactness.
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
  // strtold expects the decimal point of the current locale, so the mark found in the term is
  // replaced by that one.
  text += std::localeconv()->decimal_point;
  text += fracs;
  // An E without digits is left out, because strtold would stop in front of it and the check of
  // the end pointer would then refuse the number.
  if (!exps.empty()) {
    text += 'e';
    if (expNegative) text += '-';
    text += exps;
  }
  char* end = nullptr;
  const long double v = strtold(text.c_str(), &end);
  // An overflowing number is refused like malformed text, and Leaf turns that into a syntax note.
  // The value stays untouched in that case.
  if (end != text.c_str() + text.size() || std::isinf(v)) return false;
  value = v;
  return true;
}

// Number reading: [sign] digits with at most one mark, then optionally E [sign] [digits].
bool ReadNumber(std::string_view s, long double& value) {
  const std::size_t n = s.size();
  // Nineteen nines are just below 10^19 and 2^64 is about 1.8e19, so the accumulation cannot
  // overflow.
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
  // A minus at the start of a part has normally been taken as an operator before the text gets
  // here; a leading plus, as in +3, arrives as part of the number.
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
  // Digits may be missing on one side of the mark, so 5, and ,5 are numbers. With neither digits
  // nor a mark there is none.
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
  // The text must be used up completely; a remainder such as the y in 3y makes the whole part a
  // syntax error.
  if (i != n) return false;

  // Up to 19 significant digits and a power of ten up to 1e27 are exact, so one
  // multiplication or division gives the correctly rounded value.
  std::uint64_t mantissa = 0;
  // Leading zeros do not count, later ones do. At the twentieth digit the count exceeds 19, the
  // mantissa is incomplete, and the test below sends the number to ConvertLong.
  int significant = 0;
  for (std::string_view part : {ints, fracs})
    for (char c : part) {
      if (mantissa == 0 && c == '0') continue;
      if (++significant > 19) break;
      mantissa = mantissa * 10 + std::uint64_t(c - '0');
    }
  // Settled before the exponent is looked at, so that 0E99999 is 0 and not a case for the long
  // route.
  if (mantissa == 0) {
    value = negative ? -0.0L : 0.0L;
    return true;
  }
  long exponent = 0;
  // Capped at 1000000, so that a long row of exponent digits cannot overflow. ConvertLong receives
  // the original digits, not this capped number.
  for (char c : exps) exponent = std::min(exponent * 10 + (c - '0'), 1000000L);
  if (expNegative) exponent = -exponent;
  // The fraction digits are part of the mantissa, so their number comes off the exponent: 12,50 is
  // 1250 with scale -2, or 12.5, and 0,05E3 is 5 with scale 1, or 50.
  const long scale = exponent - long(fracs.size());
  if (significant > 19 || scale < -27 || scale > 27)
    return ConvertLong(negative, ints, fracs, expNegative, exps, value);
  long double v = static_cast<long double>(mantissa);
  v = scale < 0 ? v / kPowersOfTen[-scale] : v * kPowersOfTen[scale];
  value = negative ? -v : v;
  return true;
}


// Reads a blank-free term into postfix code. The reading follows the evaluation of the text
// step for step (the same operator walks, the same nesting count, the same places where a
// message is recorded), so that the code records what the text's evaluation records, in the
// same order.
//
// A walk from right to left over a term lists its operators at bracket depth 0. Splitting
// at the right-most of the loosest kind and then splitting the left part again takes these
// operators one after the other, and the parts between them have the same operators at
// depth 0, so one walk serves the whole chain of parts: only a bracket's inside or a
// function's argument is walked anew.
class Compiler {
  // Offsets into the blank-free text, and -1 for none, are kept in 16 bits.
  static_assert(kMaxTermLength <= std::size_t(std::numeric_limits<std::int16_t>::max()) + 1,
                "a term position must fit into std::int16_t");

 public:
  explicit Compiler(ParsedTerm& t) : t_(t) {}

  void Run(std::string_view term) {
    base_ = term.data();
    // In longer terms with brackets, the partner of each ')' is found once in advance, so that the
    // walks can jump over a closed bracket instead of reading its inside again at each nesting
    // level. Entries of match_ at other positions stay unset and must not be read.
    skip_ = term.size() > 64 && term.find(')') != std::string_view::npos;
    if (skip_) {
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
    // The term must not be empty; Parse sorts that case out beforehand.
    const bool zero = term[0] == '-';
    Value(zero, term);
    // Nesting that is too deep discards everything read so far. What remains is one fault note
    // quoting the whole term, which Value and ReadingMessage take from notes[0].
    if (aborted_) {
      t_.whole = ParsedTerm::Whole::Aborted;
      t_.code.clear();
      t_.notes.clear();
      t_.notes.push_back({Note::Fault, zero, 0, std::uint32_t(term.size()), 0});
    }
  }

 private:
  // The position counts from the start of the whole term, not of the part, so a list can be handed
  // down to the parts unchanged.
  struct Split {
    std::int16_t at;
    unsigned char op;
  };

  // The view must point into the term given to Run. Notes keep such offsets rather than text, and
  // Spell cuts the quotation out later.
  int Offset(std::string_view s) const { return int(s.data() - base_); }

  int AddNote(Note note, bool zero, std::string_view text, int count = 0) {
    t_.notes.push_back({note, zero, std::uint32_t(Offset(text)), std::uint32_t(text.size()), count});
    return int(t_.notes.size()) - 1;
  }

  // Follows the stack height while code is written, so that the evaluators need no bounds checks.
  // A constant or variable adds one slot, a function or note leaves the height alone, and a binary
  // operator takes one away.
  void Emit(Instruction in) {
    if (in.op == Op::Const || in.op == Op::Var) {
      if (++height_ > t_.stack) t_.stack = height_;
    } else if (in.op != Op::Note && in.op != Op::Fn) {
      --height_;
    }
    t_.code.push_back(in);
  }
  void EmitConst(long double v) {
    // The start field is the index where the code of a whole operand begins. For a leaf that is
    // its own index, and this is how EmitBinary and BuildFast recognise an operand made of one
    // instruction.
    Emit({Op::Const, 0, -1, std::int32_t(t_.code.size()), v});
  }
  void EmitX(std::string_view s) {
    t_.usesX = true;
    const int note = AddNote(Note::Fault, false, s);
    Emit({Op::Var, 0, note, std::int32_t(t_.code.size()), 0});
  }
  void EmitParameter(std::string_view s) {
    t_.parameter = s[0];
    const int note = AddNote(Note::Fault, false, s);
    Emit({Op::Var, kParameterSlot, note, std::int32_t(t_.code.size()), 0});
  }
  void EmitNote(Note note, bool zero, std::string_view s, int count = 0) {
    // Marks that the text itself has a complaint, whatever x is, which lets ReadingMessage return
    // early otherwise.
    t_.hasStaticNote = true;
    Emit({Op::Note, 0, AddNote(note, zero, s, count), std::int32_t(t_.code.size()), 0});
  }
  bool LoneConst(int i) const {
    return i >= 0 && t_.code[std::size_t(i)].op == Op::Const && t_.code[std::size_t(i)].start == i;
  }

  void EmitBinary(int kind, bool zero, std::string_view term, int start) {
    // Indexed by the precedence from kClass: both multiplication signs share one operation, and so
    // do both division signs.
    static constexpr Op kOps[] = {Op::Add, Op::Sub, Op::Mul, Op::Mul, Op::Div, Op::Div, Op::Pow};
    const Op op = kOps[kind];
    // With start at n - 2, the two operands are two lone constants with no note between them. For
    // 2*3 the second constant is dropped and the first becomes 6. A division by zero or an
    // overflow is kept as code, so that its message appears at each evaluation, and a power is
    // kept so that it is charged to the budget.
    const int n = int(t_.code.size());
    // Two constants whose combination records nothing are one constant.
    if (op != Op::Pow && start == n - 2 && LoneConst(n - 2) && LoneConst(n - 1)) {
      const long double l = t_.code[std::size_t(n - 2)].value, r = t_.code[std::size_t(n - 1)].value;
      Note note = Note::None;
      const long double v = op == Op::Add ? l + r
                          : op == Op::Sub ? l - r
                          : op == Op::Mul ? l * r
                                          : DivideCore(l, r, note);
      if (note == Note::None && std::isfinite(v)) {
        t_.code.pop_back();
        --height_;
        t_.code.back().value = v;
        return;
      }
    }
    Emit({op, 0, AddNote(Note::Fault, zero, term), std::int32_t(start), 0});
  }

  // A part that needs its own walk; the commonest leaves, a digit or x, need none.
  void Part(std::string_view s) {
    // The shortcut must not apply at the nesting limit, since Value aborts there and the result
    // would otherwise depend on the length of the part.
    if (s.size() == 1 && depth_ < kMaxNesting) {
      const char c = s[0];
      if (IsDigit(c)) return EmitConst(c - '0');
      if (c == 'x') return EmitX(s);
      if (c == name_ && c != 0) return EmitParameter(s);
    }
    Value(!s.empty() && s[0] == '-', s);
  }

  // Lists the operators at bracket depth 0 from right to left and hands them to Body. The flag
  // zero means that the part starts with a minus and is read as if a 0 stood before it: -3 becomes
  // 0-3, its first operator having an empty left side. Without the flag, position 0 is not taken
  // as an operator.
  void Value(bool zero, std::string_view s) {
    // Tested before Offset is used, because the inside of a bracket without an end is a view with
    // no pointer into the term.
    if (s.empty()) return EmitConst(0);
    if (depth_ == kMaxNesting) {
      aborted_ = true;
      return EmitConst(0);
    }
    ++depth_;
    const int n = int(s.size());
    const int first = zero ? 0 : 1;
    const int offset = Offset(s);
    // The lists of nested parts are stacked in splits_ and released through used_. A part is
    // walked anew after its listed operators have been split off, so the lists alive at one time
    // share no position and fit into one array of kMaxTermLength.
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
        const int j = skip_ ? match_[offset + i] - offset : -1;
        // The jump is allowed when the partner lies inside this part and no surplus '(' was met on
        // the right. With a negative count, the inside could be at depth 0 and its operators would
        // have to be listed.
        if (count >= 0 && j >= 0) {
          i = j;
        } else {
          ++count;
        }
      }
    }
    // Without the zero flag the loop stops before position 0, so a bracket there is counted here.
    // If a jump has already ended on position 0, i is -1 by now and the bracket is not counted
    // twice.
    if (i == 0) {
      if (s[0] == '(') --count;
      if (s[0] == ')') ++count;
    }
    used_ += m;
    Body(zero, s, list, m, count);
    used_ -= m;
    --depth_;
  }

  // Does for a part with a known list what Value does for an unwalked one, with the same rules for
  // empty text and nesting depth. The total is the surplus of closing over opening brackets,
  // negative when opening ones prevail.
  void Known(bool zero, std::string_view s, const Split* list, int m, int total) {
    if (s.empty()) return EmitConst(0);
    if (depth_ == kMaxNesting) {
      aborted_ = true;
      return EmitConst(0);
    }
    if (s.size() == 1 && !zero) {
      const char c = s[0];
      if (IsDigit(c)) return EmitConst(c - '0');
      // A non-finite x records its fault after anything this part could record.
      if (c == 'x') return EmitX(s);
      if (c == name_ && c != 0) return EmitParameter(s);
    }
    // A walk of this part would have ignored an operator at its first position, so the inherited
    // list must drop it. In 2*^3 the part ^3 thereby becomes a leaf and gets a syntax note.
    if (!zero && m > 0 && list[m - 1].at == Offset(s)) --m;
    ++depth_;
    Body(zero, s, list, m, total);
    --depth_;
  }

  // Splits at the loosest operator kind and works through its occurrences from left to right. For
  // 9-2-3 the list holds the right minus, then the left one: the code first forms 9-2 = 7, then
  // 7-3 = 4. Powers chain the same way, so 2^3^2 is (2^3)^2 = 64.
  void Body(bool zero, std::string_view s, const Split* list, int m, int total) {
    const int start = int(t_.code.size());
    int best = kOther;
    for (int k = 0; k < m; ++k) best = std::min<int>(best, list[k].op);
    // A search that finds a + stops there without seeing the brackets further left, just as
    // SplitAtOperator does, so with + the surplus is left for the left part to record.
    if (total != 0 && best != 0) EmitNote(Note::Bracket, zero, s, total);
    if (best == kOther) return Leaf(zero, s);

    const int offset = Offset(s);
    int k = m - 1;
    while (list[k].op != best) --k;
    // The left part inherits the whole surplus. Splits happen where the count from the right is 0,
    // so the parts between and after them are balanced and get 0.
    Known(zero, s.substr(0, list[k].at - offset), list + k + 1, m - k - 1, total);
    for (;;) {
      if (aborted_) return;
      int next = k - 1;
      while (next >= 0 && list[next].op != best) --next;
      const std::size_t from = std::size_t(list[k].at - offset + 1);
      const std::size_t end = next >= 0 ? std::size_t(list[next].at - offset) : s.size();
      const std::string_view right = s.substr(from, end - from);
      const bool rightZero = !right.empty() && right[0] == '-';
      Known(rightZero, right, list + next + 1, k - next - 1, 0);
      if (aborted_) return;
      // The quotation reaches from the start of the part to the end of the current right operand,
      // so a fault in 9-2-3 can name 9-2 alone.
      EmitBinary(best, zero, s.substr(0, end), start);
      if (next < 0) return;
      k = next;
    }
  }

  void Leaf(bool zero, std::string_view s) {
    if (zero) {
      EmitNote(Note::Syntax, true, s);
      return EmitConst(0);
    }
    const char c = s[0];
    if (s.size() == 1 && c == name_ && c != 0) return EmitParameter(s);
    if (c >= 'a' && c <= 'z') {
      const Function f = FunctionAt(s);
      if (f != kNoFunction) return Apply(f, s);
      if (s.size() == 1 && c == 'x') return EmitX(s);
    } else if (c == '(') {
      // The inside ends at the last ')'. For "(2" there is none, so the inside is empty and counts
      // as 0; Body has recorded the bracket note before.
      std::size_t n = s.size();
      while (n >= 2 && s[n - 1] != ')') --n;
      const std::string_view inner = n >= 2 ? s.substr(1, n - 2) : std::string_view();
      return Part(inner);
    } else if (s == "Pi") {
      return EmitConst(kPi);
    }
    long double v;
    if (ReadNumber(s, v)) return EmitConst(v);
    // A note occupies no stack slot, so the constant after it is needed to supply the operand the
    // surrounding code expects.
    EmitNote(Note::Syntax, false, s);
    EmitConst(0);
  }

  void Apply(Function f, std::string_view s) {
    const int start = int(t_.code.size());
    // Relies on the two-letter names lg, ln and lb being the lowest function constants. A name
    // with nothing behind it gets an empty argument, which is 0.
    Part(s.substr(f <= kLb ? 2 : 3));
    if (aborted_) return;
    const int n = int(t_.code.size());
    // A function of a lone constant is folded like an operator, unless it records something; then
    // it stays in the code and reports at each evaluation.
    if (start == n - 1 && LoneConst(n - 1)) {
      Note note = Note::None;
      long double guarded;
      bool own;
      const long double v = ApplyFunction(f, t_.code.back().value, note, guarded, own);
      if (note == Note::None && std::isfinite(v)) {
        t_.code.back().value = v;
        return;
      }
    }
    Emit({Op::Fn, f, AddNote(OwnCatch(f) ? Note::OwnFault : Note::Fault, false, s),
          std::int32_t(start), 0});
  }

  ParsedTerm& t_;
  const char* base_ = nullptr;
  bool skip_ = false;
  std::int16_t match_[kMaxTermLength];
  Split splits_[kMaxTermLength];
  int used_ = 0;
  int depth_ = 0;
  int height_ = 0;
  bool aborted_ = false;
  // Fixed for the whole reading, so the code holds for this parameter name alone, which is why the
  // cache compares the name.
  const char name_ = gParameter.name;
};

}  // namespace

// Puts the assumed 0 back in front where a part was read with one: the bracket note for -(2 reads
// 0-(2|-1 Klammern zu viel!
std::string ParsedTerm::Spell(const StaticNote& p) const {
  std::string quoted = p.zero ? "0" : "";
  quoted.append(text, p.offset, p.length);
  switch (p.note) {
    case Note::Bracket: return quoted + "|" + std::to_string(p.count) + " Klammern zu viel!";
    case Note::Syntax: return "Syntaxf. in " + quoted;
    case Note::Fault: return "Fehler in " + quoted;
    case Note::OwnFault: return quoted;
    default: return {};
  }
}

namespace {

// The last message of one evaluation: a static note of the text, or a guard's with its value.
struct Pending {
  // A record replaces the whole struct, so a guard clears an earlier note index and a fault clears
  // an earlier guard; the latest message wins.
  int note = -1;
  Note guard = Note::None;
  long double value = 0;
};

// The checked evaluator. A result that is not finite is replaced by 0 at the instruction that
// produced it, together with its note, so later instructions receive finite operands and faults
// are recorded in the order of the text.
long double Run(const ParsedTerm& t, long double x, Pending& p) {
  const long double parameter = t.parameter != 0 ? gParameter.value : 0;
  long double fixed[kFixedStack];
  fixed[0] = 0;
  std::vector<long double> large;
  long double* st = fixed;
  if (t.stack > kFixedStack) {
    large.resize(std::size_t(t.stack));
    st = large.data();
  }
  int sp = 0;
  // Bounds the sum of exponent sizes in one evaluation, and with it the multiplications spent on
  // powers.
  long budget = kPowerBudget;
  for (const Instruction& in : t.code) {
    switch (in.op) {
      case Op::Const: st[sp++] = in.value; continue;
      case Op::Var:
        if (in.fn == kParameterSlot) {
          st[sp++] = parameter;
        } else if (std::isfinite(x)) {
          st[sp++] = x;
        } else {
          st[sp++] = 0;
          p = {in.note};
        }
        continue;
      case Op::Note: p = {in.note}; continue;
      case Op::Fn: {
        Note note = Note::None;
        long double guarded;
        bool own;
        long double v = ApplyFunction(Function(in.fn), st[sp - 1], note, guarded, own);
        if (note != Note::None) p = {-1, note, guarded};
        // Comes after the guard, so a non-finite result replaces the guard's message.
        if (!std::isfinite(v)) {
          p = {in.note};
          v = 0;
        }
        st[sp - 1] = v;
        continue;
      }
      default: break;
    }
    const long double right = st[--sp];
    const long double left = st[sp - 1];
    long double v;
    switch (in.op) {
      case Op::Add: v = left + right; break;
      case Op::Sub: v = left - right; break;
      case Op::Mul: v = left * right; break;
      case Op::Div: {
        Note note = Note::None;
        v = DivideCore(left, right, note);
        if (note != Note::None) p = {-1, note, right};
        break;
      }
      default: {
        // Rounded halves to even, as the default rounding mode does; a huge exponent is
        // refused before it is converted.
        const long n = fabsl(right) <= kMaxPowerExponent + 1 ? long(double(rintl(right)))
                                                              : kPowerBudget + 1;
        const long size = n < 0 ? -n : n;
        // A refused power uses up no budget; its nan becomes the instruction's fault note and a 0
        // below.
        if (size > kMaxPowerExponent || size > budget) {
          v = kNaN;
        } else {
          budget -= size;
          v = PowerCore(int(n), left);
        }
      }
    }
    if (!std::isfinite(v)) {
      p = {in.note};
      v = 0;
    }
    st[sp - 1] = v;
  }
  return st[0];
}


// base^n as the operator "^" takes it, with the exponent already rounded.
inline long double PowerOf(long n, long double base, long& budget) {
  const long size = n < 0 ? -n : n;
  // The limits and the charging must stay the same as in Run, or the two evaluators would run out
  // of budget at different powers.
  if (size > kMaxPowerExponent || size > budget) return kNaN;
  budget -= size;
  // ((1·b)·b)·b: the same roundings as the product built from 1 upwards.
  switch (n) {
    case 0: return 1;
    case 1: return base;
    case 2: return base * base;
    case 3: return base * base * base;
    case 4: return base * base * base * base;
    default: return PowerCore(int(n), base);
  }
}

// A nan or an exponent that is too large becomes kPowerBudget + 1, which exceeds the remaining
// budget in any case, so PowerOf refuses it. The limit is one wider than kMaxPowerExponent because
// the value is rounded afterwards.
inline long double RoundedExponent(long double right) {
  return fabsl(right) <= kMaxPowerExponent + 1 ? long(double(rintl(right))) : kPowerBudget + 1;
}

// A right operand made of x and a constant. A fault leaves inf or nan, seen later.
[[gnu::always_inline]] inline long double Operand(const FastInstruction* in, long double x,
                                                  long& budget) {
  // In a fused instruction op names the outer operator, and fn holds the FastOp of the operand.
  switch (FastOp(in->fn)) {
    case FastOp::XAddC: return x + in->value;
    case FastOp::XSubC: return x - in->value;
    case FastOp::XMulC: return x * in->value;
    case FastOp::XPowC: return PowerOf(in->n, x, budget);
    case FastOp::CAddX: return in->value + x;
    case FastOp::CSubX: return in->value - x;
    default: return in->value * x;
  }
}

// The code for a finite x, with the top of the stack held apart from the rest. Sums,
// differences and products are not checked: a fault there leaves inf or nan, which stays so
// through them and is seen where it could be lost (a divisor, an argument, a base, the
// end); then the answer is false and the checked code must run.
[[gnu::always_inline]] inline bool RunFast(const ParsedTerm& t, long double x, Pending& p,
                                           long double& value) {
  const long double parameter = t.parameter != 0 ? gParameter.value : 0;
  long double stack[kFastStack];
  long double* s = stack;
  // The first push stores this filler below the real values, so the array needs one slot more than
  // the code's own stack height.
  long double top = 0;
  long budget = kPowerBudget;
  for (const FastInstruction* in = t.fast.data();; ++in) {
    switch (in->op) {
      case FastOp::PushC: *s++ = top; top = in->value; continue;
      case FastOp::PushX: *s++ = top; top = x; continue;
      case FastOp::PushP: *s++ = top; top = parameter; continue;
      case FastOp::Note: p = {in->note}; continue;
      case FastOp::Fn: {
        // An earlier overflow must not enter a function: atan of inf is a finite Pi/2, and the
        // fault would be lost.
        if (!std::isfinite(top)) return false;
        Note note = Note::None;
        long double guarded;
        bool own;
        top = ApplyFunction(Function(in->fn), top, note, guarded, own);
        if (note != Note::None) p = {-1, note, guarded};
        break;
      }
      case FastOp::AddS: top = *--s + top; continue;
      case FastOp::AddC: top = top + in->value; continue;
      case FastOp::AddX: top = top + x; continue;
      case FastOp::SubS: top = *--s - top; continue;
      case FastOp::SubC: top = top - in->value; continue;
      case FastOp::SubX: top = top - x; continue;
      case FastOp::MulS: top = *--s * top; continue;
      case FastOp::MulC: top = top * in->value; continue;
      case FastOp::MulX: top = top * x; continue;
      case FastOp::AddR: top = top + Operand(in, x, budget); continue;
      case FastOp::SubR: top = top - Operand(in, x, budget); continue;
      case FastOp::MulR: top = top * Operand(in, x, budget); continue;
      case FastOp::DivR: {
        const long double right = Operand(in, x, budget);
        const long double size = fabsl(right);
        if (!(size >= GuardEpsilon && size <= std::numeric_limits<long double>::max()))
            [[unlikely]] {
          if (!(size < GuardEpsilon)) return false;   // inf or nan: the checked code decides
          p = {-1, Note::DivZero, right};
          top = 0;
          continue;
        }
        const long double left = top;
        top = left / right;
        if (!std::isfinite(top)) [[unlikely]] {
          // A non-finite dividend means an earlier instruction failed unseen, and its note cannot
          // be told here. With a finite dividend the overflow belongs to this division.
          if (!std::isfinite(left)) return false;
          p = {in->note};
          top = 0;
        }
        continue;
      }
      case FastOp::XAddC: *s++ = top; top = x + in->value; continue;
      case FastOp::XSubC: *s++ = top; top = x - in->value; continue;
      case FastOp::XMulC: *s++ = top; top = x * in->value; continue;
      case FastOp::CAddX: *s++ = top; top = in->value + x; continue;
      case FastOp::CSubX: *s++ = top; top = in->value - x; continue;
      case FastOp::CMulX: *s++ = top; top = in->value * x; continue;
      case FastOp::DivS:
      case FastOp::DivC:
      case FastOp::DivX:
      case FastOp::XDivC:
      case FastOp::CDivX: {
        long double left, right;
        switch (in->op) {
          case FastOp::DivS: right = top; left = *--s; break;
          case FastOp::DivC: right = in->value; left = top; break;
          case FastOp::DivX: right = x; left = top; break;
          case FastOp::CDivX: *s++ = top; right = x; left = in->value; break;
          default: *s++ = top; right = in->value; left = x; break;
        }
        const long double size = fabsl(right);
        if (size < GuardEpsilon) {
          p = {-1, Note::DivZero, right};
          top = 0;
          continue;
        }
        // A finite number divided by inf is 0, which would hide the overflow in the divisor, so
        // the checked code has to decide.
        if (!(size <= std::numeric_limits<long double>::max())) return false;
        top = left / right;
        if (!std::isfinite(top)) [[unlikely]] {
          if (!std::isfinite(left)) return false;
          p = {in->note};
          top = 0;
        }
        continue;
      }
      case FastOp::PowS: {
        const long double exponent = top;
        const long double base = *--s;
        if (!std::isfinite(exponent) || !std::isfinite(base)) return false;
        top = PowerOf(RoundedExponent(exponent), base, budget);
        break;
      }
      case FastOp::PowC:
        // The base needs the test because inf^0 is 1 and would swallow the fault.
        if (!std::isfinite(top)) return false;
        top = PowerOf(in->n, top, budget);
        break;
      case FastOp::PowX:
        if (!std::isfinite(top)) return false;
        top = PowerOf(RoundedExponent(x), top, budget);
        break;
      case FastOp::XPowC:
        *s++ = top;
        top = PowerOf(in->n, x, budget);
        break;
      case FastOp::End:
        value = top;
        return std::isfinite(top);
    }
    // A fault of this instruction, with finite operands.
    if (!std::isfinite(top)) [[unlikely]] {
      p = {in->note};
      top = 0;
    }
  }
}

[[gnu::always_inline]] inline long double Evaluate(const ParsedTerm& t, long double x, Pending& p) {
  if (t.fastOk && std::isfinite(x)) {
    long double v;
    if (RunFast(t, x, p, v)) [[likely]] return v;
    // The abandoned fast run may have recorded messages already; Run starts over and must begin
    // with none.
    p = {};
  }
  return Run(t, x, p);
}

}  // namespace

// Terms that are empty, too long or nested too deeply have no code and give 0. Otherwise the
// message is the last one pending, or empty if there was none.
long double ParsedTerm::Value(long double x, std::string& message) const {
  message.clear();
  switch (whole) {
    case Whole::Empty: return 0;
    case Whole::TooLong: message = kTermTooLongMessage; return 0;
    case Whole::Aborted: message = Spell(notes[0]); return 0;
    case Whole::Code: break;
  }
  Pending p;
  const long double v = Evaluate(*this, x, p);
  if (p.note >= 0) {
    message = Spell(notes[std::size_t(p.note)]);
  } else if (p.guard != Note::None) {
    message = GuardText(p.guard, p.value);
  }
  return v;
}

[[gnu::noinline]] void ReportMessage(const ParsedTerm& t, const Pending& p) {
  if (p.note >= 0) {
    ReportError(t.Spell(t.notes[std::size_t(p.note)]));
  } else if (p.guard != Note::None) {
    ReportError(GuardText(p.guard, p.value));
  }
}

// LastError is written when there is a message and left alone when there is none, so a clean
// evaluation does not clear an older message.
long double ParsedTerm::Value(long double x) const {
  if (whole != Whole::Code) {
    std::string message;
    const long double v = Value(x, message);
    if (!message.empty()) ReportError(message);
    return v;
  }
  Pending p;
  const long double v = Evaluate(*this, x, p);
  if (p.note >= 0) [[unlikely]] {
    ReportError(Spell(notes[std::size_t(p.note)]));
  } else if (p.guard != Note::None) {
    ReportError(GuardText(p.guard, p.value));
  }
  return v;
}

std::string ParsedTerm::ReadingMessage() const {
  if (whole == Whole::TooLong) return kTermTooLongMessage;
  if (whole == Whole::Aborted) return Spell(notes[0]);
  if (!hasStaticNote) return {};
  // A bracket or syntax note is recorded at every x; a later guard or fault may replace it,
  // so the text's own message is the last static one.
  for (auto it = code.rbegin(); it != code.rend(); ++it)
    if (it->op == Op::Note) return Spell(notes[std::size_t(it->note)]);
  return {};
}


// Translates the checked code in two passes. For 2*x+x^2 the first pass yields CMulX, XPowC and
// AddS; the second folds XPowC into the addition, leaving CMulX and AddR, so seven instructions
// become two before the end mark.
void BuildFast(ParsedTerm& t) {
  std::vector<FastInstruction>& f = t.fast;
  f.reserve(t.code.size() + 1);
  for (std::size_t i = 0; i < t.code.size(); ++i) {
    const Instruction& in = t.code[i];
    switch (in.op) {
      case Op::Const: f.push_back({FastOp::PushC, 0, -1, 0, in.value}); continue;
      case Op::Var:
        f.push_back({in.fn == kParameterSlot ? FastOp::PushP : FastOp::PushX, 0, in.note, 0, 0});
        continue;
      case Op::Note: f.push_back({FastOp::Note, 0, in.note, 0, 0}); continue;
      case Op::Fn: f.push_back({FastOp::Fn, in.fn, in.note, 0, 0}); continue;
      default: break;
    }
    // 0: the right operand on the stack, 1: a constant, 2: x.
    int kind = 0;
    long double c = 0;
    const Instruction& right = t.code[i - 1];
    // A lone constant or x moves into the operator, and the push written for it is taken back. The
    // parameter keeps its own push, as there is no operator form for it.
    if (right.start == std::int32_t(i - 1) &&
        (right.op == Op::Const || (right.op == Op::Var && right.fn != kParameterSlot))) {
      kind = right.op == Op::Const ? 1 : 2;
      c = right.value;
      f.pop_back();
    }
    static constexpr FastOp kOps[5][3] = {
        {FastOp::AddS, FastOp::AddC, FastOp::AddX}, {FastOp::SubS, FastOp::SubC, FastOp::SubX},
        {FastOp::MulS, FastOp::MulC, FastOp::MulX}, {FastOp::DivS, FastOp::DivC, FastOp::DivX},
        {FastOp::PowS, FastOp::PowC, FastOp::PowX}};
    const int row = in.op == Op::Add ? 0 : in.op == Op::Sub ? 1 : in.op == Op::Mul ? 2
                  : in.op == Op::Div ? 3 : 4;
    FastInstruction out{kOps[row][kind], 0, in.note, 0, c};
    // The exponent is rounded once here rather than at each evaluation; XPowC takes over the same
    // n.
    if (out.op == FastOp::PowC)
      out.n = fabsl(c) <= kMaxPowerExponent + 1 ? long(double(rintl(c))) : kPowerBudget + 1;
    // x and a constant: one instruction.
    if (kind == 1 && !f.empty() && f.back().op == FastOp::PushX &&
        t.code[i].start == std::int32_t(i - 2)) {
      f.pop_back();
      static constexpr FastOp kX[] = {FastOp::XAddC, FastOp::XSubC, FastOp::XMulC, FastOp::XDivC,
                                      FastOp::XPowC};
      out.op = kX[row];
    } else if (kind == 2 && row < 4 && !f.empty() && f.back().op == FastOp::PushC &&
               t.code[i].start == std::int32_t(i - 2)) {
      out.value = f.back().value;
      f.pop_back();
      static constexpr FastOp kC[] = {FastOp::CAddX, FastOp::CSubX, FastOp::CMulX, FastOp::CDivX};
      out.op = kC[row];
    }
    f.push_back(out);
  }
  // Dividing by a power of two is multiplying by its reciprocal, both exact to the bit.
  for (FastInstruction& in : f) {
    if (in.op != FastOp::DivC && in.op != FastOp::XDivC) continue;
    int exponent = 0;
    const long double m = frexpl(in.value, &exponent);
    const long double reciprocal = 1 / in.value;
    // frexpl yields 0.5 in magnitude for powers of two: 4 is 0.5 times 2^3, so x/4 becomes x*0.25.
    // A divisor within GuardEpsilon must remain a division, or its message would vanish.
    if (fabsl(m) == 0.5L && fabsl(in.value) >= GuardEpsilon && std::isfinite(reciprocal) &&
        reciprocal * in.value == 1) {
      in.op = in.op == FastOp::DivC ? FastOp::MulC : FastOp::XMulC;
      in.value = reciprocal;
    }
  }
  // A right operand of x and a constant goes into its operator's instruction.
  std::vector<FastInstruction> g;
  g.reserve(f.size());
  for (const FastInstruction& in : f) {
    const bool binary = in.op == FastOp::AddS || in.op == FastOp::SubS || in.op == FastOp::MulS ||
                        in.op == FastOp::DivS;
    if (binary && !g.empty()) {
      const FastOp r = g.back().op;
      // XDivC and CDivX are not fused, since they can record a message of their own and the fused
      // instruction keeps just the outer operator's note. A failed operand in the list leaves inf
      // or nan and leads to the checked code.
      if (r == FastOp::XAddC || r == FastOp::XSubC || r == FastOp::XMulC || r == FastOp::XPowC ||
          r == FastOp::CAddX || r == FastOp::CSubX || r == FastOp::CMulX) {
        FastInstruction fused = g.back();
        fused.fn = static_cast<unsigned char>(r);
        fused.note = in.note;
        fused.op = in.op == FastOp::AddS ? FastOp::AddR : in.op == FastOp::SubS ? FastOp::SubR
                 : in.op == FastOp::MulS ? FastOp::MulR : FastOp::DivR;
        g.back() = fused;
        continue;
      }
    }
    g.push_back(in);
  }
  f.swap(g);
  // RunFast has no other bound on its loop, so the list must end with this instruction.
  f.push_back({FastOp::End});
  // Leaves room in the fixed array for the filler slot; deeper terms go straight to Run.
  t.fastOk = t.stack + 2 < kFastStack;
}

std::shared_ptr<const ParsedTerm> Parse(const std::string& text) {
  auto t = std::make_shared<ParsedTerm>();
  std::size_t length = 0;
  for (char c : text) length += c != ' ';
  // Checked before compiling, because the Compiler's arrays have kMaxTermLength entries. Blanks do
  // not count towards the length.
  if (length > kMaxTermLength) {
    t->whole = ParsedTerm::Whole::TooLong;
    return t;
  }
  if (length == 0) {
    t->whole = ParsedTerm::Whole::Empty;
    return t;
  }
  t->text.reserve(length);
  for (char c : text)
    if (c != ' ') t->text += c;
  // The compiler carries two arrays of kMaxTermLength entries, so it is made on the heap.
  auto compiler = std::make_unique<Compiler>(*t);
  compiler->Run(t->text);
  if (t->whole == ParsedTerm::Whole::Code) BuildFast(*t);
  return t;
}

namespace {
// The last answer in plain per-thread variables, which need no set-up on access.
thread_local const std::string* lastKey = nullptr;
thread_local const ParsedTerm* lastTerm = nullptr;
thread_local char lastMark = 0;
thread_local char lastName = 0;

// Searches the thread's entries and parses on a miss, replacing entries in turn. A hit does not
// protect its entry, so the next miss may replace it: a returned reference must not be kept across
// calls with other terms.
[[gnu::noinline]] const ParsedTerm& CachedSlow(const std::string& text) {
  // A few terms at once: a drawing with its derivative and a list, a table beside it.
  struct Entry {
    std::string key;
    char mark = 0;
    char name = 0;
    std::shared_ptr<const ParsedTerm> term;
  };
  constexpr int kEntries = 8;
  const char mark = gDecimalMark;
  const char name = gParameter.name;
  thread_local Entry entries[kEntries];
  thread_local int next = 0;
  Entry* found = nullptr;
  for (Entry& e : entries)
    if (e.term && e.mark == mark && e.name == name && e.key == text) found = &e;
  if (!found) {
    found = &entries[next];
    next = (next + 1) % kEntries;
    found->term = Parse(text);
    found->key = text;
    found->mark = mark;
    found->name = name;
  }
  // Remembered after hits and misses alike, so that these pointers do not outlive a replaced term.
  lastKey = &found->key;
  lastTerm = found->term.get();
  lastMark = mark;
  lastName = name;
  return *found->term;
}

[[gnu::always_inline]] inline const ParsedTerm& CachedFast(const std::string& text) {
  // The text is compared by content, so the caller's string need not be the same object. The
  // parameter's value is not part of the test, and changing it needs no new parse.
  if (lastTerm && lastMark == gDecimalMark && lastName == gParameter.name &&
      lastKey->size() == text.size() &&
      std::memcmp(lastKey->data(), text.data(), text.size()) == 0) [[likely]]
    return *lastTerm;
  return CachedSlow(text);
}
}  // namespace

const ParsedTerm& Cached(const std::string& text) { return CachedFast(text); }

long double ParameterValue() { return gParameter.value; }

}  // namespace term

using namespace term;

namespace {
// Runs a guarded function outside a term and reports its note at once, naming the given argument.
// A result of inf or nan is returned without a message.
template <typename Core>
long double Reported(Core core, long double argument) {
  Note note = Note::None;
  const long double value = core(note);
  if (note != Note::None) ReportError(GuardText(note, argument));
  return value;
}
}  // namespace

void ReportError(const std::string& message) { LastError = message; }

void SetDecimalMark(char mark) { gDecimalMark = mark; }
char DecimalMark() { return gDecimalMark; }

long double TermValue(const std::string& term, long double x) {
  const ParsedTerm& t = CachedFast(term);
  if (t.whole != ParsedTerm::Whole::Code) [[unlikely]] return t.Value(x);
  Pending p;
  const long double v = Evaluate(t, x, p);
  if (p.note >= 0 || p.guard != Note::None) [[unlikely]] ReportMessage(t, p);
  return v;
}

// If the term does contain x, it is taken as 0.
long double TermNumber(const std::string& term) { return TermValue(term, 0); }

bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

// Central difference over a width of 2e-6: for x^2 at 3 it is about 1.2e-5 / 2e-6 = 6. A fault at
// a neighbouring point enters as the value TermValue returns, and its message goes to LastError.
long double TermSlope(const std::string& term, long double x) {
  const long double a = TermValue(term, x + kSlopeStep);
  const long double b = TermValue(term, x - kSlopeStep);
  const long double difference = a - b;
  if (!std::isfinite(difference)) return kSlopeOnFault;
  const long double slope = difference / (kSlopeStep * 2);
  return std::isfinite(slope) ? slope : kSlopeOnFault;
}

long double GaussFloor(long double a) {
  const long double t = Truncate(a);
  // Truncation goes towards 0, so a negative fraction needs one less: 2.7 gives 2, -2.7 truncates
  // to -2 and gives -3, and -3 stays -3.
  return a >= t ? t : t - 1;
}

std::string RemoveBlanks(const std::string& text) {
  std::string result = text;
  result.erase(std::remove(result.begin(), result.end(), ' '), result.end());
  return result;
}

// Positions count from 1: position 3 of abcd gives cd. Anything below 1 returns the whole text,
// and a position past the end returns an empty string.
std::string TailFrom(const std::string& text, int position) {
  if (position < 1) position = 1;
  if (std::size_t(position) > text.size()) return {};
  return text.substr(std::size_t(position) - 1);
}

std::string NormalizeDecimal(const std::string& text) {
  std::string result = text;
  for (char& c : result)
    if (c == ',' || c == '.') c = gDecimalMark;
  return result;
}

// Splits at the right-most op outside brackets, but not at the first character, so left is not
// empty. Without a match left and right stay as they were, and unbalanced brackets are reported.
// Neither output may be the same string as term, which is still read after left is written.
bool SplitAtOperator(const std::string& term, char op, std::string& left, std::string& right) {
  int count = 0;
  for (std::size_t i = term.size(); i-- > 0;) {
    const char c = term[i];
    if (c == ')') ++count;
    if (c == '(') --count;
    if (i > 0 && c == op && count == 0) {
      left = term.substr(0, i);
      right = term.substr(i + 1);
      return true;
    }
  }
  if (count != 0) ReportError(term + "|" + std::to_string(count) + " Klammern zu viel!");
  return false;
}

// Gives nan for an exponent beyond kMaxPowerExponent and reports nothing, so the caller has to
// test the result.
long double IntPower(int n, long double base) { return PowerCore(n, base); }

long double ArcTan2(long double y, long double x) { return atan2l(y, x); }

long double SafeArcSin(long double a) {
  return Reported([=](Note& note) { return ArcSinCore(a, note); }, a);
}

long double SafeArcCos(long double a) {
  return Reported([=](Note& note) { return ArcCosCore(a, note); }, a);
}

long double SafeTan(long double a) {
  return Reported([=](Note& note) { return TanCore(a, note); }, a);
}

long double SafeSqrt(long double a) {
  return Reported([=](Note& note) { return SqrtCore(a, note); }, a);
}

long double SafeDivide(long double p, long double q) {
  return Reported([=](Note& note) { return DivideCore(p, q, note); }, q);
}

long double SafeLn(long double a) {
  return Reported([=](Note& note) { return LnCore(a, note); }, a);
}
