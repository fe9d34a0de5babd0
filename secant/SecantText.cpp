/*
 * Computes one step of the secant method or of regula falsi and words its texts, without touching
 * a window. SecantStep evaluates the term at both points, adds lines to a copy of the memo and
 * returns the next pair and the plot lines; the caller carries memo and pair from step to step.
 * Quotient and StoreDouble guard the divisions and the narrowing to double by throwing StepFault.
 * SecantStep turns that into an outcome, whereas MagnifierScale lets it through to its caller.
 */
#include "secant/SecantText.h"

#include "evaluation/NumberText.h"
#include "evaluation/mathVell.h"

#include <cfloat>
#include <cmath>

namespace {
// Code page 1252 bytes. The last literal is split after \xFC because the following "be" are hex
// digits and would otherwise be read as part of the escape.
const char* const FaultDivision = "Division durch Null";
const char* const FaultInvalid = "Ung\xFCltige Gleitkommaoperation";
const char* const FaultOverflow = "Gleitkomma\xFC" "berlauf";

std::string P3(long double v) { return FormatPattern(v, "0.###"); }
std::string P6(long double v) { return FormatPattern(v, "0.######"); }
} // namespace

// The comparison is strict, so a value that is itself a step falls to the next one: 12 gives 10,
// 10 gives 5, and 0.8 stays 0.8.
double RoundScale(double v)
{
    static const double steps[] = {5000000, 1000000, 500000, 100000, 50000, 10000, 5000,
                                   1000,    500,     100,    50,     10,    5,     1};
    for (double s : steps)
        if (s < v)
            return s;
    return v;
}

double SnapToGrid(double v, double g)
{
    // Rounds towards minus infinity, also below zero: with g = 10, 1.8333 becomes 18/10 = 1.8 and
    // -0.25 becomes -3/10 = -0.3. A g of 0 ends in a StepFault from Quotient.
    return StoreDouble(Quotient(GaussFloor(static_cast<long double>(v) * g), g));
}

std::string TableHeaderLine1() { return std::string(9, ' ') + "x" + std::string(20, ' ') + "f(x)" + std::string(8, ' '); }
std::string TableHeaderLine2() { return std::string(65, '\x97'); }
std::string TableHeader() { return TableHeaderLine1() + "\n" + TableHeaderLine2(); }

std::string TableRow(double x, double y) { return TableNumber(x) + "  " + TableNumber(y); }

std::string SecantLine(double x1, double y1, double x2, double y2)
{
    return "Sekante durch (" + P6(x1) + "|" + P6(y1) + ") " + " und " + "(" + P6(x2) + "|" + P6(y2) + ")";
}

std::string RootLine(double x)
{
    return TableNumber(x) + " Nullstelle (bis auf Rechengenauigkeit des Computers)";
}

std::string SecantTermLine(long double m, double x1, double x2, double y2, bool segment)
{
    // The inner brackets keep negative numbers valid in the term. Slope 3 through (2|1) from x1 =
    // 1 gives "3*(x-(2))+(1)", with "  [1 ; 2]" behind it for a segment.
    std::string s = P3(m) + "*(x-(" + P3(x2) + "))+(" + P3(y2) + ")";
    if (segment)
        s += "  [" + GeneralNumber(x1) + " ; " + GeneralNumber(x2) + "]";
    return s;
}

std::string RootCircleLine(double x3) { return "Kreis " + CoordText(x3) + "  0 1/20"; }

std::string DropSegmentLine(double x3, double y3)
{
    return "Strecke " + CoordText(x3) + "  0 " + CoordText(x3) + "  " + CoordText(y3);
}

const std::vector<std::string>& ExplanationLines()
{
    // Built once, on the first call; callers share the same list by reference.
    static const std::vector<std::string> lines = {
        "Das Sekantenverfahren-Verfahren dient dazu,",
        "die Nullstellen einer Funktion n\xE4herungsweise zu berechnen.",
        "Von zwei Startwerten x1 und x2 ausgehend, bei denen f(x1) und f(x2) ",
        "verschiedenes Vorzeichen haben, wird die Nullstelle xs der Sekante",
        "y = m(x - x2) + y2 mit m = (y2 -y1)/(x2-x1) berechnet.",
        "Aus 0 = m(x - x2) + y2 folgt die Formel",
        "",
        "        x3 = x2 - y2/m  = x2 - (x2 - x1)/(y2-y1)*y2",
        "",
        "Die n\xE4" "chsten Werte sind dann",
        "        x4 = x3 - (x3 - x2)/(y3-y2)*y3",
        "        x5 = x4 - (x4 - x3)/(y4-y3)*y4",
        "        ...",
        "Das Sekantenverfahren kann auch konvergieren, wenn",
        "f(x1) und f(x2) gleiches Vorzeichen haben.",
        "",
        "Als Regula Falsi wird folgende Abwandlung bezeichnet:",
        "Beginn mit zwei Werten x1 und x2 wobei f(x1)*f(x2) < 0 .",
        "Schnittpunkt der Sekante ergibt x3.",
        "Jetzt Sekante durch P(x2|f(x2)) und Q(x3|f(x3)), falls f(x2) und f(x3)",
        "verschiedenes Vorzeichen haben, sonst Sekante durch P(x1|f(x1)) und Q(x3|f(x3))",
        "u.s.w.",
    };
    return lines;
}

std::string AppendLine(const std::string& memo, const std::string& line)
{
    // A text ending in a line break already has its empty last line to write into.
    if (memo.empty() || memo.back() == '\n')
        return memo + line;
    return memo + "\n" + line;
}

