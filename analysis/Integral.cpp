#include "analysis/Integral.h"

#include "analysis/Intersections.h"
#include "evaluation/Exact.h"
#include "evaluation/NumberText.h"
#include "evaluation/ParsedTerm.h"
#include "evaluation/mathVell.h"

#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/quadrature/tanh_sinh.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <queue>

namespace {

using namespace term;

// Enclosures settle the range box by box; a box that is not smooth is halved down to this
// width (relative to its place or to the range) and then is a place to look at.
constexpr long double kTiny = 1e-13L;
constexpr long kBoxBudget = 200000;
constexpr std::size_t kMaxPlaces = 4000;
// Relative accuracy asked of the rules: beyond the 12 digits shown, within what rounding in
// extended precision lets the error estimates reach.
constexpr long double kTolerance = 1e-16L;
// Growth towards a place faster than 1/|x - c|^0.8 is taken for a pole.
constexpr long double kPoleOrder = 0.8L;
// Halvings of the boxes that prove a piece's enclosure.
constexpr long kEncloseBudget = 30000;

std::string Place(long double x) { return FormatPattern(x, "0.######"); }

struct Spot {
    long double lo, hi;
    bool wide = false;   // a piece where the evaluator divides by (nearly) 0
};

struct Split {
    long double x;
    bool singular;         // next to a place where the term is not smooth
    bool gapAfter = false;  // the piece to the next split lies inside such a place
};

class Integration {
public:
    Integration(const ParsedTerm& t, long double a, long double b) : t_(t), a_(a), b_(b) {}

    bool Run(IntegralResult& r, const std::string& areaTerm);

private:
    long double Tiny(long double lo, long double hi) const
    {
        return kTiny * std::max({fabsl(lo), fabsl(hi), b_ - a_});
    }
    // The exact jet knows whether the evaluator would leave a message, without spelling it.
    bool Defined(long double x) const
    {
        const PointJet j = JetAt(t_, x);
        return j.ok && std::isfinite(j.f);
    }
    long double Value(long double x) const
    {
        const PointJet j = JetAt(t_, x);
        return j.ok && std::isfinite(j.f) ? j.f : 0;
    }
    bool Smooth(long double lo, long double hi) const
    {
        const BoxJet j = JetOver(t_, {lo, hi});
        return j.smooth && std::isfinite(j.f.lo) && std::isfinite(j.f.hi);
    }
    bool Scan();
    // Whether the values grow towards the pole candidate c like 1/|x - c|^0.8 or faster, from
    // one side (dir -1 or 1); false where the side leaves the domain (then `undefinedAt_`).
    bool Side(const Spot& s, int dir, long double room, long double c, bool& pole);
    long double EdgeOfDomain(long double bad) const;
    // Enclosures show that the term keeps one sign on lo ... hi, apart from the places where
    // it breaks: then a neighbourhood that the special points leave out holds no zero.
    bool OneSign(long double lo, long double hi) const;
    // The place narrowed to the first and the last point where the term is not smooth.
    Spot Narrow(Spot s) const;
    bool Piece(long double lo, long double hi, bool singular, long double& value, long double& error,
               long double& L1);
    // A proven enclosure of the integral over lo ... hi, at most `width` wide if the boxes
    // allow; false where no enclosure can be had (a singularity the boxes cannot pass).
    bool Enclose(long double lo, long double hi, long double width, Interval& out) const;

