/*
 * The points of one kind are collected for evenly spaced parameter values and joined into
 * branches, and then a simple equation is sought for them. For each step Tracer decides whether
 * the points continue those of the previous value; if not, new branches begin. The equation is
 * fitted through a few points spread over x, its coefficients are rounded to small fractions, and
 * these are tested against every point. That last test is what makes the rounding acceptable,
 * since neither the interpolation nor the fractions are exact by themselves.
 */
#include "analysis/Locus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/SpecialPoints.h"
#include "evaluation/mathVell.h"

namespace {

bool OfKind(PointKind point, LocusKind kind)
{
    switch (kind) {
    case LocusKind::Maxima: return point == PointKind::Maximum;
    case LocusKind::Minima: return point == PointKind::Minimum;
    case LocusKind::Inflections: return point == PointKind::Inflection || point == PointKind::Saddle;
    case LocusKind::Zeros: return point == PointKind::Zero;
    }
    return false;
}

// Searches the members for one trace and judges continuity between neighbouring parameter values.
// The member function is held by reference and must outlive the tracer; the budget is shared by
// all steps of the trace.
class Tracer {
public:
    Tracer(const std::function<std::string(long double)>& member, LocusKind kind,
           const LocusArea& area, int budget)
        : member_(member), kind_(kind), budget_(budget)
    {
        xFrom_ = std::min(area.xFrom, area.xTo);
        xTo_ = std::max(area.xFrom, area.xTo);
        width_ = xTo_ - xFrom_;
        height_ = fabsl(area.yTo - area.yFrom);
    }

    // Points are later matched by their index from one parameter value to the next, so their order
    // here decides which branch a point joins. Zeros get an exact 0 as y in place of the search's
    // remainder.
    std::vector<LocusPoint> PointsAt(long double t)
    {
        const SpecialPointList list = FindSpecialPointsOfLine(member_(t), xFrom_, xTo_);
        if (!list.message.empty() && message.empty())
            message = list.message;
        std::vector<LocusPoint> points;
        for (const SpecialPoint& p : list.points)
            if (OfKind(p.kind, kind_))
                points.push_back({t, p.x, kind_ == LocusKind::Zeros ? 0.0L : p.y});
        return points;
    }

    // Whether the points do not go on continuously from a to b: their number changes on the
    // way, or a step that crosses much of the picture keeps its size however close the
    // parameter values come.
    bool Breaks(const std::vector<LocusPoint>& a, const std::vector<LocusPoint>& b)
    {
        if (a.size() != b.size())
            return true;
        // Steps of at most 1/32 of the picture pass without further searches. Two empty lists give
        // 0 and also return here, which is why lo[0] and hi[0] exist below.
        const long double first = Longest(a, b);
        if (first <= kLong)
            return false;
        std::vector<LocusPoint> lo = a, hi = b;
        for (int depth = 0; depth < kDepth; ++depth) {
            // Every halving costs a full search of one member. Once the budget is used up, long
            // steps count as continuous, so the trace stays bounded in time but may join a jump.
            if (budget_ <= 0)
                return false;
            --budget_;
            const std::vector<LocusPoint> mid = PointsAt((lo[0].t + hi[0].t) / 2);
            // A different count is a break in itself, and it must be caught before Longest, which
            // reads both lists by the same index.
            if (mid.size() != a.size())
                return true;
            const long double left = Longest(lo, mid), right = Longest(mid, hi);
            // The half with the longer step is followed, since a jump must lie within it.
            if (left >= right)
                hi = mid;
            else
                lo = mid;
            // A steep but continuous step of 0.2 shrinks to about 0.1 and then 0.05, below half of
            // the first, and is accepted. A jump of 0.2 keeps that size in one of the halves and
            // is still there after ten halvings, when the parameter interval is 1/1024 of its
            // first width.
            const long double now = std::max(left, right);
            if (now <= kLong || now < first / 2)
                return false;
        }
        return true;
    }

