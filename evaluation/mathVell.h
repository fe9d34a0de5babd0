#pragma once
// Formula evaluation in 80-bit extended precision. A term is read once into code (kept in a
// small cache per thread, keyed by its text) and evaluated from it; a value that cannot be
// computed becomes 0 and leaves a message in LastError. Safe to call from several threads.
#include <cstddef>
#include <string>
#include <string_view>

// The evaluator's last message, code page 1252 bytes; each thread has its own.
extern thread_local std::string LastError;
void ReportError(const std::string& message);
long double TermValue(const std::string& term, long double x);
long double TermNumber(const std::string& term);
bool IsBlank(const std::string& text);
long double TermSlope(const std::string& term, long double x);
long double GaussFloor(long double a);

// Gives LastError back as it was when the scope began: for work done beside a drawing.
class KeepLastError {
public:
    KeepLastError() : saved_(LastError) {}
    ~KeepLastError() { LastError = saved_; }
    KeepLastError(const KeepLastError&) = delete;
    KeepLastError& operator=(const KeepLastError&) = delete;

private:
    std::string saved_;
};
// A parameter of a family of curves. While a name is bound on a thread, a term read on that
// thread takes the lone letter as a symbol worth the bound value; unbound, the letter means
// what it always meant (a syntax message). Each thread has its own binding: work done for a
// drawing elsewhere takes the binding along (ParameterScope).
struct ParameterBinding {
    char name = 0;          // a letter other than x; 0 when nothing is bound
    long double value = 0;  // finite
    bool operator==(const ParameterBinding&) const = default;
};
// A letter a..z or A..Z other than x.
bool IsParameterName(char c);
// Binds on this thread; a name that is no parameter name or a value that is not finite unbinds.
void BindParameter(ParameterBinding binding);
ParameterBinding BoundParameter();
// Binds for the scope and gives the thread's binding back at its end.
class ParameterScope {
public:
    explicit ParameterScope(ParameterBinding binding) : saved_(BoundParameter()) { BindParameter(binding); }
    ~ParameterScope() { BindParameter(saved_); }
    ParameterScope(const ParameterScope&) = delete;
    ParameterScope& operator=(const ParameterScope&) = delete;

private:
    ParameterBinding saved_;
};

void SetDecimalMark(char mark);               // the user's locale decimal mark; ',' in German settings
char DecimalMark();

// Guards against pasted texts: a longer term (blanks not counted) is refused with
// kTermTooLongMessage; deeper nesting gives "Fehler in " with the whole term. Both give 0.
constexpr std::size_t kMaxTermLength = 5000;
constexpr int kMaxNesting = 200;
inline constexpr char kTermTooLongMessage[] = "Term zu lang!";
// "^" evaluates exponents up to this magnitude; the exponents of one evaluation together may
// not exceed kPowerBudget, so that a term of many large powers cannot freeze the window.
constexpr int kMaxPowerExponent = 100000;
constexpr long kPowerBudget = 500000;

constexpr long double GuardEpsilon = 1e-15L;

std::string RemoveBlanks(const std::string& text);
std::string TailFrom(const std::string& text, int position);   // 1-based
std::string NormalizeDecimal(const std::string& text);
// The right-most op at bracket depth 0, the first character excepted. On unbalanced brackets
// it records "<term>|<count> Klammern zu viel!" and answers false.
bool SplitAtOperator(const std::string& term, char op, std::string& left, std::string& right);

// base^n as ((1*base)*base)..., one rounding per factor. A fault (0^-n, overflow, |n| beyond
// kMaxPowerExponent) comes back as inf or nan.
long double IntPower(int n, long double base);
long double ArcTan2(long double y, long double x);
// The guarded functions record their message and return 0 where the function is undefined;
// an overflow on the way (a*a, p/q) comes back as inf or nan, a fault for the evaluator.
long double SafeArcSin(long double a);
long double SafeArcCos(long double a);
long double SafeTan(long double a);
long double SafeSqrt(long double a);
long double SafeDivide(long double p, long double q);
long double SafeLn(long double a);