    const ParsedTerm& t_;
    long double a_, b_;
    std::vector<Spot> spots_;
    bool undefined_ = false;
    long double undefinedAt_ = 0;
};

bool Integration::Scan()
{
    long boxes = 0;
    std::vector<Spot> stack{{a_, b_}};
    auto add = [this](Spot box) {
        if (!spots_.empty() && box.lo <= spots_.back().hi + 2 * Tiny(box.lo, box.lo)) {
            spots_.back().hi = std::max(spots_.back().hi, box.hi);
            spots_.back().wide = spots_.back().wide || box.wide;
        } else {
            spots_.push_back(box);
        }
    };
    while (!stack.empty()) {
        const Spot box = stack.back();
        stack.pop_back();
        if (Smooth(box.lo, box.hi))
            continue;
        if (box.hi - box.lo <= Tiny(box.lo, box.hi)) {
            add(box);
            if (spots_.size() > kMaxPlaces)
                return false;
            continue;
        }
        const long double mid = box.lo + (box.hi - box.lo) / 2;
        if (!Defined(box.lo) && !Defined(mid) && !Defined(box.hi)) {
            // A piece where the evaluator divides by nearly 0 may be a pole; else the range
            // leaves the domain.
            std::string message;
            t_.Value(mid, message);
            if (message == "Div. durch Null") {
                add({box.lo, box.hi, true});
            } else {
                if (!undefined_ || box.lo < undefinedAt_)
                    undefinedAt_ = box.lo;
                undefined_ = true;
            }
            continue;
        }
        if (++boxes > kBoxBudget)
            return false;
        // Right half first, so that the left half is settled first.
        stack.push_back({mid, box.hi});
        stack.push_back({box.lo, mid});
    }
    return true;
}

bool Integration::Side(const Spot& s, int dir, long double room, long double c, bool& pole)
{
    const long double edge = dir < 0 ? s.lo : s.hi;
    const long double d = std::min(1e-3L * (b_ - a_), room / 2);
    long double x[3], v[3];
    for (int i = 0; i < 3; ++i) {
        x[i] = edge + dir * d * powl(1e-3L, i);
        if (!Defined(x[i])) {
            if (!undefined_ || x[i] < undefinedAt_)
                undefinedAt_ = x[i];
            undefined_ = true;
            return false;
        }
        v[i] = fabsl(Value(x[i]));
    }
    const long double near = fabsl(x[2] - c), far = fabsl(x[1] - c);
    if (v[2] > v[1] && v[1] > 0 && far > near && near > 0
        && log10l(v[2] / v[1]) / log10l(far / near) > kPoleOrder)
        pole = true;
    return true;
}

bool Integration::OneSign(long double from, long double to) const
{
    int sign = 0;
    long boxes = 0;
    std::vector<Spot> stack{{std::max(from, a_), std::min(to, b_)}};
    while (!stack.empty()) {
        const Spot box = stack.back();
        stack.pop_back();
        if (!(box.hi > box.lo))
            continue;
        const BoxJet j = JetOver(t_, {box.lo, box.hi});
        if (j.smooth && (j.f.lo > 0 || j.f.hi < 0)) {
            const int s = j.f.lo > 0 ? 1 : -1;
            if (sign != 0 && s != sign)
                return false;
            sign = s;
            continue;
        }
        if (box.hi - box.lo <= Tiny(box.lo, box.hi)) {
            if (j.smooth)
                return false;   // a zero, or too close to one to tell
            continue;
        }
        if (++boxes > 20000)
            return false;
        const long double mid = box.lo + (box.hi - box.lo) / 2;
        stack.push_back({mid, box.hi});
        stack.push_back({box.lo, mid});
    }
    return true;
}

long double Integration::EdgeOfDomain(long double bad) const
{
    if (!Defined(a_) || bad <= a_)
        return a_;
    long double good = a_;
    for (int i = 0; i < 80 && bad - good > Tiny(good, bad); ++i) {
        const long double mid = good + (bad - good) / 2;
        (Defined(mid) ? good : bad) = mid;
    }
    return bad;
}

Spot Integration::Narrow(Spot s) const
{
    Spot out = s;
    // From the left: keep the left half while it holds a break.
    long double lo = s.lo, hi = s.hi;
    for (int i = 0; i < 80; ++i) {
        const long double mid = lo + (hi - lo) / 2;
        if (mid <= lo || mid >= hi)
            break;
        (Smooth(lo, mid) ? lo : hi) = mid;
    }
    out.lo = lo;
    lo = s.lo;
    hi = s.hi;
    for (int i = 0; i < 80; ++i) {
        const long double mid = lo + (hi - lo) / 2;
        if (mid <= lo || mid >= hi)
            break;
        (Smooth(mid, hi) ? hi : lo) = mid;
    }
    out.hi = std::max(hi, out.lo);
    return out;
}

// The integral over one box a ... b, from the enclosures of f and f' at its ends and of f''
// over it: the trapezoid rule corrected by the ends' slopes, whose remainder is the integral of
// K(t)·(f''(t) - c) with K(t) = h²/12 - t(h - t)/2 (K integrates to 0, so any c will do), at
// most ∫|K| = 0.032075·h³ times half the width of f'' over the box. Else the box times the
// range of f, which is also taken where it is narrower. Rounding is covered by widening by a few
// units of the last place of the largest part of the sum, since the parts may cancel.
Interval BoxIntegral(const BoxJet& box, const BoxJet& left, const BoxJet& right, long double a, long double b)
{
    constexpr long double kInf = HUGE_VALL;
    const long double h = b - a;
    auto widen = [](Interval v, long double magnitude) {
        const long double slack = magnitude * 16 * LDBL_EPSILON + LDBL_MIN;
        return Interval{v.lo - slack, v.hi + slack};
    };
    if (!box.smooth || !std::isfinite(box.f.lo) || !std::isfinite(box.f.hi))
        return {-kInf, kInf};
    Interval out = widen({h * box.f.lo, h * box.f.hi}, h * (fabsl(box.f.lo) + fabsl(box.f.hi)));
    if (left.smooth && right.smooth && std::isfinite(box.d2.lo) && std::isfinite(box.d2.hi)) {
        const long double half = h / 2, k = h * h / 12;
        const long double radius = 0.016038L * h * h * h * (box.d2.hi - box.d2.lo);
        const long double sumLo = half * (left.f.lo + right.f.lo), sumHi = half * (left.f.hi + right.f.hi);
        const long double slopeLo = k * (right.d1.lo - left.d1.hi), slopeHi = k * (right.d1.hi - left.d1.lo);
        const long double magnitude =
            fabsl(sumLo) + fabsl(sumHi) + fabsl(slopeLo) + fabsl(slopeHi) + radius;
        const Interval corrected = widen({sumLo - slopeHi - radius, sumHi - slopeLo + radius}, magnitude);
        out.lo = std::max(out.lo, corrected.lo);
        out.hi = std::min(out.hi, corrected.hi);
    }
    return out;
}

// The same from the Taylor coefficients of a term of powers and quotients: the corrected
// trapezoid rule errs by exactly h^5/720·f(t) for some t in the box, and f/24 is the
// fourth coefficient. Where the ends' enclosures are missing, the box times the range of f.
Interval TaylorBoxIntegral(const BoxTaylor& box, const BoxJet& left, const BoxJet& right,
                           long double a, long double b)
{
    const long double h = b - a;
    const long double slack = 32 * LDBL_EPSILON;
    auto widen = [slack](Interval v, long double magnitude) {
        return Interval{v.lo - (magnitude * slack + LDBL_MIN), v.hi + (magnitude * slack + LDBL_MIN)};
    };
    Interval out = widen({h * box.c[0].lo, h * box.c[0].hi}, h * (fabsl(box.c[0].lo) + fabsl(box.c[0].hi)));
    if (!left.smooth || !right.smooth)
        return out;
    const long double half = h / 2, k = h * h / 12;
    const long double sumLo = half * (left.f.lo + right.f.lo), sumHi = half * (left.f.hi + right.f.hi);
    const long double slopeLo = k * (right.d1.lo - left.d1.hi), slopeHi = k * (right.d1.hi - left.d1.lo);
    const long double q = h * h * h * h * h / 30;
    const long double restLo = q * box.c[4].lo, restHi = q * box.c[4].hi;
    const long double magnitude = fabsl(sumLo) + fabsl(sumHi) + fabsl(slopeLo) + fabsl(slopeHi)
                                  + fabsl(restLo) + fabsl(restHi);
    const Interval trapezoid = widen({sumLo - slopeHi, sumHi - slopeLo}, magnitude);
    // Its remainder from the spread of f'' (see BoxIntegral), which may be the narrower.
    const long double radius = 0.032076L * h * h * h * (box.c[2].hi - box.c[2].lo) * (1 + slack);
    const Interval fourth{trapezoid.lo + restLo, trapezoid.hi + restHi};
    const Interval second{trapezoid.lo - radius, trapezoid.hi + radius};
    const Interval rounded = widen({std::max(fourth.lo, second.lo), std::min(fourth.hi, second.hi)}, magnitude);
    out.lo = std::max(out.lo, rounded.lo);
    out.hi = std::min(out.hi, rounded.hi);
    return out;
}

bool Integration::Enclose(long double lo, long double hi, long double width, Interval& out) const
{
    // The jets at the boxes' ends, each shared by two neighbours.
    std::vector<BoxJet> ends{JetNear(t_, lo), JetNear(t_, hi)};
    struct Box {
        long double a, b;
        std::size_t left, right;   // in `ends`
        Interval value;
    };
    // Terms of powers and quotients have Taylor coefficients to the fourth.
    const bool taylor = TaylorOver(t_, {lo, hi}).known;
    auto make = [&](long double a, long double b, std::size_t left, std::size_t right) {
        if (taylor) {
            const BoxTaylor box = TaylorOver(t_, {a, b});
            if (box.smooth)
                return Box{a, b, left, right, TaylorBoxIntegral(box, ends[left], ends[right], a, b)};
        }
        return Box{a, b, left, right, BoxIntegral(JetOver(t_, {a, b}), ends[left], ends[right], a, b)};
    };
    // The widest box is halved until the sum is narrow enough; the queue holds the widths and
    // where the boxes are kept.
    std::vector<Box> boxes{make(lo, hi, 0, 1)};
    boxes.reserve(1024);
    ends.reserve(1024);
    std::priority_queue<std::pair<long double, std::size_t>> widest;
    widest.push({boxes[0].value.Width(), 0});
    long double total = boxes[0].value.Width();
    long splits = 0;
    while (!(total <= width) && splits < kEncloseBudget) {
        const std::size_t i = widest.top().second;
        const Box box = boxes[i];
        const long double mid = box.a + (box.b - box.a) / 2;
        if (!(mid > box.a && mid < box.b))
            break;
        widest.pop();
        ends.push_back(JetNear(t_, mid));
        boxes[i] = make(box.a, mid, box.left, ends.size() - 1);
        boxes.push_back(make(mid, box.b, ends.size() - 1, box.right));
        total += boxes[i].value.Width() + boxes.back().value.Width() - box.value.Width();
        if (!std::isfinite(total))
            total = HUGE_VALL;
        widest.push({boxes[i].value.Width(), i});
        widest.push({boxes.back().value.Width(), boxes.size() - 1});
        ++splits;
    }
    // The sum, with what rounding may add to it.
    long double sumLo = 0, sumHi = 0, magnitude = 0;
    const std::size_t n = boxes.size();
    for (const Box& box : boxes) {
        const Interval v = box.value;
        if (!std::isfinite(v.lo) || !std::isfinite(v.hi))
            return false;
        sumLo += v.lo;
        sumHi += v.hi;
        magnitude += fabsl(v.lo) + fabsl(v.hi);
    }
    const long double slack = (long double)(n + 2) * LDBL_EPSILON * magnitude + LDBL_MIN;
    out = {sumLo - slack, sumHi + slack};
    return true;
}

bool Integration::Piece(long double lo, long double hi, bool singular, long double& value,
                        long double& error, long double& L1)
{
    L1 = 0;
    error = 0;
    auto f = [this](long double x) { return Value(x); };
    try {
        if (singular) {
            // Double exponential: its nodes crowd towards both ends, where a singularity of
            // the integrand or of its derivatives does not spoil it.
            static thread_local boost::math::quadrature::tanh_sinh<long double> rule(15);
            value = rule.integrate(f, lo, hi, kTolerance, &error, &L1);
        } else {
            value = boost::math::quadrature::gauss_kronrod<long double, 15>::integrate(
                f, lo, hi, 15, kTolerance, &error, &L1);
        }
    } catch (const std::exception&) {
        return false;
    }
    return std::isfinite(value) && std::isfinite(error);
}

bool Integration::Run(IntegralResult& r, const std::string& areaTerm)
{
    const bool scanned = Scan();
    // Poles and pieces outside the domain; the leftmost is named.
    bool pole = false;
    long double poleAt = 0;
    if (scanned) {
        for (std::size_t i = 0; i < spots_.size(); ++i) {
            const Spot& s = spots_[i];
            const long double left = i == 0 ? a_ : spots_[i - 1].hi;
            const long double right = i + 1 == spots_.size() ? b_ : spots_[i + 1].lo;
            long double c = s.lo + (s.hi - s.lo) / 2;
            if (s.wide && s.lo <= a_)
                c = a_;
            else if (s.wide && s.hi >= b_)
                c = b_;
            bool here = false;
            if (s.lo > a_)
                Side(s, -1, s.lo - left, c, here);
            if (s.hi < b_)
                Side(s, 1, right - s.hi, c, here);
            if (here && !pole) {
                pole = true;
                poleAt = c;
            }
            if (!here && s.wide && (!undefined_ || s.lo < undefinedAt_)) {
                undefined_ = true;
                undefinedAt_ = std::max(s.lo, a_);
            }
        }
    }
    if (undefined_) {
        const long double edge = EdgeOfDomain(undefinedAt_);
        if (!pole || edge <= poleAt) {
            r.message = "Der Term ist bei x = " + Place(edge) + " nicht definiert.";
            return false;
        }
    }
    if (pole) {
        r.message = "Das Integral existiert nicht (Polstelle bei x = " + Place(poleAt) + ").";
        return false;
    }
    if (!scanned) {
        r.message = "Das Integral l\xE4sst sich hier nicht berechnen.";
        return false;
    }

    // The pieces: between the bounds, the places where the term breaks (each narrowed to what
    // the enclosures can tell apart) and the zeros where the area changes its sign.
    long double error = 0;
    // Only where nothing breaks can the boxes cover the whole range.
    r.proven = spots_.empty();
    std::vector<Split> splits{{a_, false}};
    long double end = b_;
    bool endSingular = false;
    for (const Spot& wide : spots_) {
        const Spot s = Narrow(wide);
        // What lies between the two ends: at most the width times the larger value, five
        // times over for a singularity weaker than the poles above.
        error += 5 * (s.hi - s.lo) * std::max(fabsl(Value(s.lo)), fabsl(Value(s.hi)));
        if (s.lo <= a_ + Tiny(a_, a_)) {
            splits.front() = {std::min(s.hi, b_), true};
        } else if (s.hi >= b_ - Tiny(b_, b_)) {
            endSingular = true;
            end = std::max(s.lo, splits.back().x);
        } else {
            splits.push_back({s.lo, true, true});
            splits.push_back({s.hi, true});
        }
    }
    splits.push_back({end, endSingular});

    SpecialPointOptions options;
    const SpecialPointList zeros = FindSpecialPointList(areaTerm, a_, b_, options);
    if (zeros.cut || (zeros.gap && !OneSign(zeros.gapFrom, zeros.gapTo))) {
        r.message = "Zu viele Nullstellen: die Fl\xE4" "che l\xE4sst sich nicht in Teile zerlegen.";
        return false;
    }
    if (zeros.zeroEverywhere) {
        // The integral and every part are 0 up to rounding; proven where one box holds 0.
        if (r.proven) {
            const Interval whole = BoxIntegral(JetOver(t_, {a_, b_}), JetNear(t_, a_), JetNear(t_, b_), a_, b_);
            r.proven = whole.Contains(0);
            r.integralLo = std::min(whole.lo, 0.0L);
            r.integralHi = std::max(whole.hi, 0.0L);
            r.areaHi = std::max(-r.integralLo, r.integralHi);
        }
        return true;
    }
    for (const SpecialPoint& p : zeros.points) {
        // Zeros bound the parts; the other points only help the rule see narrow peaks.
        if (p.kind == PointKind::YIntercept)
            continue;
        const long double tiny = Tiny(p.x, p.x) * 4;
        const bool taken = std::any_of(splits.begin(), splits.end(), [&](const Split& s) {
            return fabsl(s.x - p.x) <= tiny;
        });
        if (!taken && p.x > splits.front().x && p.x < end)
            splits.push_back({p.x, false});
    }
    std::stable_sort(splits.begin(), splits.end(),
                     [](const Split& l, const Split& r) { return l.x < r.x; });

    const long double pieces = (long double)(splits.size() - 1);
    for (std::size_t i = 0; i + 1 < splits.size(); ++i) {
        long double value = 0, e = 0;
        const long double lo = splits[i].x, hi = splits[i + 1].x;
        if (!(hi > lo) || splits[i].gapAfter)
            continue;
        long double L1 = 0;
        if (!Piece(lo, hi, splits[i].singular || splits[i + 1].singular, value, e, L1)) {
            r.message = "Das Integral l\xE4sst sich hier nicht berechnen.";
            return false;
        }
        error += e;
        // The proof: boxes of f over the piece. A piece of a place the boxes cannot pass (the
        // inside of a jump, a gap, the edge of the domain) leaves every digit an estimate.
        Interval sure{value, value};
        if (r.proven) {
            // A quarter of a unit of the piece's 12th digit, shared among the pieces: the
            // sum stays below a quarter unit of every part's and of the area's 12th digit.
            const long double unit = L1 > 0 ? powl(10, floorl(log10l(L1)) - 11) : 0;
            const long double width = std::max(unit / (4 * pieces), LDBL_MIN);
            r.proven = Enclose(lo, hi, width, sure);
            // The rule's value stands where the proof agrees with it.
            if (r.proven && !sure.Contains(value))
                value = sure.lo + sure.Width() / 2;
        }
        r.integral += value;
        r.integralLo += sure.lo;
        r.integralHi += sure.hi;
        // Pieces of the same sign are one part of the area.
        if (!r.parts.empty() && (r.parts.back().value == 0 || value == 0
                                 || (r.parts.back().value > 0) == (value > 0))) {
            r.parts.back().to = hi;
            r.parts.back().value += value;
            r.parts.back().lo += sure.lo;
            r.parts.back().hi += sure.hi;
        } else {
            r.parts.push_back({lo, hi, value, sure.lo, sure.hi});
        }
    }
    r.parts.erase(std::remove_if(r.parts.begin(), r.parts.end(),
                                 [](const AreaPart& p) { return p.value == 0; }),
                  r.parts.end());
    if (!r.parts.empty()) {
        r.parts.front().from = a_;
        r.parts.back().to = b_;
    }
    for (AreaPart& p : r.parts) {
        r.area += fabsl(p.value);
        // The sums of the pieces' ends, widened by what their rounding may have cost.
        const long double slack = 4 * LDBL_EPSILON * (fabsl(p.lo) + fabsl(p.hi));
        p.lo -= slack;
        p.hi += slack;
        const Interval size = p.value >= 0 ? Interval{std::max(p.lo, 0.0L), p.hi}
                                           : Interval{std::max(-p.hi, 0.0L), -p.lo};
        r.areaLo += size.lo;
        r.areaHi += size.hi;
    }
    const long double slack = 4 * LDBL_EPSILON * (fabsl(r.integralLo) + fabsl(r.integralHi) + r.areaHi)
                              * (long double)(splits.size() + 1);
    r.integralLo -= slack;
    r.integralHi += slack;
    r.areaLo = std::max(0.0L, r.areaLo - slack);
    r.areaHi += slack;
    r.error = error;
    return true;
}

// Digits of v that an error of `error` leaves certain: the error below half a unit of the
// last digit.
int DigitsFor(long double v, long double error)
{
    if (fabsl(v) <= 2 * error || error == 0)
        return 12;
    const long double e = floorl(log10l(fabsl(v)));
    return int(std::min(12.0L, floorl(e + 1 - log10l(2 * error))));
}

std::string Number(long double v, long double error)
{
    if (fabsl(v) <= 2 * error)
        return "0";
    return IntegralNumber(v, std::max(1, DigitsFor(v, error)));
}

// Each value with the digits its enclosure proves, or the estimate's.
std::string Number(const IntegralResult& r, long double v, long double lo, long double hi)
{
    if (!r.proven)
        return Number(v, r.error);
    const int digits = ProvenDigits(v, lo, hi);
    return digits == 0 ? std::string("0") : IntegralNumber(v, digits);
}

} // namespace

