#include "analysis/SpecialPoints.h"

#include "analysis/Slope.h"
#include "evaluation/NumberText.h"
#include "evaluation/mathVell.h"
#include "rendering/PlotLine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr long double kEps = LDBL_EPSILON;
// An extremum this close to 0 touches the x axis: the secant step's bound for a root.
constexpr long double kTouchBound = 1e-11L;
// A bracket is closed when it is this small relative to its place (or to a sixteenth of the
// range, near x = 0): below the 15 digits a "Kreis" line writes.
constexpr long double kRelativeWidth = 1e-15L;
// Points closer than this (relative, as above) are one place: neighbouring candidates may
// close on one point, each to within the noise of its estimate.
constexpr long double kSamePlace = 1e-9L;
// Each candidate costs some 40 to 200 evaluations; a term that keeps producing candidates
// which turn out to be nothing (noise, jumps) stops here.
constexpr long kEvaluationBudget = 400000;

enum Order { kF = 0, kF1 = 1, kF2 = 2 };

struct Probe {
    long double v = 0;
    bool ok = false;
};

int Sign(long double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

class Analysis {
public:
    Analysis(const std::string& term, long double from, long double to, const SpecialPointOptions& o)
        : term_(term), from_(from), to_(to), options_(o)
    {
        n_ = std::max(o.samples, 3);
        spacing_ = (to_ - from_) / (n_ - 1);
        scale_ = (to_ - from_) / 16;
        // f'' as the fourth-order second difference of values with an eighth of the sample
        // spacing, so that the stencil stays between two samples: k = 1e-3 on the default
        // picture, where the rounding of the values (some 5e-19·|f|/k²) gives about
        // 5e-13·|f| and the truncation k^4/90·f^(6) about 1e-14·f^(6). A difference of
        // TermSlope's slopes would carry their rounding of 1e-13·|f| divided by k, some 1e-10.
        // The step grows with the picture (f'' of sin in degrees is small) and stops at 1e-5·|x|
        // when zoomed in, below which rounding would swamp it.
        k2_ = std::max(spacing_ / 8, 1e-5L * std::max(1.0L, std::max(fabsl(from_), fabsl(to_))));
    }

    SpecialPointList Run();

private:
    struct Candidate {
        Order order;
        int first, last;   // samples that enclose the sign change
    };

    Probe F(long double x)
    {
        ++evaluations_;
        LastError.clear();
        const long double v = TermValue(term_, x);
        return {v, LastError.empty() && std::isfinite(v)};
    }
    // The slope with which extrema are closed in on: TermSlope's own rounding would leave
    // them some 1e-13 off.
    Probe F1(long double x)
    {
        evaluations_ += 6;
        bool ok = false;
        const long double v = AccurateSlope(term_, x, ok);
        return {v, ok};
    }
    Probe F2(long double x, long double k)
    {
        const Probe a = F(x + 2 * k), b = F(x + k), c = F(x), d = F(x - k), e = F(x - 2 * k);
        return {(16 * (b.v + d.v) - (a.v + e.v) - 30 * c.v) / (12 * k * k),
                a.ok && b.ok && c.ok && d.ok && e.ok};
    }
    Probe G(Order order, long double x)
    {
        switch (order) {
        case kF: return F(x);
        case kF1: return F1(x);
        default: return F2(x, k2_);
        }
    }
    // Whole-numbered places such as 0 fall exactly on a sample where the range allows it.
    long double X(int i) const { return i == n_ - 1 ? to_ : from_ + (to_ - from_) * i / (n_ - 1); }
    long double Tolerance(long double a, long double b) const
    {
        return kRelativeWidth * std::max({fabsl(a), fabsl(b), fabsl(scale_)});
    }

    void Sample();
    void FindCandidates();
    void Refine(const Candidate& c);
    void Accept(PointKind kind, long double x, long double y) { found_.push_back({kind, x, y}); }
    void AcceptExtremum(bool maximum, long double x);
    void AcceptInflection(long double x);

    const std::string& term_;
    long double from_, to_;
    SpecialPointOptions options_;
    int n_ = 0;
    long double spacing_ = 0, scale_ = 0, k2_ = 0;
    long evaluations_ = 0;
    std::vector<long double> f_;
    std::vector<char> ok_;
    std::vector<Candidate> candidates_;
    std::vector<SpecialPoint> found_;
};

void Analysis::Sample()
{
    f_.resize(std::size_t(n_));
    ok_.resize(std::size_t(n_));
    for (int i = 0; i < n_; ++i) {
        const Probe p = F(X(i));
        f_[std::size_t(i)] = p.v;
        ok_[std::size_t(i)] = p.ok;
    }
}

void Analysis::FindCandidates()
{
    auto f = [this](int i) { return f_[std::size_t(i)]; };
    auto ok = [this](int i) { return ok_[std::size_t(i)] != 0; };

    // f: a sign change between neighbours, or a sample that is exactly 0.
    for (int i = 0; i < n_; ++i) {
        if (!ok(i))
            continue;
        if (f(i) == 0) {
            // A crossing, or the end of the term's domain or of the range. Not inside a stretch
            // of zeros (a term that is 0 on an interval has no single zero), and not where both
            // neighbours lie on one side: that is a touch, found as an extremum, or a jump.
            const int left = i > 0 && ok(i - 1) ? Sign(f(i - 1)) : 2;
            const int right = i + 1 < n_ && ok(i + 1) ? Sign(f(i + 1)) : 2;
            if (left != 0 && right != 0 && (left == 2 || right == 2 || left != right))
                candidates_.push_back({kF, i, i});
        } else if (i + 1 < n_ && ok(i + 1) && f(i + 1) != 0 && Sign(f(i)) != Sign(f(i + 1))) {
            candidates_.push_back({kF, i, i + 1});
        }
    }

    // f' and f'': by the mean value theorem a first difference has the sign of f' somewhere
    // in its interval, a second difference that of f'' somewhere in its two intervals. Below
    // the rounding noise of the values a difference counts as no sign at all.
    int last = -1, lastSign = 0;
    for (int i = 0; i + 1 < n_; ++i) {
        if (!ok(i) || !ok(i + 1)) {
            last = -1;
            continue;
        }
        const long double d = f(i + 1) - f(i);
        const int s = fabsl(d) <= 8 * kEps * (fabsl(f(i)) + fabsl(f(i + 1))) ? 0 : Sign(d);
        if (s == 0)
            continue;
        if (last >= 0 && s != lastSign)
            candidates_.push_back({kF1, last, i + 1});
        last = i;
        lastSign = s;
    }
    last = -1;
    lastSign = 0;
    for (int i = 1; i + 1 < n_; ++i) {
        if (!ok(i - 1) || !ok(i) || !ok(i + 1)) {
            last = -1;
            continue;
        }
        const long double d2 = f(i + 1) - 2 * f(i) + f(i - 1);
        const long double noise = 16 * kEps * (fabsl(f(i - 1)) + 2 * fabsl(f(i)) + fabsl(f(i + 1)));
        const int s = fabsl(d2) <= noise ? 0 : Sign(d2);
        if (s == 0)
            continue;
        if (last >= 0 && s != lastSign)
            candidates_.push_back({kF2, last - 1, i + 1});
        last = i;
        lastSign = s;
    }
    std::stable_sort(candidates_.begin(), candidates_.end(),
                     [](const Candidate& a, const Candidate& b) { return a.first < b.first; });
}

void Analysis::Refine(const Candidate& c)
{
    if (c.order == kF && c.first == c.last) {
        Accept(PointKind::Zero, X(c.first), 0);
        return;
    }
    // The estimate of the derivative at the enclosing samples; a long stretch is looked at in
    // at most 16 steps.
    const int span = c.last - c.first;
    const int stride = std::max(1, span / 16);
    std::vector<long double> xs;
    for (int i = c.first; i < c.last; i += stride)
        xs.push_back(X(i));
    xs.push_back(X(c.last));
    std::vector<Probe> gs;
    for (long double x : xs)
        gs.push_back(G(c.order, x));

    std::size_t j = 0;
    bool exact = false;
    for (; j + 1 < xs.size(); ++j) {
        if (gs[j].ok && gs[j + 1].ok && Sign(gs[j].v) * Sign(gs[j + 1].v) < 0)
            break;
        if (j > 0 && gs[j].ok && gs[j].v == 0 && gs[j - 1].ok && gs[j + 1].ok
            && Sign(gs[j - 1].v) * Sign(gs[j + 1].v) < 0) {
            exact = true;
            break;
        }
    }
    if (j + 1 >= xs.size())
        return;

    long double lo = xs[j], hi = xs[j + 1];
    Probe glo = gs[j], ghi = gs[j + 1];
    const long double startSize = std::max(fabsl(glo.v), fabsl(ghi.v));
    const int leftSign = exact ? Sign(gs[j - 1].v) : Sign(glo.v);
    long double at = lo;
    if (exact) {
        at = xs[j];
    } else {
        // Bisection in extended precision, until the bracket is as small as asked or cannot
        // shrink any further.
        for (;;) {
            const long double mid = lo + (hi - lo) / 2;
            if (hi - lo <= Tolerance(lo, hi) || mid <= lo || mid >= hi)
                break;
            const Probe g = G(c.order, mid);
            if (!g.ok)
                return;   // the term cannot be computed somewhere inside
            if (fabsl(g.v) > 100 * startSize)
                return;   // grows while the bracket closes: a pole
            if (g.v == 0) {
                exact = true;
                lo = hi = mid;
                break;
            }
            if (Sign(g.v) == Sign(glo.v)) {
                lo = mid;
                glo = g;
            } else {
                hi = mid;
                ghi = g;
            }
        }
        at = lo + (hi - lo) / 2;
        // A sign change across a pole or a jump does not close: there |f| (or |f'|, |f''|)
        // stays or grows while the bracket shrinks.
        if (!exact) {
            const long double endSize = std::max(fabsl(glo.v), fabsl(ghi.v));
            const long double shrink = c.order == kF ? 1e-6L : 1e-2L;
            if (!(endSize <= shrink * startSize))
                return;
        }
    }

    if (c.order == kF) {
        if (F(at).ok)
            Accept(PointKind::Zero, at, 0);
        return;
    }
    // Near a pole the stencils of f' and f'' straddle it and may cancel; f itself there lies
    // far outside the range of the samples around, which bounds it anywhere else.
    const Probe y = F(at);
    if (!y.ok)
        return;
    long double low = y.v, high = y.v;
    bool any = false;
    for (int i = std::max(0, c.first - 1); i <= std::min(n_ - 1, c.last + 1); ++i) {
        if (!ok_[std::size_t(i)])
            continue;
        const long double v = f_[std::size_t(i)];
        low = any ? std::min(low, v) : v;
        high = any ? std::max(high, v) : v;
        any = true;
    }
    const long double slack = (high - low) + 1e-12L * std::max(fabsl(low), fabsl(high));
    if (any && (y.v > high + slack || y.v < low - slack))
        return;

    if (c.order == kF1) {
        AcceptExtremum(leftSign > 0, at);
        return;
    }
    // Where rounding decides the sign of f'' (a straight line, terms that cancel), the
    // estimate with half the step disagrees with it at the samples around, or it lies below
    // what the values' rounding makes of a second difference.
    long double outer = 0;
    for (long double x : {xs.front(), xs.back()}) {
        const Probe a = F2(x, k2_), b = F2(x, k2_ / 2);
        const long double noise = 64 * kEps * std::max(fabsl(low), fabsl(high)) / (k2_ * k2_);
        if (!a.ok || !b.ok || Sign(a.v) != Sign(b.v) || fabsl(a.v - b.v) > fabsl(a.v) / 4
            || fabsl(a.v) <= noise)
            return;
        outer = std::max(outer, fabsl(a.v));
    }
    // Close to a pole the difference is no estimate at all and changes sign where f'' does
    // not; there the half step disagrees.
    const Probe half = F2(at, k2_ / 2);
    if (!half.ok || fabsl(half.v) > 1e-2L * outer)
        return;
    AcceptInflection(at);
}

void Analysis::AcceptExtremum(bool maximum, long double x)
{
    const Probe y = F(x);
    if (!y.ok)
        return;
    Accept(maximum ? PointKind::Maximum : PointKind::Minimum, x, y.v);
    // Touching the axis without crossing it is a zero as well.
    if (fabsl(y.v) < kTouchBound)
        Accept(PointKind::Zero, x, 0);
}

void Analysis::AcceptInflection(long double x)
{
    const Probe y = F(x);
    const Probe slope = F1(x);
    if (!y.ok || !slope.ok)
        return;
    // The slope's own rounding is some 1e-15·|f|; a slope below this is a horizontal tangent.
    const bool flat = fabsl(slope.v) <= 1e-9L * std::max(1.0L, fabsl(y.v));
    Accept(flat ? PointKind::Saddle : PointKind::Inflection, x, y.v);
}

SpecialPointList Analysis::Run()
{
    SpecialPointList result;
    if (!(from_ <= to_) || !std::isfinite(from_) || !std::isfinite(to_))
        return result;
    if (from_ <= 0 && 0 <= to_) {
        const Probe y0 = F(0);
        if (y0.ok)
            result.points.push_back({PointKind::YIntercept, 0, y0.v});
    }
    if (from_ == to_)
        return result;

    Sample();
    FindCandidates();

    std::size_t done = 0;
    for (; done < candidates_.size(); ++done) {
        if (found_.size() >= options_.maxPoints || evaluations_ > kEvaluationBudget)
            break;
        Refine(candidates_[done]);
    }
    result.cut = done < candidates_.size();

    // Neighbouring candidates may close on the same point; the order within one x is that of
    // the kinds (a zero before the extremum that touches the axis there).
    std::stable_sort(found_.begin(), found_.end(), [](const SpecialPoint& a, const SpecialPoint& b) {
        if (a.x != b.x)
            return a.x < b.x;
        return int(a.kind) < int(b.kind);
    });
    std::vector<SpecialPoint> unique;
    for (const SpecialPoint& p : found_) {
        const long double near = kSamePlace * std::max(fabsl(p.x), fabsl(scale_));
        bool twin = false;
        for (auto it = unique.rbegin(); it != unique.rend() && p.x - it->x <= near; ++it)
            if (it->kind == p.kind)
                twin = true;
        if (!twin)
            unique.push_back(p);
    }
    // Points that differ in x by no more than rounding stand in the order of their kinds.
    for (std::size_t run = 0; run < unique.size();) {
        std::size_t end = run + 1;
        while (end < unique.size()
               && unique[end].x - unique[end - 1].x
                      <= kSamePlace * std::max(fabsl(unique[end].x), fabsl(scale_)))
            ++end;
        std::stable_sort(unique.begin() + long(run), unique.begin() + long(end),
                         [](const SpecialPoint& a, const SpecialPoint& b) { return int(a.kind) < int(b.kind); });
        run = end;
    }
    result.points.insert(result.points.end(), unique.begin(), unique.end());
    if (result.points.size() > options_.maxPoints) {
        result.points.resize(options_.maxPoints);
        result.cut = true;
    }
    return result;
}

} // namespace

