#pragma once
// Zeros, high and low points, inflection and saddle points of a term over an x-range, and the
// texts a pupil writes for them. No Qt; texts are code page 1252 bytes.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

enum class PointKind { Zero, Maximum, Minimum, Inflection, Saddle, YIntercept };

struct SpecialPoint {
    PointKind kind;
    long double x;
    long double y;
};

struct SpecialPointOptions {
    // Pieces across the range, each proved to hold no further point or subdivided: about one
    // per screen pixel.
    int samples = 1921;
    // A term such as sin(1/x) has more points near 0 than anyone can read.
    std::size_t maxPoints = 200;
};

struct SpecialPointList {
    std::vector<SpecialPoint> points;
    bool cut = false;   // more points were left out after maxPoints
    // The evaluator's message for a term it cannot read; then there are no points.
    std::string message;
    // The term is 0 (up to rounding) at every x of the range; then there are no points.
    bool zeroEverywhere = false;
    // Stretches [first; second] on which the term is 0 up to rounding (exp(-1000*x^2) away
    // from 0, x-abs(x) right of 0); no points are listed inside them.
    std::vector<std::pair<long double, long double>> zeroStretches;
    // Around a place with infinitely many points (sin(1/x) at 0) the points between
    // gapFrom and gapTo are left out.
    bool gap = false;
    long double gapFrom = 0, gapTo = 0;
};

// Every special point of the term with from <= x <= to, in order of x (a y-intercept first).
// LastError is left as the caller had it.
SpecialPointList FindSpecialPointList(const std::string& term, long double from, long double to,
                                      const SpecialPointOptions& options = {});
std::vector<SpecialPoint> FindSpecialPoints(const std::string& term, long double from, long double to);

// The same for a plot line: a term line keeps to its interval "[a;b]" and may use "sqrt(" and
// "round("; a "Kreis" or "Strecke" line has no points.
SpecialPointList FindSpecialPointsOfLine(const std::string& plotLine, long double from,
                                         long double to, const SpecialPointOptions& options = {});

// The term a plot line draws: the part before "[", with "sqrt(" and "round(" as the evaluator
// names them. LastError is left as the caller had it.
std::string CurveTerm(const std::string& plotLine);

// «N(3|0)», «H(-1,732051|3,464102)», «Sy(0|-2)»: coordinates in the pattern "0.######".
std::string PointText(const SpecialPoint& point);
// "Nullstelle", "Hochpunkt", ... "Schnittpunkt mit der y-Achse".
std::string PointName(PointKind kind);
// The point's text, two blanks, its name.
std::string PointLine(const SpecialPoint& point);
// What a points window lists: the message or «f(x) = 0 im ganzen Bereich», else a line per
// point and the line naming a neighbourhood left out. Empty when there is nothing to say.
std::vector<std::string> PointListLines(const SpecialPointList& list);
// «Kreis x  y 1/20» for a point, its coordinates written with enough digits that the dot
// lands on the point at any scale, as terms the plot line reader takes.
std::string MarkLine(const SpecialPoint& point);
// A coordinate as such a term: 17 significant digits, "*10^(n)" beyond the fixed range.
std::string CoordinateTerm(long double v);