IntegralResult ComputeIntegral(const std::string& f, long double from, long double to,
                               const std::string& g)
{
    KeepLastError keep;
    IntegralResult r;
    r.from = from;
    r.to = to;
    for (const std::string* t : {&f, &g}) {
        if (IsBlank(*t))
            continue;
        const std::string message = Cached(*t).ReadingMessage();
        if (!message.empty()) {
            r.message = message;
            return r;
        }
    }
    if (!std::isfinite(from) || !std::isfinite(to)) {
        r.message = "Die Grenzen m\xFCssen Zahlen sein.";
        return r;
    }
    const std::string areaTerm = IsBlank(g) ? (IsBlank(f) ? std::string("0") : f)
                                            : DifferenceTerm(f, g);
    if (from == to) {
        r.ok = r.proven = true;
        return r;
    }
    const long double a = std::min(from, to), b = std::max(from, to);
    Integration integration(Cached(areaTerm), a, b);
    if (!integration.Run(r, areaTerm)) {
        r.parts.clear();
        r.integral = r.area = 0;
        return r;
    }
    if (from > to) {
        r.integral = -r.integral;
        std::swap(r.integralLo, r.integralHi);
        r.integralLo = -r.integralLo;
        r.integralHi = -r.integralHi;
    }
    // A proven 0 limits no digits.
    auto proven = [](long double v, long double lo, long double hi) {
        const int k = ProvenDigits(v, lo, hi);
        return k == 0 ? 12 : k;
    };
    r.digits = r.proven ? std::min(proven(r.integral, r.integralLo, r.integralHi),
                                   proven(r.area, r.areaLo, r.areaHi))
                        : std::min(DigitsFor(r.integral, r.error), DigitsFor(r.area, r.error));
    // An answer worth reading has at least six certain digits of the area.
    if (r.area != 0 && DigitsFor(r.area, r.error) < 6) {
        r.message = "Das Integral l\xE4sst sich nicht genau genug berechnen.";
        r.parts.clear();
        r.integral = r.area = 0;
        return r;
    }
    r.ok = true;
    return r;
}

