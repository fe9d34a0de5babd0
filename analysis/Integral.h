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
    int digits = 12;            // significant digits the error allows (at most 12)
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

// A value with at most `digits` significant digits, trailing zeros dropped, the decimal mark
// of SetDecimalMark: "1,33333333333", "2", "-1,5E-20".
std::string IntegralNumber(long double value, int digits = 12);

// What the window shows: «Integral von 0 bis 3,141593: 2», then «A1 = 2 FE von 0 bis
// 3,141593» for each part and «A = 2 FE»; or the message.
std::vector<std::string> IntegralLines(const IntegralResult& result);
