/*
 * Works out the tangent and normal of a term at one point and writes them as text. TangentAtText
 * turns the x0 text into a number and hands it to TangentAt, which takes f and f' from one jet, so
 * both belong to the same point. When f exists but f' does not, NoSlope samples the term close to
 * the point to name the reason. On every failure ok stays false and message says why, and
 * TangentLines then shows that message alone.
 */
#include "analysis/Tangent.h"

#include "analysis/SpecialPoints.h"
#include "evaluation/Exact.h"
#include "evaluation/NumberText.h"
#include "evaluation/ParsedTerm.h"
#include "evaluation/mathVell.h"

#include <cmath>

namespace {

// Rounds to at most six decimals for display only; the lines themselves are computed from the
// unrounded numbers.
std::string Place(long double x) { return FormatPattern(x, "0.######"); }

// A value of the term beside x0 at distance d (sign gives the side), if it can be computed.
bool Beside(const term::ParsedTerm& t, long double x, long double& value)
{
    // Both tests are needed: a computation may end without a message and still give an infinity or
    // NaN.
    std::string message;
    value = t.Value(x, message);
    return message.empty() && std::isfinite(value);
}

// Why f' does not exist at x0 where f does: a jump, the edge of the domain, or a corner.
std::string NoSlope(const term::ParsedTerm& t, long double x0, long double y0)
{
    const std::string at = Place(x0);
    // The distances grow with x0 so that they do not vanish in rounding: at x0 = 1000 the samples
    // lie 1e-4 and 1e-7 away.
    const long double s = std::max(1.0L, fabsl(x0));
    long double l1 = 0, r1 = 0, l2 = 0, r2 = 0;
    const bool left = Beside(t, x0 - 1e-7L * s, l1) && Beside(t, x0 - 1e-10L * s, l2);
    const bool right = Beside(t, x0 + 1e-7L * s, r1) && Beside(t, x0 + 1e-10L * s, r2);
    // One sample that cannot be computed, on either side, is enough to count as the edge of the
    // domain.
    if (!left || !right)
        return "Bei x = " + at + " endet der Definitionsbereich: f'(" + at
               + ") existiert nicht.";
    // Beside a jump the values stay apart however near one comes; beside a corner they close.
    const long double tol = 1e-9L * std::max(1.0L, fabsl(y0));
    const long double near = std::max(fabsl(l2 - y0), fabsl(r2 - y0));
    const long double far = std::max(fabsl(l1 - y0), fabsl(r1 - y0));
    // A step of height 1 gives near = far = 1, so it is a jump. For 1000*|x| at 0, near is 1e-7
    // and above tol, but far is 1e-4, so the values are closing and it is a corner.
    if (near > tol && near > 0.5L * far)
        return "Das Schaubild springt bei x = " + at + ": f'(" + at + ") existiert nicht.";
    return "Das Schaubild hat bei x = " + at + " einen Knick: f'(" + at + ") existiert nicht.";
}

} // namespace

std::string TermNumberText(long double v)
{
    if (v == 0 || !std::isfinite(v))
        return "0";
    const std::string general = GeneralNumber(v);
    // The evaluator would misread an exponent, 1E-5 being 1 - 5 to it, so such numbers are written
    // by CoordinateTerm instead.
    if (general.find('E') == std::string::npos)
        return general;
    return CoordinateTerm(v);
}

std::string LinearTerm(long double m, long double c)
{
    // The sign of c becomes the operator and a factor of 1 is dropped: m = -1, c = 2 gives "-x +
    // 2", while m = 0, c = -3 gives "-3".
    std::string text;
    if (m != 0) {
        const long double am = fabsl(m);
        text = m < 0 ? "-" : "";
        if (am != 1)
            text += TermNumberText(am) + "*";
        text += "x";
    }
    if (c != 0) {
        const std::string ac = TermNumberText(fabsl(c));
        if (text.empty())
            text = (c < 0 ? "-" : "") + ac;
        else
            text += (c < 0 ? " - " : " + ") + ac;
    }
    return text.empty() ? "0" : text;
}

TangentResult TangentAt(const std::string& text, long double x0, long double yFrom, long double yTo)
{
    KeepLastError keep;
    TangentResult result;
    result.x0 = x0;
    const term::ParsedTerm& t = term::Cached(text);
    const std::string reading = t.ReadingMessage();
    if (!reading.empty()) {
        result.message = reading;
        return result;
    }
    const term::PointJet jet = term::JetAt(t, x0);
    // Tested before f', so that NoSlope is only ever given a finite y0 to compare with.
    if (!jet.ok || !std::isfinite(jet.f)) {
        result.message = "Der Term ist bei x = " + Place(x0) + " nicht definiert.";
        return result;
    }
    result.y0 = jet.f;
    if (!jet.d1ok || !std::isfinite(jet.d1)) {
        result.message = NoSlope(t, x0, jet.f);
        return result;
    }
    const long double m = jet.d1;
    result.ok = true;
    result.slope = m;
    // The constant makes the line pass through (x0, f(x0)): for x^2 at 2, m = 4 and c = 4 - 4*2 =
    // -4. The normal there has slope -0.25 and constant 4.5.
    result.tangentTerm = LinearTerm(m, jet.f - m * x0);
    result.plotLines.push_back(result.tangentTerm);
    if (m != 0) {
        const long double mn = -1 / m;
        result.normalTerm = LinearTerm(mn, jet.f - mn * x0);
        result.plotLines.push_back(result.normalTerm);
    } else {
        // A vertical line is no function of x, so it is drawn as a segment with x0 at both ends.
        // normalTerm stays empty, which is how TangentLines knows to write "n: x = ".
        const std::string xs = CoordinateTerm(x0);
        result.plotLines.push_back("Strecke " + xs + " " + CoordinateTerm(yFrom) + " " + xs + " "
                                   + CoordinateTerm(yTo));
    }
    return result;
}

TangentResult TangentAtText(const std::string& term, const std::string& x0Text, long double yFrom,
                            long double yTo)
{
    long double x0 = 0;
    {
        KeepLastError keep;
        // An older message left in LastError would otherwise be taken for a fault in the x0 text.
        LastError.clear();
        x0 = TermNumber(x0Text);
        if (!LastError.empty() || !std::isfinite(x0)) {
            TangentResult refused;
            refused.message = "Fehler: \"x0\" ist keine Zahl!";
            return refused;
        }
    }
    return TangentAt(term, x0, yFrom, yTo);
}

std::vector<std::string> TangentLines(const TangentResult& r)
{
    if (!r.ok)
        return {r.message};
    std::vector<std::string> lines;
    lines.push_back("t(x) = " + r.tangentTerm);
    lines.push_back(r.normalTerm.empty() ? "n: x = " + TermNumberText(r.x0)
                                         : "n(x) = " + r.normalTerm);
    lines.push_back("B(" + Place(r.x0) + "|" + Place(r.y0) + ")");
    lines.push_back("m = " + TermNumberText(r.slope));
    return lines;
}
