#pragma once
// The secant step's arithmetic and the texts it writes: table rows, secant and root lines,
// plot lines. No Qt; texts are code page 1252 bytes. The memo text here has its lines
// separated by '\n' (the table widget's plain text).
#include "evaluation/NumberText.h"

#include <stdexcept>
#include <string>
#include <vector>

// A function value whose magnitude lies below this counts as a root.
inline constexpr long double RootBound = 1e-11L;

// The first of 5000000, 1000000, 500000, ..., 5, 1 strictly below v; v itself when v <= 1.
double RoundScale(double v);
// v rounded down to a multiple of 1/g.
double SnapToGrid(double v, double g);

// The two header lines of the table (the second is 65 em dashes).
std::string TableHeaderLine1();
std::string TableHeaderLine2();
// Both lines, as they stand at the top of the memo.
std::string TableHeader();

std::string TableRow(double x, double y);
std::string SecantLine(double x1, double y1, double x2, double y2);
std::string RootLine(double x);
// Plot lines: the secant through (x1|.) and (x2|y2) with slope m, limited to [x1 ; x2] when
// segment is set; the dot at the secant's root; the drop from there to the curve.
std::string SecantTermLine(long double m, double x1, double x2, double y2, bool segment);
std::string RootCircleLine(double x3);
std::string DropSegmentLine(double x3, double y3);

// The 22 lines of "Erläuterung".
const std::vector<std::string>& ExplanationLines();

// Memo operations, as the table widget's line list does them.
std::string AppendLine(const std::string& memo, const std::string& line);
bool BeginsWithTableHeader(const std::string& memo);
// Appends the row of (x|y) unless the memo already holds it somewhere.
std::string AddTableRow(const std::string& memo, double x, double y);

// A floating-point fault in the step's own formulas; what() is the German message.
class StepFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// a / b, or a StepFault for a division by zero, 0/0 or an overflow.
long double Quotient(long double a, long double b);
// v kept as a double, or a StepFault when it does not fit.
double StoreDouble(long double v);

// One step from x1 and x2 (steps 5 to 12 of a click): what it writes, or where it failed.
struct SecantStepResult {
    enum class Outcome { Root, Secant, Fault };
    Outcome outcome = Outcome::Fault;
    std::string memo;                  // the memo afterwards, also after a fault
    std::string fault;                 // the message when outcome is Fault
    std::string exm, eym;              // texts of the root of the secant and its value
    double nextX1 = 0, nextX2 = 0;     // the pair for the next step
    std::vector<std::string> plotLines;  // secant, dot, drop
};
SecantStepResult SecantStep(const std::string& term, double x1, double x2, bool segment,
                            bool regulaFalsi, const std::string& memo);

// The magnifier's new scale around the pair (a|fa), (b|fb); throws StepFault.
struct LupeScale {
    double lex, ley, x0;
};
LupeScale MagnifierScale(double a, double b, double fa, double fb);