    std::string message;

private:
    // The longest step from a to b, in pictures.
    long double Longest(const std::vector<LocusPoint>& a, const std::vector<LocusPoint>& b) const
    {
        long double longest = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            // A range without width cannot serve as a measure, so that direction is left out
            // rather than divided by zero; the same goes for a height that is zero or not finite.
            if (width_ > 0)
                longest = std::max(longest, fabsl(b[i].x - a[i].x) / width_);
            if (height_ > 0 && std::isfinite(height_))
                longest = std::max(longest, fabsl(b[i].y - a[i].y) / height_);
        }
        return longest;
    }

    static constexpr long double kLong = 1.0L / 32;
    static constexpr int kDepth = 10;
    const std::function<std::string(long double)>& member_;
    LocusKind kind_;
    long double xFrom_ = 0, xTo_ = 0, width_ = 0, height_ = 0;
    int budget_;
};

struct Fraction {
    long long p = 0, q = 1;
    long double Value() const { return static_cast<long double>(p) / static_cast<long double>(q); }
};

// The last convergent of c's continued fraction with a denominator up to maxDenominator.
bool Rationalise(long double c, long long maxDenominator, Fraction& out)
{
    // The bound keeps the conversions to long long below within range; NaN and infinity have no
    // fraction.
    if (!std::isfinite(c) || fabsl(c) > 1e15L)
        return false;
    // h1/k1 is the latest convergent and h2/k2 the one before. For -2.5 the floor is -3, giving
    // -3/1 with rest 0.5; then x = 2 gives h = 2*(-3)+1 = -5 and k = 2*1+0 = 2, so -5/2.
    long long h1 = 1, h2 = 0, k1 = 0, k2 = 1;
    long double x = c;
    out = {static_cast<long long>(floorl(c)), 1};
    for (int i = 0; i < 64; ++i) {
        const long double a = floorl(x);
        if (fabsl(a) > 1e15L)
            break;
        const long long ai = static_cast<long long>(a);
        const long long h = ai * h1 + h2, k = ai * k1 + k2;
        if (k > maxDenominator)
            break;
        out = {h, k};
        h2 = h1;
        h1 = h;
        k2 = k1;
        k1 = k;
        const long double rest = x - a;
        // A rest this small is rounding noise; its reciprocal would add a huge meaningless
        // quotient.
        if (rest <= 1e-13L)
            break;
        x = 1 / rest;
    }
    // Success does not mean that the fraction equals c: with a limit of 100, pi ends at 22/7
    // because the next convergent has denominator 106. Callers must check the result against their
    // points.
    return true;
}

// Solves the Vandermonde system through the given points; false when it is singular.
bool Interpolate(const std::vector<LocusPoint>& pts, std::vector<long double>& coefficients)
{
    // Row r holds 1, x, x^2 and so on for point r, with y in the last column. The x values must
    // differ, since two equal rows of powers make the system singular.
    const std::size_t n = pts.size();
    std::vector<std::vector<long double>> m(n, std::vector<long double>(n + 1));
    for (std::size_t r = 0; r < n; ++r) {
        long double power = 1;
        for (std::size_t c = 0; c < n; ++c) {
            m[r][c] = power;
            power *= pts[r].x;
        }
        m[r][n] = pts[r].y;
    }
    for (std::size_t c = 0; c < n; ++c) {
        // Taking the largest entry of the column as pivot keeps the factors small and limits
        // rounding errors, which matter for high powers of x.
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (fabsl(m[r][c]) > fabsl(m[pivot][c]))
                pivot = r;
        if (m[pivot][c] == 0)
            return false;
        std::swap(m[c], m[pivot]);
        // The column is cleared above the pivot as well as below, so each coefficient can be read
        // off by one division at the end. Starting at column c is enough, because the pivot row is
        // already 0 to the left of it.
        for (std::size_t r = 0; r < n; ++r) {
            if (r == c)
                continue;
            const long double f = m[r][c] / m[c][c];
            for (std::size_t k = c; k <= n; ++k)
                m[r][k] -= f * m[c][k];
        }
    }
    coefficients.resize(n);
    for (std::size_t c = 0; c < n; ++c)
        coefficients[c] = m[c][n] / m[c][c];
    return true;
}

