#pragma once
// One line of the plot list: a term with an optional interval "[a;b]", a "Kreis" or a "Strecke" line.
#include <string>

constexpr long double kNoBound = 1e100L;

// Term part (text before the first '['), and the interval bounds read with TermNumber.
void SplitInterval(const std::string& line, std::string& termPart, long double& lower, long double& upper);
// "sqrt(" -> "wur(", then "round(" -> "rou(", in place.
void RewriteTerm(std::string& termPart);
// The n-th blank-separated word (from 1), trimmed; empty when there are fewer words.
std::string WordAt(const std::string& text, int n);

bool IsCircleLine(const std::string& termPart);   // begins with "Kreis"
bool IsSegmentLine(const std::string& termPart);  // begins with "Strecke"

struct CircleWords { double x, y, r; };
struct SegmentWords { double x1, y1, x2, y2; };
CircleWords ReadCircle(const std::string& termPart);     // words 2, 3, 4 in this order
SegmentWords ReadSegment(const std::string& termPart);   // words 2, 3, 4, 5 in this order
