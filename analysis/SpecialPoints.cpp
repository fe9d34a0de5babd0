#include "analysis/SpecialPoints.h"

#include "evaluation/Exact.h"
#include "evaluation/NumberText.h"
#include "evaluation/mathVell.h"
#include "rendering/PlotLine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <memory>

// Each box of the range is enclosed (f, f' and f'' with outward rounding) and halved until in
// it each of f, f' keeps its sign or is monotone; then the changes of sign of f'', f' and f
// between the boxes' ends are every zero, extremum and inflection. Places where the term
// breaks (corners, jumps, poles, the edges of its domain) split the range into pieces and are
// judged on their own.
namespace {

using namespace term;

// The range is first cut into this many boxes; each is halved until enclosures settle it,
// down to a 256th of the sample spacing.
constexpr int kBoxes = 128;
constexpr long double kFinest = 1.0L / 256;
// Enough for a term such as sin(1/x); a term beyond it is cut.
constexpr long kBoxBudget = 20000;
// Instructions evaluated in boxes and brackets: a long term is cut rather than kept for seconds.
constexpr long kWorkBudget = 600000;
constexpr std::size_t kMaxBreaks = 4000;
// Many unsettled boxes side by side: infinitely many points there.
constexpr std::size_t kCrowd = 16;
// Points closer than this (relative to their place or a sixteenth of the range) are one.
constexpr long double kSamePlace = 1e-12L;

// Far below any value a term shows, and above what the enclosures add for rounding (2^-16000
// per step): an enclosure within it is 0 up to rounding.
constexpr long double kNil = 0x1p-15000L;
constexpr long double kTinyStep = 0x1p-16000L;

int SignOf(long double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }
// The sign of f^(k) that no rounding can change, or 0.
int Certain(const Interval& v) { return v.lo > 0 ? 1 : (v.hi < 0 ? -1 : 0); }
bool HasZero(const Interval& v) { return v.lo <= 0 && 0 <= v.hi; }
bool Nil(const Interval& v) { return fabsl(v.lo) <= kNil && fabsl(v.hi) <= kNil; }

struct Probe {
    long double x = 0;
    bool ok = false;
    int sign[3] = {0, 0, 0};   // certain signs of f, f', f''
    bool smooth = false;       // f and f' enclosed at x
    Interval f, d1;
};

// A place where an argument crosses a value at which its function breaks: between the
// neighbouring numbers lo and hi.
struct Break {
    long double lo, hi;
    int node;            // the breaking instruction
    Function fn;         // kNoFunction for a divisor
    long double value;   // the argument's value there
    long double x;       // lo or hi: where the argument is nearer to it
};

struct Candidate {
    int order;
    long double x, lo, hi;
    int before;   // the sign of f^(order) on the left
};

class Analysis {
public:
    Analysis(const ParsedTerm& t, long double from, long double to, const SpecialPointOptions& o)
        : t_(t), from_(from), to_(to), options_(o)
    {
        n_ = std::max(o.samples, 3);
        scale_ = (to_ - from_) / 16;
        finest_ = (to_ - from_) / (n_ - 1) * kFinest;
    }

    SpecialPointList Run();

private:
    long double X(int i) const { return i == n_ - 1 ? to_ : from_ + (to_ - from_) * i / (n_ - 1); }
    long double Grid(int i) const { return i == kBoxes ? to_ : from_ + (to_ - from_) * i / kBoxes; }
    long double Near(long double x) const { return kSamePlace * std::max(fabsl(x), fabsl(scale_)); }

    // Signs from the exact derivatives: inside a bracket only the sign's change matters.
    Probe Quick(long double x)
    {
        Probe p;
        p.x = x;
        const PointJet jet = JetAt(t_, x);
        p.ok = jet.ok;
        if (jet.ok) {
            p.sign[0] = SignOf(jet.f);
            p.sign[1] = jet.d1ok ? SignOf(jet.d1) : 0;
            p.sign[2] = jet.d2ok ? SignOf(jet.d2) : 0;
        }
        return p;
    }

