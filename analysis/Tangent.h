#pragma once
// The tangent and the normal of a term at a point, from the exact derivative, written in the
// evaluator's own syntax so that they can be typed or drawn again. No Qt; code page 1252.
#include <string>
#include <vector>

struct TangentResult {
    bool ok = false;
    // Why there is no tangent: the term's message, or the place where f' does not exist.
    std::string message;
    long double x0 = 0, y0 = 0, slope = 0;
    std::string tangentTerm;   // "2*x - 1"
    std::string normalTerm;    // "-0,5*x + 1,5"; empty when the normal is vertical
    // The plot lines «Zeichnen» appends: the tangent, then the normal (a "Strecke" line
    // across the picture's y-range when it is vertical).
    std::vector<std::string> plotLines;
};

// yFrom ... yTo: the picture's y-range, for a vertical normal. LastError is left as it was.
TangentResult TangentAt(const std::string& term, long double x0, long double yFrom = -6,
                        long double yTo = 6);
// The same with x0 as the field «x0» holds it, a term without x read through TermNumber; a text
// that gives no number says so: «Fehler: "x0" ist keine Zahl!».
TangentResult TangentAtText(const std::string& term, const std::string& x0Text, long double yFrom = -6,
                            long double yTo = 6);

// What the window shows: «t(x) = 2*x - 1», «n(x) = -0,5*x + 1,5» (or «n: x = 1»),
// «B(1|1)», «m = 2»; or the message.
std::vector<std::string> TangentLines(const TangentResult& result);

// A number as a term the evaluator reads back to the same value (15 significant digits;
// "*10^(n)" where the general format would use an exponent).
std::string TermNumberText(long double v);
// m*x + c in the evaluator's syntax: "2*x - 1", "-x", "1,5", "0".
std::string LinearTerm(long double m, long double c);
