/*
 * Takes a derivative both from TermSlope and from four values at x ± h and x ± 2h, whose weights
 * cancel the h^3 error, and falls back to TermSlope's when an evaluation reports or the results
 * disagree.
 */
#include "analysis/Slope.h"

#include "evaluation/mathVell.h"

#include <algorithm>
#include <cmath>

long double AccurateSlope(const std::string& term, long double x, bool& ok)
{
    LastError.clear();
    const long double near = TermSlope(term, x);
    const long double h = 1e-4L * std::max(1.0L, fabsl(x));
    const long double a = TermValue(term, x + 2 * h), b = TermValue(term, x + h);
    const long double c = TermValue(term, x - h), d = TermValue(term, x - 2 * h);
    ok = LastError.empty() && std::isfinite(near);
    if (!ok)
        return near;
    const long double wide = (8 * (b - c) - (a - d)) / (12 * h);
    if (std::isfinite(wide) && fabsl(wide - near) <= 1e-6L * std::max(1.0L, fabsl(near)))
        return wide;
    return near;
}