SpecialPointList FindSpecialPointList(const std::string& term, long double from, long double to,
                                      const SpecialPointOptions& options)
{
    KeepLastError keep;
    return Analysis(term, from, to, options).Run();
}

std::vector<SpecialPoint> FindSpecialPoints(const std::string& term, long double from, long double to)
{
    return FindSpecialPointList(term, from, to).points;
}

SpecialPointList FindSpecialPointsOfLine(const std::string& plotLine, long double from,
                                         long double to, const SpecialPointOptions& options)
{
    KeepLastError keep;
    std::string term;
    long double lower = 0, upper = 0;
    SplitInterval(plotLine, term, lower, upper);
    RewriteTerm(term);
    if (IsCircleLine(term) || IsSegmentLine(term))
        return {};
    return FindSpecialPointList(term, std::max(from, lower), std::min(to, upper), options);
}

std::string CurveTerm(const std::string& plotLine)
{
    KeepLastError keep;
    std::string term;
    long double lower = 0, upper = 0;
    SplitInterval(plotLine, term, lower, upper);
    RewriteTerm(term);
    return term;
}

std::string PointName(PointKind kind)
{
    switch (kind) {
    case PointKind::Zero: return "Nullstelle";
    case PointKind::Maximum: return "Hochpunkt";
    case PointKind::Minimum: return "Tiefpunkt";
    case PointKind::Inflection: return "Wendepunkt";
    case PointKind::Saddle: return "Sattelpunkt";
    case PointKind::YIntercept: return "Schnittpunkt mit der y-Achse";
    }
    return {};
}

std::string PointText(const SpecialPoint& point)
{
    static const char* const kLetters[] = {"N", "H", "T", "W", "S", "Sy"};
    return std::string(kLetters[int(point.kind)]) + "(" + FormatPattern(point.x, "0.######") + "|"
           + FormatPattern(point.y, "0.######") + ")";
}

std::string PointLine(const SpecialPoint& point)
{
    return PointText(point) + "  " + PointName(point.kind);
}
