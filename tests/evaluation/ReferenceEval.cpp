/*
 * Works out a term straight from its text, without building a tree, as a plain yardstick for other
 * evaluators. Value looks for an operator, then a function name, a bracket, a constant, x and
 * finally a number, and calls itself on the pieces of text it cuts out. A fault is reported and
 * counts as 0, so the surrounding term is still worked out and Value always returns a finite
 * number. The power budget lives in the Reference object and is shared by the whole recursion.
 */
#include "evaluation/ReferenceEval.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <regex>

#include "evaluation/mathVell.h"

namespace {

const long double kPi = 3.141592653589793238462643383279502884L;
// Pi / 180, for functions that take degrees; the inverse functions multiply by 180 / kPi instead.
const long double kDegree = 0.017453292519943295769236907684886127L;
const long double kLn10 = 2.302585092994045684017991454684364208L;
const long double kLn2 = 0.693147180559945309417232121458176568L;

struct Reference {
  long double x;
  long budget = kPowerBudget;

  bool ReadNumber(const std::string& text, long double& value) {
    static char formMark = 0;
    static std::regex form;
    if (formMark != DecimalMark()) {
      formMark = DecimalMark();
      const std::string m = std::string("[") + (formMark == ']' || formMark == '\\' ? "\\" : "") +
                            formMark + "]";
      form = std::regex("([+-]?)([0-9]*)(" + m + "?)([0-9]*)(?:[Ee]([+-]?)([0-9]*))?");
    }
    std::smatch g;
    if (!std::regex_match(text, g, form)) return false;
    // Refuses texts such as "+" or "E5". A lone decimal mark passes and is read as 0 below.
    if (g[2].length() + g[3].length() + g[4].length() == 0) return false;
    const std::string digits = g[2].str() + g[4].str();
    if (digits.find_first_not_of('0') == std::string::npos) {
      value = g[1] == "-" ? -0.0L : 0.0L;
      return true;
    }
    // Rebuilt with a point and a leading digit: ",5E3" becomes "0.5e3", which is 500. An exponent
    // letter without digits is dropped, so "1e" is 1.
    std::string c = g[1].str() + (g[2].length() ? g[2].str() : "0") + "." + g[4].str();
    if (g[6].length()) c += "e" + g[5].str() + g[6].str();
    const long double v = std::strtold(c.c_str(), nullptr);
    // A number too large for long double is refused, and Value then reports it as a syntax fault.
    if (std::isinf(v)) return false;
    value = v;
    return true;
  }

  long double Fault(const std::string& message) {
    ReportError(message);
    return 0;
  }

  long double Value(std::string t) {
    t = RemoveBlanks(t);
    if (t.empty()) return 0;
    // A leading minus becomes a subtraction from 0, so -x^2 at x = 3 is 0 - 9 = -9, and messages
    // quote the term with the added 0.
    if (t[0] == '-') t = "0" + t;

    // The operator tried first binds loosest, since its two sides are worked out before it is
    // applied: 1+2*3 splits at the plus and gives 7. Reordering this list changes the precedence.
    for (char op : {'+', '-', '*', '\xB7', '/', ':', '^'}) {
      std::string left, right;
      if (!SplitAtOperator(t, op, left, right)) continue;
      const long double l = Value(left);
      const long double r = Value(right);
      long double v;
      if (op == '+') v = l + r;
      else if (op == '-') v = l - r;
      else if (op == '*' || op == '\xB7') v = l * r;
      else if (op == '/' || op == ':') v = SafeDivide(l, r);
      else {
        // The exponent is rounded to a whole number, in the default mode with halves to even, so
        // 2,5 becomes 2. The limits are tested before the casts, and a refused power becomes NaN
        // to reach the common fault below without using any budget.
        const long double n = nearbyintl(r);
        if (fabsl(n) > kMaxPowerExponent || fabsl(n) > budget) {
          v = std::numeric_limits<long double>::quiet_NaN();
        } else {
          budget -= long(fabsl(n));
          v = IntPower(int(n), l);
        }
      }
      return std::isfinite(v) ? v : Fault("Fehler in " + t);
    }

    const std::string two = t.substr(0, 2);
    if (two == "lg" || two == "ln" || two == "lb") {
      // Operators were tried before names, so the argument is all that is left: sinx+1 means (sin
      // x) + 1. Counted from 1, position 3 follows a two-letter name, as 4 follows the longer
      // names below.
      const long double a = Value(TailFrom(t, 3));
      long double v = SafeLn(a);
      if (two == "lg") v = v / kLn10;
      if (two == "lb") v = v / kLn2;
      return std::isfinite(v) ? v : Fault("Fehler in " + t);
    }

    const std::string name = t.substr(0, 3);
    // A name added here also needs a branch below; without one v stays 0 and no message appears.
    static const char* const kNames[] = {"sin", "cos", "si_", "atn", "asn", "acs",
                                         "at_", "as_", "ac_", "co_", "tan", "ta_",
                                         "abs", "exp", "wur", "int", "rou"};
    for (const char* known : kNames) {
      if (name != known) continue;
      const std::string argument = TailFrom(t, 4);
      const long double a = Value(argument);
      long double v = 0;
      if (name == "sin") v = sinl(a);
      if (name == "cos") v = cosl(a);
      if (name == "si_") v = sinl(a * kDegree);
      if (name == "atn") v = atanl(a);
      if (name == "asn") v = SafeArcSin(a);
      if (name == "acs") v = SafeArcCos(a);
      if (name == "at_") v = atanl(a) * 180 / kPi;
      if (name == "as_") v = SafeArcSin(a) * 180 / kPi;
      if (name == "ac_") v = SafeArcCos(a) * 180 / kPi;
      if (name == "co_") v = cosl(a * kDegree);
      if (name == "tan") v = SafeTan(a);
      if (name == "ta_") v = SafeTan(a * kDegree);
      if (name == "abs") v = fabsl(a);
      if (name == "exp") v = expl(a);
      if (name == "wur") v = SafeSqrt(a);
      if (name == "int") v = GaussFloor(a);
      if (name == "rou") v = truncl(a + 0.5L);
      if (std::isfinite(v)) return v;
      // For these seven names the message is just the name and its argument, without "Fehler in".
      const bool ownCatch = name == "atn" || name == "at_" || name == "as_" || name == "ac_" ||
                            name == "co_" || name == "tan" || name == "ta_";
      return Fault(ownCatch ? name + argument : "Fehler in " + t);
    }

    if (t[0] == '(') {
      while (t.size() >= 2 && t.back() != ')') t.pop_back();
      // Whatever follows the last closing bracket has been cut off. With no closing bracket only
      // "(" is left, and the empty text gives 0.
      return Value(t.size() >= 2 ? t.substr(1, t.size() - 2) : std::string());
    }
    if (t == "Pi") return kPi;
    if (t == "x") return std::isfinite(x) ? x : Fault("Fehler in " + t);
    long double v;
    if (ReadNumber(NormalizeDecimal(t), v)) return v;
    return Fault("Syntaxf. in " + t);
  }
};

}  // namespace

long double ReferenceTermValue(const std::string& term, long double x) {
  return Reference{x}.Value(term);
}