constexpr long double kRelative = 1e-9L;
constexpr long long kMaxDenominator = 100;

bool Near(long double want, long double got, long double size, long double floor)
{
    // The relative part alone would demand equality when the values are near 0; the floor leaves
    // room for remainders there.
    return fabsl(want - got) <= kRelative * size + floor;
}

std::string FractionText(long long p, long long q)
{
    return q == 1 ? std::to_string(p) : std::to_string(p) + "/" + std::to_string(q);
}

// «-1/2*x^2+3*x-1», the highest power first.
std::string PolynomialText(const std::vector<Fraction>& c)
{
    std::string text;
    // The test comes before the decrement because the index is unsigned and could not fall below 0
    // to end the loop.
    for (std::size_t j = c.size(); j-- > 0;) {
        if (c[j].p == 0)
            continue;
        const long long p = c[j].p < 0 ? -c[j].p : c[j].p;
        if (c[j].p < 0)
            text += '-';
        else if (!text.empty())
            text += '+';
        if (j == 0) {
            text += FractionText(p, c[j].q);
            continue;
        }
        // A factor of 1 is dropped before a power, so 1 and -1 give x and -x; the constant term
        // above is written even when it is 1.
        if (p != 1 || c[j].q != 1)
            text += FractionText(p, c[j].q) + "*";
        text += j == 1 ? "x" : "x^" + std::to_string(j);
    }
    return text.empty() ? "0" : text;
}

} // namespace

LocusTrace TraceLocus(const std::function<std::string(long double t)>& member, long double from,
                      long double to, LocusKind kind, const LocusArea& area, int samples)
{
    KeepLastError keep;
    LocusTrace trace;
    if (!std::isfinite(from) || !std::isfinite(to))
        return trace;
    if (from > to)
        std::swap(from, to);
    // With equal ends there is one sample, and the k == n - 1 case below takes it before n - 1 = 0
    // can be a divisor. That case also makes the last sample exactly `to`, free of rounding.
    const int n = from == to ? 1 : std::max(samples, 2);
    Tracer tracer(member, kind, area, 4 * n);
    std::vector<LocusPoint> previous;
    std::vector<std::size_t> open;   // the branch of each previous point
    for (int k = 0; k < n; ++k) {
        const long double t = k == n - 1 ? to : from + (to - from) * k / (n - 1);
        std::vector<LocusPoint> points = tracer.PointsAt(t);
        // A break ends all open branches, not just the one that jumped, so open[i] keeps belonging
        // to point i. The first sample has no predecessor and must not reach Breaks.
        if (k == 0 || tracer.Breaks(previous, points)) {
            open.clear();
            for (const LocusPoint& p : points) {
                open.push_back(trace.branches.size());
                trace.branches.push_back({p});
            }
        } else {
            // Breaks has returned false, so both lists have the same length and each point has an
            // open branch.
            for (std::size_t i = 0; i < points.size(); ++i)
                trace.branches[open[i]].push_back(points[i]);
        }
        previous = std::move(points);
    }
    trace.message = tracer.message;
    trace.equation = LocusEquation(trace.branches);
    return trace;
}