    Probe At(long double x)
    {
        Probe p;
        p.x = x;
        const BoxJet near = JetNear(t_, x);
        if (near.smooth) {
            p.ok = true;
            p.smooth = true;
            p.f = near.f;
            p.d1 = near.d1;
            p.sign[0] = Certain(near.f);
            p.sign[1] = Certain(near.d1);
            p.sign[2] = Certain(near.d2);
            return p;
        }
        // At a corner or an edge: what the derivatives say where they exist.
        const PointJet jet = JetAt(t_, x);
        p.ok = jet.ok;
        if (jet.ok) {
            p.sign[0] = SignOf(jet.f);
            p.sign[1] = jet.d1ok ? SignOf(jet.d1) : 0;
            p.sign[2] = jet.d2ok ? SignOf(jet.d2) : 0;
        }
        return p;
    }

    // f is 0 throughout the box [a, b]: its enclosure says so, or f is constant and 0 at a, or
    // a line (f'' = 0) and 0 at both ends. The enclosures of f itself overlap 0 for x - abs(x),
    // and f' is 0 only up to rounding for (x + abs(x))/2 - x.
    bool NilOver(const BoxJet& j, long double a, long double b)
    {
        if (!j.smooth)
            return false;
        if (Nil(j.f))
            return true;
        const bool constant = Nil(j.d1);
        if (!constant && !Nil(j.d2))
            return false;
        return HasZero(JetNear(t_, a).f) && (constant || HasZero(JetNear(t_, b).f));
    }
    void FindBreaks();
    std::vector<Probe> Piece(long double a, long double b);
    void Box(const Probe& u, const Probe& v, int depth, std::vector<Probe>& out);
    void Cascade(std::vector<Probe> points);
    Candidate Refine(int order, const Probe& a, const Probe& b);
    void JudgeBreak(const Break& b);
    void Accept(PointKind kind, long double x, long double y) { found_.push_back({kind, x, y}); }
    void Classify(const Candidate& c);

