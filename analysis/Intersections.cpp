/*
 * Common points are found as zeros of one difference term, so poles, touching points and stretches
 * of agreement are settled by the special-point search rather than here. The version for plot
 * lines strips the intervals, narrows the range to what both lines cover and hands the bare terms
 * to the version for terms. That one checks that both terms can be read, searches the difference
 * and takes each y from the first term. The resulting list is then turned into display lines,
 * where a message or full agreement replaces everything else.
 */
#include "analysis/Intersections.h"

#include "evaluation/Exact.h"
#include "evaluation/NumberText.h"
#include "evaluation/ParsedTerm.h"
#include "evaluation/mathVell.h"
#include "rendering/PlotLine.h"

#include <algorithm>

namespace {

// The literal is split after \xFC because a hex escape swallows every hex digit that follows; the
// "be" of "berein" would become part of the character code.
const char kAgree[] = "Die Schaubilder stimmen im ganzen Bereich \xFC" "berein.";
const char kNone[] = "Keine Schnittpunkte im sichtbaren Bereich.";

std::string Bracketed(const std::string& t)
{
    // The brackets make the minus apply to the whole second term: x and x-1 give (x)-(x-1), which
    // is 1, while x-x-1 would be -1.
    return "(" + (IsBlank(t) ? std::string("0") : t) + ")";
}

} // namespace

std::string DifferenceTerm(const std::string& f, const std::string& g)
{
    return Bracketed(f) + "-" + Bracketed(g);
}

IntersectionList FindIntersections(const std::string& f, const std::string& g, long double from,
                                   long double to, const SpecialPointOptions& options)
{
    KeepLastError keep;
    IntersectionList result;
    // Each term's own message, not one about the brackets put around it.
    for (const std::string* t : {&f, &g}) {
        if (IsBlank(*t))
            continue;
        const std::string message = term::Cached(*t).ReadingMessage();
        if (!message.empty()) {
            result.message = message;
            return result;
        }
    }
    if (from > to)
        std::swap(from, to);
    const std::string difference = DifferenceTerm(f, g);
    const term::ParsedTerm& pf = term::Cached(IsBlank(f) ? std::string("0") : f);
    const term::ParsedTerm& pg = term::Cached(IsBlank(g) ? std::string("0") : g);
    if (from == to) {
        // Two plot lines whose intervals share one end: a common point only if the difference's
        // enclosure there holds 0.
        const term::PointJet jf = term::JetAt(pf, from);
        const term::BoxJet d = term::JetNear(term::Cached(difference), from);
        // The enclosure may hold 0 although a term is undefined at this x, so both terms must also
        // have a value there. A single shared x is listed as a point and never reported as
        // agreement.
        if (jf.ok && term::JetAt(pg, from).ok && d.f.Contains(0))
            result.points.push_back({PointKind::Zero, from, jf.f});
        return result;
    }
    const SpecialPointList list = FindSpecialPointList(difference, from, to, options);
    if (!list.message.empty()) {
        result.message = list.message;
        return result;
    }
    if (list.zeroEverywhere) {
        result.agreeEverywhere = true;
        return result;
    }
    // The search also returns extrema and inflections of the difference, which say nothing about
    // where the graphs meet. The y of a zero is the difference's value, about 0, so the height in
    // the picture is taken from f.
    for (const SpecialPoint& p : list.points) {
        if (p.kind != PointKind::Zero)
            continue;
        // The difference is defined only where both terms are; checked again for each.
        const term::PointJet jf = term::JetAt(pf, p.x);
        const term::PointJet jg = term::JetAt(pg, p.x);
        if (!jf.ok || !jg.ok)
            continue;
        result.points.push_back({PointKind::Zero, p.x, jf.f});
    }
    result.agreeStretches = list.zeroStretches;
    result.cut = list.cut;
    result.gap = list.gap;
    result.gapFrom = list.gapFrom;
    result.gapTo = list.gapTo;
    return result;
}

IntersectionList FindIntersectionsOfLines(const std::string& lineF, const std::string& lineG,
                                          long double from, long double to,
                                          const SpecialPointOptions& options)
{
    KeepLastError keep;
    std::string f, g;
    long double lf = 0, uf = 0, lg = 0, ug = 0;
    SplitInterval(lineF, f, lf, uf);
    SplitInterval(lineG, g, lg, ug);
    RewriteTerm(f);
    RewriteTerm(g);
    // The empty list carries no message, so IntersectionLines reports it as no intersections
    // rather than as an error.
    if (IsCircleLine(f) || IsSegmentLine(f) || IsCircleLine(g) || IsSegmentLine(g))
        return {};
    if (from > to)
        std::swap(from, to);
    // With a range of -10 to 10 and lines on [0;5] and [3;20], this leaves 3 to 5. The range must
    // already be in ascending order here, or a reversed one would look like disjoint intervals
    // below.
    from = std::max({from, lf, lg});
    to = std::min({to, uf, ug});
    // Disjoint intervals must stop here: [0;1] and [3;4] give from = 3 and to = 1, which
    // FindIntersections would swap and search from 1 to 3, where neither line is drawn.
    if (from > to)
        return {};
    return FindIntersections(f, g, from, to, options);
}

std::string IntersectionText(int number, const SpecialPoint& point)
{
    return "S" + std::to_string(number) + "(" + FormatPattern(point.x, "0.######") + "|"
           + FormatPattern(point.y, "0.######") + ")";
}

std::vector<std::string> IntersectionLines(const IntersectionList& list)
{
    if (!list.message.empty())
        return {list.message};
    if (list.agreeEverywhere)
        return {kAgree};
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < list.points.size(); ++i)
        lines.push_back(IntersectionText(int(i) + 1, list.points[i]));
    for (const auto& s : list.agreeStretches)
        lines.push_back("Die Schaubilder stimmen zwischen x = " + FormatPattern(s.first, "0.######")
                        + " und x = " + FormatPattern(s.second, "0.######") + " \xFC" "berein.");
    if (list.gap)
        lines.push_back("Zwischen x = " + FormatPattern(list.gapFrom, "0.######") + " und x = "
                        + FormatPattern(list.gapTo, "0.######")
                        + " liegen unendlich viele Schnittpunkte; sie sind nicht aufgef\xFChrt.");
    if (list.cut)
        lines.push_back("Weitere Schnittpunkte sind nicht aufgef\xFChrt.");
    // Reached without any line only if there are no points, stretches, gap or cut; a list with
    // just a stretch of agreement must not claim that nothing was found.
    if (lines.empty())
        lines.push_back(kNone);
    return lines;
}