bool BeginsWithTableHeader(const std::string& memo)
{
    const std::string head = TableHeader();
    if (memo.compare(0, head.size(), head) != 0)
        return false;
    // The dash line must end where the header ends; a longer first part does not count as a
    // header.
    return memo.size() == head.size() || memo[head.size()] == '\n';
}

std::string AddTableRow(const std::string& memo, double x, double y)
{
    const std::string row = TableRow(x, y);
    // Searches the whole memo, not just its last line, so a point reached again adds no second
    // row.
    if (memo.find(row) != std::string::npos)
        return memo;
    return AppendLine(memo, row);
}

long double Quotient(long double a, long double b)
{
    if (std::isnan(a) || std::isnan(b))
        throw StepFault(FaultInvalid);
    // 0/0 is reported as an invalid operation, 5/0 as a division by zero.
    if (b == 0)
        throw StepFault(a == 0 ? FaultInvalid : FaultDivision);
    long double q = a / b;
    if (std::isnan(q))
        throw StepFault(FaultInvalid);
    if (std::isinf(q))
        throw StepFault(FaultOverflow);
    return q;
}

double StoreDouble(long double v)
{
    if (std::isnan(v))
        throw StepFault(FaultInvalid);
    // Tested before the cast, since converting a value outside double's range is not defined by
    // the language. Infinity is caught here as well.
    if (std::fabs(v) > static_cast<long double>(DBL_MAX))
        throw StepFault(FaultOverflow);
    return static_cast<double>(v);
}

SecantStepResult SecantStep(const std::string& term, double x1, double x2, bool segment,
                            bool regulaFalsi, const std::string& memo)
{
    using Outcome = SecantStepResult::Outcome;
    SecantStepResult r;
    // Set before the try block, so that a fault at any point still returns the memo with the lines
    // written up to then.
    r.memo = memo;
    try {
        const double y1 = StoreDouble(TermValue(term, x1));
        const double y2 = StoreDouble(TermValue(term, x2));
        // x1 is tested first; if both points are roots, only x1 gets a line. Past both tests
        // neither value is near zero, which the division for x3 relies on to tell a horizontal
        // secant from 0/0.
        if (std::fabs(static_cast<long double>(y1)) < RootBound) {
            r.memo = AppendLine(memo, RootLine(x1));
            r.outcome = Outcome::Root;
            return r;
        }
        if (std::fabs(static_cast<long double>(y2)) < RootBound) {
            r.memo = AppendLine(memo, RootLine(x2));
            r.outcome = Outcome::Root;
            return r;
        }
        // Anything else in the memo, such as the explanation, is replaced by a new table. Only
        // then are the two given points entered; later steps find them there already.
        if (!BeginsWithTableHeader(r.memo)) {
            r.memo = TableHeader();
            r.memo = AddTableRow(r.memo, x1, y1);
            r.memo = AddTableRow(r.memo, x2, y2);
        }
        // Written ahead of the divisions, so the memo names the secant even when it turns out to
        // have no root.
        r.memo = AppendLine(r.memo, SecantLine(x1, y1, x2, y2));

        const long double dx = static_cast<long double>(x2) - x1;
        const long double dy = static_cast<long double>(y2) - y1;
        const long double m = Quotient(dy, dx);
        const std::string secant = SecantTermLine(m, x1, x2, y2, segment);
        // Uses the unrounded differences instead of the slope text. For x^2 - 3 with 1 and 2: y1 =
        // -2, y2 = 1, dx = 1, dy = 3, so x3 = 2 - 1/3 = 1.6667. Equal y values make dy 0 and end
        // in a StepFault.
        const double x3 = StoreDouble(x2 - Quotient(y2 * dx, dy));
        const double y3 = StoreDouble(TermValue(term, x3));

        r.exm = TableNumber(x3);
        r.eym = TableNumber(y3);
        r.memo = AddTableRow(r.memo, x3, y3);
        // The pair normally moves on to (x2, x3). Continuing x^2 - 3 from (2, 1.6667) gives x3 =
        // 1.7273 with y3 = -0.0165; y2 = -0.2222 has the same sign, so regula falsi keeps 2 and
        // goes on with (2, 1.7273).
        r.nextX1 = x2;
        r.nextX2 = x3;
        // Regula falsi keeps the older point when the new one lies on the same side.
        if (regulaFalsi && static_cast<long double>(y2) * y3 > 0)
            r.nextX1 = x1;
        r.plotLines = {secant, RootCircleLine(x3), DropSegmentLine(x3, y3)};
        r.outcome = Outcome::Secant;
    } catch (const StepFault& f) {
        // A fault hands back no half-finished results: only the memo and the message carry
        // anything.
        r.outcome = Outcome::Fault;
        r.fault = f.what();
        r.exm.clear();
        r.eym.clear();
        r.plotLines.clear();
    }
    return r;
}

LupeScale MagnifierScale(double a, double b, double fa, double fb)
{
    // The pair's distance should span about four units of the new scale. For x^2 - 3 with 2 and
    // 1.6667, 4/0.3333 = 12 gives g = 10, 4/1.2222 = 3.27 gives h = 1, and the middle 1.8333 snaps
    // to 1.8. Equal x or equal function values throw, as the distance is then 0.
    const double g = RoundScale(StoreDouble(Quotient(4, std::fabs(static_cast<long double>(b) - a))));
    const double h = RoundScale(StoreDouble(Quotient(4, std::fabs(static_cast<long double>(fb) - fa))));
    const double mid = StoreDouble((static_cast<long double>(a) + b) / 2);
    return {g, h, SnapToGrid(mid, g)};
}