IntegralBounds DefaultIntegralBounds(const std::string& f, long double from, long double to,
                                     const std::string& g)
{
    KeepLastError keep;
    if (from > to)
        std::swap(from, to);
    const std::string areaTerm = IsBlank(g) ? f : DifferenceTerm(f, g);
    const SpecialPointList list = FindSpecialPointList(areaTerm, from, to);
    std::vector<long double> zeros;
    for (const SpecialPoint& p : list.points)
        if (p.kind == PointKind::Zero)
            zeros.push_back(p.x);
    if (!list.message.empty() || list.zeroEverywhere || zeros.size() < 2)
        return {from, to};
    const long double centre = from + (to - from) / 2;
    // Of two as near, the left one.
    std::stable_sort(zeros.begin(), zeros.end(), [centre](long double l, long double r) {
        return fabsl(l - centre) < fabsl(r - centre);
    });
    return {std::min(zeros[0], zeros[1]), std::max(zeros[0], zeros[1])};
}

int ProvenDigits(long double v, long double lo, long double hi)
{
    if (!(lo <= v && v <= hi) || !std::isfinite(lo) || !std::isfinite(hi))
        return 1;   // not an enclosure of v: nothing is proven
    if (lo <= 0 && hi >= 0 && fabsl(v) <= hi - lo)
        return 0;
    for (int k = 12; k > 1; --k) {
        // The rounding that IntegralNumber writes, and one unit of its last digit; what the
        // computation of both may be off is far below the unit.
        const long double unit = powl(10, floorl(log10l(fabsl(v))) - k + 1);
        const long double shown = roundl(v / unit) * unit;
        const long double margin = unit * 1e-3L;
        if (lo >= shown - unit + margin && hi <= shown + unit - margin)
            return k;
    }
    return 1;
}