    const ParsedTerm& t_;
    long double from_, to_;
    SpecialPointOptions options_;
    int n_ = 0;
    long double scale_ = 0;
    long double finest_ = 0;
    long boxes_ = 0;
    long work_ = 0;
    // Counts `calls` evaluations of the term; false once the work is used up.
    bool Spend(int calls = 1)
    {
        work_ += long(t_.code.size()) * calls;
        if (work_ <= kWorkBudget)
            return true;
        cut_ = true;
        return false;
    }
    bool cut_ = false;
    std::vector<Break> breaks_;
    std::vector<std::pair<long double, long double>> unsettled_;
    // Boxes on which f is 0 up to rounding (underflow, or a constant 0 such as x - abs(x)).
    std::vector<std::pair<long double, long double>> nil_;
    std::vector<SpecialPoint> found_;
};

// The values where function fn breaks, for an argument between a and b (a <= b).
void Crossings(Function fn, long double a, long double b, std::vector<long double>& out)
{
    auto range = [&](long double first, long double period) {
        // first + k·period inside (a, b]
        // One more on each side: the quotients round, the test below decides.
        const long double k0 = ceill((a - first) / period) - 1, k1 = floorl((b - first) / period) + 1;
        for (long double k = k0; k <= k1 && out.size() < 64; ++k) {
            const long double c = first + k * period;
            if (a < c && c <= b)
                out.push_back(c);
        }
    };
    auto single = [&](long double c) {
        if (a < c && c <= b)
            out.push_back(c);
    };
    switch (fn) {
    case kAbs:
    case kWur: single(0); break;
    case kLg:
    case kLn:
    case kLb: single(GuardEpsilon); break;
    case kAsn:
    case kAcs:
    case kAsnDeg:
    case kAcsDeg:
        single(-1);
        single(1);
        break;
    case kTan: range(kHalfPi, kPi); break;
    case kTanDeg: range(90, 180); break;
    case kInt: range(0, 1); break;
    case kRou: range(0.5L, 1); break;   // a + 0.5 whole; for a power's exponent the halves
    case kNoFunction:
        single(-GuardEpsilon);
        single(GuardEpsilon);
        break;
    default: break;
    }
}

void Analysis::FindBreaks()
{
    const std::vector<BreakSource> sources = BreakSources(t_);
    for (const BreakSource& source : sources) {
        const ParsedTerm part = PartTerm(t_, source.first, source.last);
        // rou breaks where a + 0.5 is whole but not 0; a power's exponent at the halves.
        const bool power = source.fn == kRou && t_.code[std::size_t(source.last + 1)].op == Op::Pow;
        long double previous = 0;
        bool previousOk = false;
        for (int i = 0; i < n_ && breaks_.size() < kMaxBreaks; ++i) {
            const long double x = X(i);
            const PointJet g = JetAt(part, x);
            if (g.ok && previousOk && g.f != previous) {
                std::vector<long double> values;
                Crossings(source.fn, std::min(previous, g.f), std::max(previous, g.f), values);
                for (long double c : values) {
                    if (source.fn == kRou && !power && c + 0.5L == 0)
                        continue;
                    // The side where the argument has reached c, found by halving.
                    const bool rising = g.f > previous;
                    long double lo = X(i - 1), hi = x;
                    for (int k = 0; k < 200; ++k) {
                        const long double mid = lo + (hi - lo) / 2;
                        if (mid <= lo || mid >= hi)
                            break;
                        const PointJet m = JetAt(part, mid);
                        if (!m.ok)
                            break;
                        if ((m.f >= c) == rising)
                            hi = mid;
                        else
                            lo = mid;
                    }
                    const PointJet gl = JetAt(part, lo), gh = JetAt(part, hi);
                    const long double at = fabsl(gh.f - c) <= fabsl(gl.f - c) ? hi : lo;
                    breaks_.push_back({lo, hi, source.last + 1, source.fn, c, at});
                }
            }
            previous = g.f;
            previousOk = g.ok;
        }
        // An argument that reaches the value exactly at a sample breaks there.
    }
    std::sort(breaks_.begin(), breaks_.end(), [](const Break& a, const Break& b) { return a.lo < b.lo; });
}

Candidate Analysis::Refine(int order, const Probe& a, const Probe& b)
{
    const int left = a.sign[order];
    long double lo = a.x, hi = b.x;
    for (int k = 0; k < 400; ++k) {
        const long double mid = lo + (hi - lo) / 2;
        if (mid <= lo || mid >= hi || !Spend())
            break;
        const Probe m = Quick(mid);
        if (!m.ok || m.sign[order] == 0)
            return {order, mid, lo, hi, left};
        if (m.sign[order] == left)
            lo = mid;
        else
            hi = mid;
    }
    // Of the two neighbours, the one where f^(order) is smaller.
    const PointJet jl = JetAt(t_, lo), jh = JetAt(t_, hi);
    auto size = [order](const PointJet& j) {
        return fabsl(order == 0 ? j.f : order == 1 ? j.d1 : j.d2);
    };
    return {order, size(jh) < size(jl) ? hi : lo, lo, hi, left};
}

// Halves a box until enclosures show that f, f' and f'' each have at most the sign changes
// that its ends show: where f^(k) keeps its sign, or f^(k+1) does (f^(k) is monotone).
void Analysis::Box(const Probe& u, const Probe& v, int depth, std::vector<Probe>& out)
{
    if (!u.ok && !v.ok) {
        out.push_back(v);
        return;
    }
    if (++boxes_ > kBoxBudget || !Spend(2)) {
        cut_ = true;
        out.push_back(v);
        return;
    }
    BoxJet j = JetOver(t_, {u.x, v.x});
    if (j.smooth && u.smooth && v.smooth) {
        // The mean value form from both ends: near a removable gap (sin(x)/x at 0) the plain
        // enclosures grow with the quotient's dependency, this one with the box's width.
        const long double w = (v.x - u.x) * (1 + 0x1p-60L);
        auto narrow = [w](Interval& g, const Interval& atU, const Interval& atV, const Interval& slope) {
            const long double down = std::min(0.0L, slope.lo * w), up = std::max(0.0L, slope.hi * w);
            // What rounding can do to a sum: its parts' sizes count, not the sum's.
            auto out = [](long double a, long double b) { return (fabsl(a) + fabsl(b)) * 0x1p-60L + kTinyStep; };
            const long double lo = std::max({g.lo, atU.lo + down - out(atU.lo, down), atV.lo - up - out(atV.lo, up)});
            const long double hi = std::min({g.hi, atU.hi + up + out(atU.hi, up), atV.hi - down + out(atV.hi, down)});
            if (lo <= hi)
                g = {lo, hi};
        };
        narrow(j.f, u.f, v.f, j.d1);
        narrow(j.d1, u.d1, v.d1, j.d2);
    }
    // f^(k) keeps its sign, is 0 throughout, or is monotone: no change of sign hides inside.
    auto plain = [](const Interval& g, const Interval& next) {
        return !HasZero(g) || Nil(g) || !HasZero(next);
    };
    if (NilOver(j, u.x, v.x)) {
        nil_.push_back({u.x, v.x});
        out.push_back(v);
        return;
    }
    const bool settled = j.smooth && plain(j.f, j.d1) && plain(j.d1, j.d2);
    const long double mid = u.x + (v.x - u.x) / 2;
    if (!settled && v.x - u.x > finest_ && mid > u.x && mid < v.x) {
        const Probe m = At(mid);
        Box(u, m, depth + 1, out);
        Box(m, v, depth + 1, out);
        return;
    }
    if (!settled && u.ok && v.ok)
        unsettled_.push_back({u.x, v.x});
    out.push_back(v);
}

// Sign changes of f'', then of f' between the places found, then of f: between two
// neighbouring places each is monotone or proved to keep its sign.
void Analysis::Cascade(std::vector<Probe> points)
{
    std::vector<Candidate> all;
    for (int order = 2; order >= 0; --order) {
        std::vector<Probe> next;
        int lastSign = 0;
        std::size_t last = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Probe& p = points[i];
            if (!p.ok) {
                lastSign = 0;
                next.push_back(p);
                continue;
            }
            const int s = p.sign[order];
            if (s != 0 && lastSign != 0 && s != lastSign) {
                Candidate c;
                if (last + 1 == i) {
                    c = Refine(order, points[last], p);
                } else {
                    // f^(order) is 0 up to rounding at the places between: the middle one.
                    const std::size_t m = (last + 1 + i - 1) / 2;
                    c = {order, points[m].x, points[last + 1].x, points[i - 1].x, lastSign};
                }
                all.push_back(c);
                if (c.x > next.back().x && c.x < p.x)
                    next.push_back(At(c.x));
            }
            if (s != 0) {
                lastSign = s;
                last = i;
            }
            next.push_back(p);
        }
        points.swap(next);
    }
    for (const Candidate& c : all)
        Classify(c);
}

