/*
 * Takes a line of the plot list apart. SplitInterval cuts the text at the first '[' and reads the
 * bounds, RewriteTerm then changes two function names in the term that is left, and the circle and
 * segment readers fetch their numbers by word position through WordAt. Pos counts from 1 and
 * returns 0 for an absent character, and Between takes positions counted the same way.
 */
#include "rendering/PlotLine.h"

#include "evaluation/mathVell.h"

#include <string_view>
#include <utility>

namespace {

// Characters first..last (1-based, inclusive) of s; empty when the range is empty or outside s.
std::string Between(const std::string& s, std::size_t first, std::size_t last)
{
    // The range is tested first because the positions are unsigned: 5..4 must end here, before the
    // length is computed.
    if (first < 1 || last < first || first > s.size())
        return {};
    if (last > s.size())
        last = s.size();
    return s.substr(first - 1, last - first + 1);
}

// 1-based position of the first c in s, 0 when absent.
std::size_t Pos(const std::string& s, char c)
{
    const std::size_t p = s.find(c);
    return p == std::string::npos ? 0 : p + 1;
}

std::string_view Trim(std::string_view s)
{
    // The cast keeps bytes above 127 from turning negative and being cut off as blanks.
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32)
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32)
        s.remove_suffix(1);
    return s;
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to)
{
    std::size_t at = s.find(from);
    while (at != std::string::npos) {
        s.replace(at, from.size(), to);
        // Searching goes on behind the inserted text, so a replacement is not replaced again;
        // `from` must not be empty.
        at = s.find(from, at + to.size());
    }
}

} // namespace

void SplitInterval(const std::string& line, std::string& termPart, long double& lower, long double& upper)
{
    lower = -kNoBound;
    upper = kNoBound;
    const std::size_t p = Pos(line, '[');
    if (p == 0) {
        termPart = line;
        return;
    }
    termPart = line.substr(0, p - 1);
    std::size_t q = Pos(line, ']');
    if (q == 0)
        q = line.size() + 1;
    // Without ';' the text up to q is the lower bound and upper stays at kNoBound. In "x[1;3]" p
    // is 2, r is 4 and q is 6, so characters 3 and 5 are read.
    std::size_t r = Pos(line, ';');
    if (r == 0)
        r = q;
    // The positions are of first occurrences anywhere in the line, so r may lie before p.
    lower = TermNumber(Between(line, p + 1, r - 1));
    if (r < q)
        upper = TermNumber(Between(line, r + 1, q - 1));
    if (lower > upper)
        std::swap(lower, upper);
}

void RewriteTerm(std::string& termPart)
{
    ReplaceAll(termPart, "sqrt(", "wur(");
    ReplaceAll(termPart, "round(", "rou(");
}

std::string WordAt(const std::string& text, int n)
{
    // Drops leading words until n reaches 1. For "Kreis 1 2 3" and n = 3 the rest becomes "1 2 3",
    // then "2 3", which gives "2". Trimming the rest makes several blanks count as one.
    std::string_view rest = text;
    for (;;) {
        const std::size_t blank = rest.find(' ');
        if (blank == std::string_view::npos)
            return n <= 1 ? std::string(Trim(rest)) : std::string();
        if (n == 1)
            return std::string(Trim(rest.substr(0, blank)));
        rest = Trim(rest.substr(blank + 1));
        --n;
    }
}

bool IsCircleLine(const std::string& termPart) { return termPart.starts_with("Kreis"); }
bool IsSegmentLine(const std::string& termPart) { return termPart.starts_with("Strecke"); }

CircleWords ReadCircle(const std::string& termPart)
{
    CircleWords c;
    c.x = double(TermNumber(WordAt(termPart, 2)));
    c.y = double(TermNumber(WordAt(termPart, 3)));
    c.r = double(TermNumber(WordAt(termPart, 4)));
    return c;
}

SegmentWords ReadSegment(const std::string& termPart)
{
    SegmentWords s;
    s.x1 = double(TermNumber(WordAt(termPart, 2)));
    s.y1 = double(TermNumber(WordAt(termPart, 3)));
    s.x2 = double(TermNumber(WordAt(termPart, 4)));
    s.y2 = double(TermNumber(WordAt(termPart, 5)));
    return s;
}