std::string IntegralNumber(long double value, int digits)
{
    if (value == 0 || !std::isfinite(value))
        return "0";
    digits = std::clamp(digits, 1, 18);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Le", digits - 1, value);
    const std::string text = buffer;
    const std::size_t e = text.find('e');
    int exponent = std::atoi(text.c_str() + e + 1);
    std::string mantissa;
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] >= '0' && text[i] <= '9')
            mantissa += text[i];
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();
    const std::string sign = value < 0 ? "-" : "";
    const std::string mark(1, DecimalMark());
    if (exponent < -4 || exponent >= 15) {
        std::string out = sign + mantissa.substr(0, 1);
        if (mantissa.size() > 1)
            out += mark + mantissa.substr(1);
        return out + "E" + std::to_string(exponent);
    }
    if (exponent < 0)
        return sign + "0" + mark + std::string(std::size_t(-exponent - 1), '0') + mantissa;
    if (mantissa.size() <= std::size_t(exponent) + 1)
        return sign + mantissa + std::string(std::size_t(exponent) + 1 - mantissa.size(), '0');
    return sign + mantissa.substr(0, std::size_t(exponent) + 1) + mark
           + mantissa.substr(std::size_t(exponent) + 1);
}

std::vector<std::string> IntegralLines(const IntegralResult& r)
{
    if (!r.ok)
        return {r.message};
    std::vector<std::string> lines;
    lines.push_back("Integral von " + Place(r.from) + " bis " + Place(r.to) + ": "
                    + Number(r, r.integral, r.integralLo, r.integralHi));
    for (std::size_t i = 0; i < r.parts.size(); ++i) {
        const AreaPart& p = r.parts[i];
        const long double size = fabsl(p.value);
        const long double lo = p.value >= 0 ? p.lo : -p.hi, hi = p.value >= 0 ? p.hi : -p.lo;
        lines.push_back("A" + std::to_string(i + 1) + " = " + Number(r, size, lo, hi) + " FE von "
                        + Place(p.from) + " bis " + Place(p.to));
    }
    lines.push_back("A = " + Number(r, r.area, r.areaLo, r.areaHi) + " FE");
    if (!r.proven)
        lines.push_back("Die letzte Stelle ist gesch\xE4tzt.");
    return lines;
}
