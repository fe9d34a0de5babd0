#pragma once
// Exact derivatives and enclosures over a parsed term. No Qt.
//
// The derivatives are forward-mode automatic differentiation to second order in extended
// precision; every guard of the evaluator is mirrored: where the value cannot be computed
// (the evaluator would leave a message), neither can a derivative, and where the value can be
// computed but the term has a corner or a jump (abs, int, rou, the edge of wur, asn, acs, a
// jumping exponent), the derivative there does not exist.
//
// The enclosures evaluate the same code over an interval of x with outward rounding: the
// true values of f, f' and f'' at every x of the interval lie inside. A box is `smooth` only
// when it is certain that no guard fires and no corner or jump lies inside.
#include <string>
#include <vector>

#include "evaluation/ParsedTerm.h"

namespace term {

struct PointJet {
  long double f = 0, d1 = 0, d2 = 0;
  bool ok = false;     // f can be computed without a message
  bool d1ok = false;   // f' exists
  bool d2ok = false;   // f'' exists
};

// The value equals the evaluator's value bit for bit where ok.
PointJet JetAt(const ParsedTerm& t, long double x);

struct Interval {
  long double lo = 0, hi = 0;
  bool Contains(long double v) const { return lo <= v && v <= hi; }
  long double Width() const { return hi - lo; }
};

struct BoxJet {
  Interval f, d1, d2;
  bool smooth = false;   // defined, finite and twice differentiable on the whole box
};

// forceAt: an instruction whose value is taken as forceValue (the value of a function at the
// place where it breaks, such as int at a whole number), or -1.
BoxJet JetOver(const ParsedTerm& t, Interval x, int forceAt = -1, long double forceValue = 0);
// The enclosure of f at one point: the width is what rounding can do to the value.
inline BoxJet JetNear(const ParsedTerm& t, long double x) { return JetOver(t, {x, x}); }

// Taylor coefficients f^(k)(x)/k!, k = 0 ... 4, enclosed over the box, for terms of numbers,
// x, + - * / and whole constant powers. `known` is false for any other term (functions,
// other exponents); `smooth` is false where a divisor or a base with a negative power may be
// 0 or a value overflows.
struct BoxTaylor {
  Interval c[5];
  bool known = false;
  bool smooth = false;
};
BoxTaylor TaylorOver(const ParsedTerm& t, Interval x);

// Places where the term is not smooth: for every abs, int, rou, wur, ln, lg, lb, asn, acs,
// tan and division, the code of its argument (or divisor) and the values where it breaks.
struct BreakSource {
  int first, last;   // the argument's code, inclusive
  Function fn;       // the function, or kNoFunction for a divisor
};
std::vector<BreakSource> BreakSources(const ParsedTerm& t);
// The code first..last (an argument) as a term of its own.
ParsedTerm PartTerm(const ParsedTerm& t, int first, int last);

}  // namespace term