void Analysis::Classify(const Candidate& c)
{
    if (c.order == 0) {
        Accept(PointKind::Zero, c.x, 0);
        return;
    }
    const PointJet y = JetAt(t_, c.x);
    if (!y.ok)
        return;
    const BoxJet around = JetOver(t_, {std::min(c.lo, c.x), std::max(c.hi, c.x)});
    if (c.order == 1) {
        Accept(c.before > 0 ? PointKind::Maximum : PointKind::Minimum, c.x, y.f);
        // Touching the axis: 0 up to rounding where f' changes its sign.
        if (around.smooth && HasZero(around.f))
            Accept(PointKind::Zero, c.x, 0);
        return;
    }
    const bool flat = around.smooth ? HasZero(around.d1) : (y.d1ok && y.d1 == 0);
    Accept(flat ? PointKind::Saddle : PointKind::Inflection, c.x, y.f);
}

std::vector<Probe> Analysis::Piece(long double a, long double b)
{
    std::vector<Probe> samples;
    samples.push_back(At(a));
    for (int i = 0; i <= kBoxes; ++i) {
        const long double x = Grid(i);
        if (x > a && x < b)
            samples.push_back(At(x));
    }
    if (b > a)
        samples.push_back(At(b));
    std::vector<Probe> points{samples.front()};
    for (std::size_t i = 1; i < samples.size(); ++i)
        Box(samples[i - 1], samples[i], 0, points);
    return points;
}

// A place where the term breaks: a zero there when the term, with the breaking function at
// its value there, is 0 up to rounding; at a corner of abs also a high or low point, an
// inflection or a saddle from the sides.
void Analysis::JudgeBreak(const Break& b)
{
    long double forced = 0;
    bool force = true;
    switch (b.fn) {
    case kAbs:
    case kWur: forced = 0; break;
    case kInt: forced = b.value; break;
    case kRou: forced = b.value + 0.5L; break;
    default: force = false; break;
    }
    if (t_.code[std::size_t(b.node)].op == Op::Pow)
        force = false;
    const PointJet at = JetAt(t_, b.x);
    if (at.ok && at.f == 0) {
        Accept(PointKind::Zero, b.x, 0);
    } else if (force) {
        const BoxJet v = JetOver(t_, {b.lo, b.hi}, b.node, forced);
        if (v.smooth && HasZero(v.f) && (at.ok || JetAt(t_, b.lo).ok || JetAt(t_, b.hi).ok))
            Accept(PointKind::Zero, b.x, 0);
    } else if (at.ok) {
        const BoxJet v = JetNear(t_, b.x);
        if (v.smooth && HasZero(v.f))
            Accept(PointKind::Zero, b.x, 0);
    }
    if (b.fn != kAbs || !at.ok)
        return;
    const long double d = 1e-9L * std::max(fabsl(b.x), fabsl(scale_));
    const PointJet l = JetAt(t_, b.lo - d), r = JetAt(t_, b.hi + d);
    if (!l.ok || !r.ok || !l.d2ok || !r.d2ok)
        return;
    const int sl = SignOf(l.d1), sr = SignOf(r.d1);
    if (sl > 0 && sr < 0) {
        Accept(PointKind::Maximum, b.x, at.f);
    } else if (sl < 0 && sr > 0) {
        Accept(PointKind::Minimum, b.x, at.f);
    } else if (SignOf(l.d2) * SignOf(r.d2) < 0) {
        const bool flat = fabsl(l.d1) + fabsl(r.d1) <= 1e-6L * (1 + fabsl(at.f));
        Accept(flat ? PointKind::Saddle : PointKind::Inflection, b.x, at.f);
    }
}

