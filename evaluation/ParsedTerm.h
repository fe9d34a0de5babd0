#pragma once
// A term read once into postfix code. Evaluating the code gives the value and the message of
// reading the text afresh, bit for bit; the code also serves the derivatives and enclosures,
// since every instruction's operands are the contiguous code before it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace term {

// What a guarded function or the evaluator has to tell the user.
enum class Note : unsigned char {
  None, Bracket, Syntax, Fault, OwnFault, DivZero, LogOf, ArcSin, ArcCos, Tan, NegRoot
};

enum Function : unsigned char {
  kLg, kLn, kLb, kSin, kCos, kSinDeg, kAtn, kAsn, kAcs, kAtnDeg, kAsnDeg, kAcsDeg, kCosDeg,
  kTan, kTanDeg, kAbs, kExp, kWur, kInt, kRou, kNoFunction
};

enum class Op : unsigned char {
  Const,   // pushes value
  Var,     // pushes the variable of slot `fn`; a non-finite value is a fault. Slot 0 is x;
           // slot kParameterSlot is the parameter letter bound when the text was read, whose
           // value the evaluators take from the thread's binding when they run.
  Note,    // records the static note `note`: a bracket or syntax message of the text
  Add, Sub, Mul, Div, Pow,   // pop right, pop left, push; a non-finite result records `note`
  Fn,      // applies function `fn` to the top
};

inline constexpr unsigned char kParameterSlot = 1;

struct Instruction {
  Op op;
  unsigned char fn = 0;
  std::int32_t note = -1;   // the static note recorded by Note, or on a fault
  std::int32_t start = 0;   // first instruction of this value's code (operands included)
  long double value = 0;
};

// The code as evaluated for a finite x: a right operand that is a constant or x is part of
// its operator's instruction.
enum class FastOp : unsigned char {
  PushC, PushX, PushP, Note, Fn, AddS, AddC, AddX, SubS, SubC, SubX, MulS, MulC, MulX,
  DivS, DivC, DivX, PowS, PowC, PowX,
  XAddC, XSubC, XMulC, XDivC, XPowC,   // x with a constant, pushed
  CAddX, CSubX, CMulX, CDivX,          // a constant with x, pushed
  AddR, SubR, MulR, DivR,              // with a right operand of x and a constant, in `fn`
  End
};

struct FastInstruction {
  FastOp op;
  unsigned char fn = 0;
  std::int32_t note = -1;
  long n = 0;   // PowC: the exponent, already rounded
  long double value = 0;
};

// A message whose text is a piece of the term: spelled only when it is the last one.
struct StaticNote {
  Note note;
  bool zero;   // the quoted term has the "0" of a leading minus in front
  std::uint32_t offset, length;
  int count;   // for the bracket message
};

struct ParsedTerm {
  std::string text;   // blank-free
  std::vector<Instruction> code;
  std::vector<StaticNote> notes;
  std::vector<FastInstruction> fast;
  enum class Whole : unsigned char { Code, Empty, TooLong, Aborted } whole = Whole::Code;
  int stack = 0;      // the deepest the value stack gets
  bool usesX = false;
  char parameter = 0;           // the bound letter the text uses as a symbol, or 0
  bool hasStaticNote = false;   // every evaluation records a bracket or syntax message
  bool fastOk = false;          // `fast` serves every finite x

  // The term's value at x, recording the message TermValue records.
  long double Value(long double x) const;
  // The same, with the message handed back instead of recorded; empty when there is none.
  long double Value(long double x, std::string& message) const;
  std::string Spell(const StaticNote& note) const;
  // The message that every evaluation leaves whatever x is, if the text cannot be read.
  std::string ReadingMessage() const;
};

// The value of the parameter bound on this thread (0 when none is).
long double ParameterValue();

// Reads the text (blanks anywhere) with the decimal mark of SetDecimalMark and the parameter
// name bound on this thread.
std::shared_ptr<const ParsedTerm> Parse(const std::string& text);
// The parsed term of the text from a small per-thread cache keyed by the text (and the decimal
// mark and parameter name it was read with); the reference
// holds until this thread has parsed several other texts.
const ParsedTerm& Cached(const std::string& text);

// The guarded functions' cores: they set note and return 0 where a message is due; an
// overflow on the way comes back as inf or nan.
long double LnCore(long double a, Note& note);
long double ArcSinCore(long double a, Note& note);
long double ArcCosCore(long double a, Note& note);
long double TanCore(long double a, Note& note);
long double SqrtCore(long double a, Note& note);
long double DivideCore(long double p, long double q, Note& note);
long double PowerCore(int n, long double base);
std::string GuardText(Note note, long double value);
// Function f of a; guarded is the value quoted by a guard's message; ownCatch: a fault is
// reported with the name and argument text.
long double ApplyFunction(Function f, long double a, Note& note, long double& guarded,
                          bool& ownCatch);

inline constexpr long double kPi = 3.141592653589793238462643383279502884L;
inline constexpr long double kHalfPi = 1.570796326794896619231321691639751442L;
inline constexpr long double kDegree = 0.017453292519943295769236907684886127L;   // pi/180
inline constexpr long double kLn10 = 2.302585092994045684017991454684364208L;
inline constexpr long double kLn2 = 0.693147180559945309417232121458176568L;

}  // namespace term
