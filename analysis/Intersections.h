#pragma once
// Where the graphs of two terms meet over an x-range, and the texts a pupil writes for it.
// No Qt; texts are code page 1252 bytes.
#include <string>
#include <utility>
#include <vector>

#include "analysis/SpecialPoints.h"

struct IntersectionList {
    std::vector<SpecialPoint> points;   // kind Zero, in order of x; y is f(x)
    // The evaluator's message for a term it cannot read; then there are no points.
    std::string message;
    // The two terms give the same value wherever they are defined in the range.
    bool agreeEverywhere = false;
    // Stretches [first; second] on which the two terms agree (abs(x) and x right of 0); no
    // points are listed inside them.
    std::vector<std::pair<long double, long double>> agreeStretches;
    bool cut = false;                    // more points were left out
    bool gap = false;                    // infinitely many points between gapFrom and gapTo
    long double gapFrom = 0, gapTo = 0;
};

// Every common point of the two terms with from <= x <= to: the zeros of (f)-(g) where both
// terms are defined; a sign change across a pole or a jump is no common point, a touching
// point is one. LastError is left as the caller had it.
IntersectionList FindIntersections(const std::string& f, const std::string& g, long double from,
                                   long double to, const SpecialPointOptions& options = {});
// The same for two plot lines: each keeps to its interval "[a;b]"; a "Kreis" or "Strecke"
// line meets nothing.
IntersectionList FindIntersectionsOfLines(const std::string& lineF, const std::string& lineG,
                                          long double from, long double to,
                                          const SpecialPointOptions& options = {});

// «S2(2|4)»: the number counts from 1, coordinates in the pattern "0.######".
std::string IntersectionText(int number, const SpecialPoint& point);
// What the window lists: the message, or «Die Schaubilder stimmen im ganzen Bereich überein.»,
// or a line per point, a line per stretch where they agree («Die Schaubilder stimmen zwischen
// x = 0 und x = 8 überein.») and the line naming a neighbourhood left out, or
// «Keine Schnittpunkte im sichtbaren Bereich.».
std::vector<std::string> IntersectionLines(const IntersectionList& list);
// The difference term whose zeros are the common points: "(f)-(g)", a blank term read as 0.
std::string DifferenceTerm(const std::string& f, const std::string& g);
