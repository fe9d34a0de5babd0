#pragma once
// The integral of a term (or of the difference of two terms) between two bounds and the area
// it encloses with the x-axis (or with the other graph), and the texts a pupil writes for them.
// No Qt; texts are code page 1252 bytes.
#include <string>
#include <vector>

#include "analysis/SpecialPoints.h"

// One part of the area: the signed integral between two neighbouring zeros (or a bound, or a
// jump where the sign changes).
struct AreaPart {
    long double from, to, value;
    long double lo = 0, hi = 0;   // where the true value lies, if the result is proven
};

struct IntegralResult {
    bool ok = false;
    // Why there is no value: «Das Integral existiert nicht (Polstelle bei x = 0).»,
    // «Der Term ist bei x = -1 nicht definiert.», or the evaluator's message.
    std::string message;
    long double from = 0, to = 0;
    long double integral = 0;   // from `from` to `to`, signed as the bounds are given
    long double area = 0;       // the sum of |value| over the parts
    long double error = 0;      // estimated error of the integral and of the area
    std::vector<AreaPart> parts;   // in order of x
    int digits = 12;            // significant digits shown, all certain when proven (at most 12)
    // Enclosures by boxes of f: the true integral and area lie inside. Without them (a jump, a
    // gap or a singularity inside or at a bound), the digits rest on the error estimate.
    bool proven = false;
    long double integralLo = 0, integralHi = 0, areaLo = 0, areaHi = 0;
};

// ∫ (f - g) dx from `from` to `to`; g blank: with the x-axis. Integrable singularities at the
// bounds or inside (1/wur(x) at 0) are computed; a pole or a piece outside the domain gives
// the message. LastError is left as the caller had it.
IntegralResult ComputeIntegral(const std::string& f, long double from, long double to,
                               const std::string& g = "");

// The bounds the window starts with: the two zeros (of f, or of f - g) nearest the middle of
// the range, else the range itself.
struct IntegralBounds {
    long double from, to;
};
IntegralBounds DefaultIntegralBounds(const std::string& f, long double from, long double to,
                                     const std::string& g = "");

// The most significant digits (at most 12) of v whose rounding leaves every value of lo ... hi
// within one unit of the last digit; 0 where the enclosure holds 0 and v is within its width.
int ProvenDigits(long double v, long double lo, long double hi);

// A value with at most `digits` significant digits, trailing zeros dropped, the decimal mark
// of SetDecimalMark: "1,33333333333", "2", "-1,5E-20".
std::string IntegralNumber(long double value, int digits = 12);

// What the window shows: «Integral von 0 bis 3,141593: 2», then «A1 = 2 FE von 0 bis
// 3,141593» for each part and «A = 2 FE», and a note when the last digits are estimated; or
// the message.
std::vector<std::string> IntegralLines(const IntegralResult& result);