SpecialPointList Analysis::Run()
{
    SpecialPointList result;
    if (!(from_ <= to_) || !std::isfinite(from_) || !std::isfinite(to_))
        return result;
    result.message = t_.ReadingMessage();
    if (!result.message.empty() || t_.whole != ParsedTerm::Whole::Code)
        return result;
    if (from_ <= 0 && 0 <= to_) {
        const PointJet y0 = JetAt(t_, 0);
        if (y0.ok)
            result.points.push_back({PointKind::YIntercept, 0, y0.f});
    }
    if (from_ == to_)
        return result;

    // 0 up to rounding at every place of a fine grid, and defined at each: 0 everywhere.
    bool zero = true;
    for (int i = 0; i <= 4 * kBoxes && zero; ++i) {
        const long double x = i == 4 * kBoxes ? to_ : from_ + (to_ - from_) * i / (4 * kBoxes);
        const BoxJet near = JetNear(t_, x);
        zero = near.smooth ? HasZero(near.f) : (JetAt(t_, x).ok && JetAt(t_, x).f == 0);
    }
    if (zero) {
        result.zeroEverywhere = true;
        result.points.clear();
        return result;
    }

    // A zero at an end of the range has no change of sign inside it.
    for (long double end : {from_, to_}) {
        const BoxJet v = JetNear(t_, end);
        if (v.smooth ? HasZero(v.f) : (JetAt(t_, end).ok && JetAt(t_, end).f == 0))
            Accept(PointKind::Zero, end, 0);
    }

    FindBreaks();
    std::vector<std::vector<Probe>> pieces;
    long double start = from_;
    for (const Break& b : breaks_) {
        // A few units of the last place around the break: the library's function may break
        // a unit away from where its argument reaches the value.
        const long double lo = b.lo - (fabsl(b.lo) * 0x1p-60L + LDBL_MIN);
        const long double hi = b.hi + (fabsl(b.hi) * 0x1p-60L + LDBL_MIN);
        if (lo >= start)
            pieces.push_back(Piece(start, lo));
        start = std::max(start, hi);
    }
    pieces.push_back(Piece(start, to_));

    // Stretches where f is 0 up to rounding: one line each, and no points inside.
    std::sort(nil_.begin(), nil_.end());
    std::vector<std::pair<long double, long double>> stretches;
    for (const auto& box : nil_) {
        if (!stretches.empty() && box.first <= stretches.back().second)
            stretches.back().second = std::max(stretches.back().second, box.second);
        else
            stretches.push_back(box);
    }
    // Its ends, found in whole boxes, as far out as the enclosures still show 0.
    for (auto& [lo, hi] : stretches) {
        for (long double h = (to_ - from_) / kBoxes; h >= finest_; h /= 2) {
            if (hi + h <= to_ && Spend(2) && NilOver(JetOver(t_, {hi, hi + h}), hi, hi + h))
                hi += h;
            if (lo - h >= from_ && Spend(2) && NilOver(JetOver(t_, {lo - h, lo}), lo, lo - h))
                lo -= h;
        }
    }
    for (std::size_t i = 1; i < stretches.size();) {
        if (stretches[i].first <= stretches[i - 1].second) {
            stretches[i - 1].second = std::max(stretches[i - 1].second, stretches[i].second);
            stretches.erase(stretches.begin() + long(i));
        } else {
            ++i;
        }
    }
    auto inStretch = [&](long double x) {
        for (const auto& s : stretches)
            if (x >= s.first - Near(s.first) && x <= s.second + Near(s.second))
                return true;
        return false;
    };
    for (std::vector<Probe>& points : pieces)
        for (Probe& p : points)
            if (inStretch(p.x))
                p.ok = false;

    // Infinitely many points: a crowd of unsettled boxes side by side. Its points are not
    // looked for.
    std::sort(unsettled_.begin(), unsettled_.end());
    const long double spacing = (to_ - from_) / (n_ - 1);
    std::size_t bestCount = 0;
    long double gapFrom = 0, gapTo = 0;
    for (std::size_t i = 0; i < unsettled_.size();) {
        std::size_t j = i + 1;
        long double hi = unsettled_[i].second;
        while (j < unsettled_.size() && unsettled_[j].first <= hi + spacing) {
            hi = std::max(hi, unsettled_[j].second);
            ++j;
        }
        if (j - i > bestCount) {
            bestCount = j - i;
            gapFrom = unsettled_[i].first;
            gapTo = hi;
        }
        i = j;
    }
    // Boxes that enclosures cannot settle near a removable gap (sin(x)/x at 0) are no crowd:
    // a crowd also changes its signs often.
    std::size_t changes = 0;
    if (bestCount >= kCrowd)
        for (const std::vector<Probe>& points : pieces)
            for (int order = 0; order < 3; ++order)
                for (std::size_t i = 1; i < points.size(); ++i)
                    if (points[i].x >= gapFrom && points[i - 1].x <= gapTo && points[i - 1].ok
                        && points[i].ok && points[i - 1].sign[order] * points[i].sign[order] < 0)
                        ++changes;
    const bool crowd = bestCount >= kCrowd && changes >= kCrowd;
    if (crowd) {
        // The changes of sign around it, before they are closed in on: those nearest to the
        // crowd join it until the rest fits the list, so that only what is listed is refined.
        std::vector<long double> distance;
        for (const std::vector<Probe>& points : pieces)
            for (int order = 0; order < 3; ++order)
                for (std::size_t i = 1; i < points.size(); ++i) {
                    const Probe &a = points[i - 1], &b = points[i];
                    if (a.ok && b.ok && a.sign[order] * b.sign[order] < 0) {
                        const long double x = a.x + (b.x - a.x) / 2;
                        if (x < gapFrom || x > gapTo)
                            distance.push_back(x < gapFrom ? gapFrom - x : x - gapTo);
                    }
                }
        const std::size_t room = options_.maxPoints > result.points.size() + 8
                                     ? options_.maxPoints - result.points.size() - 8 : 0;
        if (distance.size() > room) {
            std::sort(distance.begin(), distance.end());
            const long double widen = distance[distance.size() - room - 1];
            gapFrom -= widen;
            gapTo += widen;
        }
    }
    // A list that will be cut: only the places up to the cut are closed in on.
    long double limit = to_;
    if (!crowd) {
        std::vector<long double> places;
        for (const std::vector<Probe>& points : pieces)
            for (int order = 0; order < 3; ++order)
                for (std::size_t i = 1; i < points.size(); ++i)
                    if (points[i - 1].ok && points[i].ok
                        && points[i - 1].sign[order] * points[i].sign[order] < 0)
                        places.push_back(points[i].x);
        const std::size_t keep = options_.maxPoints + 16;
        if (places.size() > keep) {
            std::nth_element(places.begin(), places.begin() + long(keep), places.end());
            limit = places[keep];
            cut_ = true;
        }
    }
    for (std::vector<Probe>& points : pieces) {
        for (Probe& p : points)
            if ((crowd && p.x > gapFrom && p.x < gapTo) || p.x > limit)
                p.ok = false;
        Cascade(std::move(points));
    }
    for (const Break& b : breaks_)
        if (!crowd || b.x < gapFrom || b.x > gapTo)
            JudgeBreak(b);

    std::stable_sort(found_.begin(), found_.end(), [](const SpecialPoint& a, const SpecialPoint& b) {
        if (a.x != b.x)
            return a.x < b.x;
        return int(a.kind) < int(b.kind);
    });
    std::erase_if(found_, [&](const SpecialPoint& p) { return inStretch(p.x); });
    std::vector<SpecialPoint> unique;
    for (const SpecialPoint& p : found_) {
        bool twin = false;
        for (auto it = unique.rbegin(); it != unique.rend() && p.x - it->x <= Near(p.x); ++it)
            if (it->kind == p.kind)
                twin = true;
        if (!twin)
            unique.push_back(p);
    }
    if (crowd) {
        // Leave out the crowd, and widen it until the rest fits the list: the points nearest
        // to it go first.
        auto inside = [&](const SpecialPoint& p) { return p.x >= gapFrom && p.x <= gapTo; };
        std::erase_if(unique, inside);
        const std::size_t room = options_.maxPoints - result.points.size();
        if (unique.size() > room) {
            std::vector<long double> distance;
            for (const SpecialPoint& p : unique)
                distance.push_back(p.x < gapFrom ? gapFrom - p.x : p.x - gapTo);
            std::vector<long double> sorted = distance;
            std::sort(sorted.begin(), sorted.end());
            const long double limit = sorted[unique.size() - room - 1];
            for (std::size_t i = 0; i < unique.size(); ++i)
                if (distance[i] <= limit) {
                    gapFrom = std::min(gapFrom, unique[i].x);
                    gapTo = std::max(gapTo, unique[i].x);
                }
            std::erase_if(unique, inside);
        }
        result.gap = true;
        result.gapFrom = gapFrom;
        result.gapTo = gapTo;
    }
    // Points that differ in x by no more than rounding stand in the order of their kinds.
    for (std::size_t run = 0; run < unique.size();) {
        std::size_t end = run + 1;
        while (end < unique.size() && unique[end].x - unique[end - 1].x <= Near(unique[end].x))
            ++end;
        std::stable_sort(unique.begin() + long(run), unique.begin() + long(end),
                         [](const SpecialPoint& a, const SpecialPoint& b) { return int(a.kind) < int(b.kind); });
        run = end;
    }
    result.points.insert(result.points.end(), unique.begin(), unique.end());
    result.zeroStretches = stretches;
    result.cut = cut_;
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
    const std::shared_ptr<const ParsedTerm> parsed = Parse(term);
    return Analysis(*parsed, from, to, options).Run();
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

std::vector<std::string> PointListLines(const SpecialPointList& list)
{
    std::vector<std::string> lines;
    if (!list.message.empty()) {
        lines.push_back(list.message);
        return lines;
    }
    if (list.zeroEverywhere) {
        lines.push_back("f(x) = 0 im ganzen Bereich");
        return lines;
    }
    for (const SpecialPoint& p : list.points)
        lines.push_back(PointLine(p));
    for (const auto& s : list.zeroStretches)
        lines.push_back("f(x) = 0 zwischen x = " + FormatPattern(s.first, "0.######") + " und x = "
                        + FormatPattern(s.second, "0.######"));
    if (list.gap)
        lines.push_back("Zwischen x = " + FormatPattern(list.gapFrom, "0.######") + " und x = "
                        + FormatPattern(list.gapTo, "0.######")
                        + " liegen unendlich viele Punkte; sie sind nicht aufgef\xFChrt.");
    return lines;
}

std::string CoordinateTerm(long double v)
{
    if (v == 0 || !std::isfinite(v))
        return "0";
    char buffer[64];
    std::string text;
    const long double size = fabsl(v);
    if (size >= 1e-6L && size < 1e15L) {
        // Fixed: 17 significant digits, trailing zeros dropped.
        const int before = int(floorl(log10l(size))) + 1;
        const int decimals = std::clamp(17 - before, 0, 21);
        std::snprintf(buffer, sizeof buffer, "%.*Lf", decimals, v);
        text = buffer;
        if (text.find('.') != std::string::npos) {
            while (text.back() == '0')
                text.pop_back();
            if (text.back() == '.')
                text.pop_back();
        }
    } else {
        std::snprintf(buffer, sizeof buffer, "%.16Le", v);
        text = buffer;
        const std::size_t e = text.find('e');
        std::string mantissa = text.substr(0, e);
        const int exponent = std::atoi(text.c_str() + e + 1);
        while (mantissa.back() == '0')
            mantissa.pop_back();
        if (mantissa.back() == '.')
            mantissa.pop_back();
        text = mantissa + "*10^(" + std::to_string(exponent) + ")";
    }
    for (char& c : text)
        if (c == '.')
            c = DecimalMark();
    return text;
}

std::string MarkLine(const SpecialPoint& point)
{
    return "Kreis " + CoordinateTerm(point.x) + "  " + CoordinateTerm(point.y) + " 1/20";
}