std::optional<std::string> LocusEquation(const std::vector<std::vector<LocusPoint>>& branches)
{
    std::vector<LocusPoint> all;
    for (const auto& branch : branches)
        all.insert(all.end(), branch.begin(), branch.end());
    if (all.size() < 2)
        return std::nullopt;
    long double largest = 0;
    for (const LocusPoint& p : all) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return std::nullopt;
        largest = std::max({largest, fabsl(p.x), fabsl(p.y)});
    }
    // What is left of a value that should be 0 after the rounding of the points' search.
    const long double floor = 1e-18L * largest;

    // Points sharing an x are reduced to one for choosing the interpolation nodes, since equal
    // nodes would be singular. The final test still uses `all`, so (1, 2) and (1, 5) together rule
    // out every polynomial.
    std::vector<LocusPoint> distinct = all;
    std::sort(distinct.begin(), distinct.end(),
              [](const LocusPoint& a, const LocusPoint& b) { return a.x < b.x; });
    distinct.erase(std::unique(distinct.begin(), distinct.end(),
                               [floor](const LocusPoint& a, const LocusPoint& b) {
                                   return Near(a.x, b.x, std::max(fabsl(a.x), fabsl(b.x)), floor);
                               }),
                   distinct.end());

    if (distinct.size() == 1) {
        // One x for all: a vertical line, unless it is one point.
        bool oneY = true;
        for (const LocusPoint& p : all)
            oneY = oneY && Near(all[0].y, p.y, std::max(fabsl(all[0].y), fabsl(p.y)), floor);
        Fraction c;
        if (oneY || !Rationalise(all[0].x, kMaxDenominator, c))
            return std::nullopt;
        // The fraction may be just the nearest convergent, so it is tested: an x of pi yields
        // 22/7, is off by about 0.0013 and is rejected.
        for (const LocusPoint& p : all)
            if (!Near(c.Value(), p.x, fabsl(p.x), floor))
                return std::nullopt;
        return "x = " + FractionText(c.p, c.q);
    }

    // A degree needs one more distinct x than its coefficients, or the fit would pass through its
    // own points and prove nothing: a parabola needs four, and five distinct x allow degree 3 at
    // most.
    for (std::size_t degree = 0; degree <= 4 && degree + 2 <= distinct.size(); ++degree) {
        std::vector<LocusPoint> through;
        // The nodes are spread over the whole x-range to keep the system well conditioned. With 10
        // points and degree 2 the indices are 0, (9+1)/2 = 5 and (18+1)/2 = 9. Degree 0 is taken
        // apart because it would divide by zero.
        for (std::size_t j = 0; j <= degree; ++j)
            through.push_back(degree == 0 ? distinct[distinct.size() / 2]
                                          : distinct[(j * (distinct.size() - 1) + degree / 2) / degree]);
        std::vector<long double> raw;
        if (!Interpolate(through, raw))
            continue;
        std::vector<Fraction> c(raw.size());
        bool ok = true;
        for (std::size_t j = 0; ok && j < raw.size(); ++j)
            ok = Rationalise(raw[j], kMaxDenominator, c[j]);
        for (std::size_t i = 0; ok && i < all.size(); ++i) {
            // The tolerance grows with the sizes of the single terms, as these cancel: x^2-100*x
            // at x = 100 is 0, but its terms add up to 20000, so a deviation of 2e-5 is allowed.
            long double value = 0, size = fabsl(all[i].y), power = 1;
            for (const Fraction& f : c) {
                value += f.Value() * power;
                size += fabsl(f.Value() * power);
                power *= all[i].x;
            }
            ok = Near(value, all[i].y, size, floor);
        }
        if (ok)
            return "y = " + PolynomialText(c);
    }
    return std::nullopt;
}

std::string LocusKindName(LocusKind kind)
{
    switch (kind) {
    case LocusKind::Maxima: return "Hochpunkte";
    case LocusKind::Minima: return "Tiefpunkte";
    case LocusKind::Inflections: return "Wendepunkte";
    case LocusKind::Zeros: return "Nullstellen";
    }
    return {};
}

std::string LocusSentence(LocusKind kind, const std::optional<std::string>& equation)
{
    std::string text = "Ortskurve der " + LocusKindName(kind);
    if (equation)
        text += ": " + *equation;
    return text;
}
