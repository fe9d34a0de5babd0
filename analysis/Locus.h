#pragma once
// The curve that the high points, low points, inflection points or zeros of a family's
// members trace as the parameter runs, and its equation where a small polynomial fits. No Qt;
// texts are code page 1252 bytes.
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class LocusKind { Maxima, Minima, Inflections, Zeros };

struct LocusPoint {
    long double t;   // the parameter's value
    long double x, y;
};

// The picture: points are searched for between xFrom and xTo; a step of the trace that
// crosses much of the picture is looked at closer to tell a jump from a steep stretch.
struct LocusArea {
    long double xFrom, xTo, yFrom, yTo;
};

struct LocusTrace {
    // Polylines to draw, each in order of the parameter. A branch ends where the number of
    // such points changes or a point jumps.
    std::vector<std::vector<LocusPoint>> branches;
    // «y = -x^2», «x = 1/2» (for a vertical line), in the evaluator's syntax; none where no
    // polynomial of degree 4 or less with small denominators passes through every point.
    std::optional<std::string> equation;
    // The first evaluator message of a member that could not be read, else empty.
    std::string message;
};

// `member` gives the plot line of the family member for a parameter value (as
// FamilyMember does); it is called from the calling thread only. The members are taken at
// `samples` values (at least 2) from `from` to `to`, both included, evenly spaced. Inflection
// points include saddle points. LastError is left as the caller had it.
LocusTrace TraceLocus(const std::function<std::string(long double t)>& member, long double from,
                      long double to, LocusKind kind, const LocusArea& area, int samples = 200);

// The equation of a polynomial of degree 4 or less with rational coefficients of denominators
// up to 100 that passes through every point to 1e-9 relative, the lowest degree first; or
// «x = c» when all points share x. None for fewer than two distinct points, or when the
// points do not pin the polynomial down (no point beyond those it is fitted to).
std::optional<std::string> LocusEquation(const std::vector<std::vector<LocusPoint>>& branches);

// "Hochpunkte", "Tiefpunkte", "Wendepunkte", "Nullstellen".
std::string LocusKindName(LocusKind kind);
// «Ortskurve der Tiefpunkte: y = -x^2», or «Ortskurve der Tiefpunkte» without an equation.
std::string LocusSentence(LocusKind kind, const std::optional<std::string>& equation);
