/*
 * Fills the area between two terms by sampling both across the visible stretch of a part and
 * closing the samples into one polygon. AreaShadingOverlay moves the shade into a callback; when
 * that runs, PaintAreaShade reads the scale from the frame and turns x and y into pixels, while
 * ValueNear bridges points where a term has no value. The shade itself stays in term coordinates
 * until then.
 */
#include "analysis/AreaShading.h"

#include "evaluation/ParsedTerm.h"
#include "evaluation/mathVell.h"
#include "rendering/PictureScale.h"

#include <algorithm>
#include <cmath>

namespace {
// A part's edge is sampled every other pixel column; values beyond the picture's height are
// held just outside it, so that the polygon stays small and its clipped edge unseen.
constexpr int kPixelsPerSample = 2;
constexpr long double kHeldAt = 6.5L;

// The value at x; where the term is not defined there (1/wur(x) at 0, a bound of the part),
// the value a hair towards `inside`, else 0.
long double ValueNear(const term::ParsedTerm& t, long double x, long double inside)
{
    // For a part from 0 to 4 and x = 0 the second try is at 2e-9, close enough to stand for the
    // edge.
    for (const long double at : {x, x + (inside - x) * 1e-9L}) {
        std::string message;
        const long double v = t.Value(at, message);
        if (message.empty() && std::isfinite(v))
            return v;
    }
    return 0;
}
} // namespace

TColor ShadeColor(Surface surface, bool positive)
{
    if (surface == Surface::Screen)
        return positive ? RGB(28, 62, 92) : RGB(92, 40, 28);
    return positive ? RGB(204, 228, 255) : RGB(255, 214, 204);
}

void PaintAreaShade(TCanvas& canvas, const OverlayFrame& frame, const AreaShade& shade)
{
    if (shade.parts.empty() || frame.texts.term != shade.curve)
        return;
    KeepLastError keep;
    const PictureScale scale = ReadScale(frame.texts);
    const XRange range = scale.PictureXRange();
    const term::ParsedTerm& f = term::Cached(shade.f);
    const term::ParsedTerm& g = term::Cached(IsBlank(shade.g) ? std::string("0") : shade.g);
    const int width = frame.area.width, height = frame.area.height;
    if (width <= 0 || height <= 0)
        return;
    auto row = [&](long double y) {
        // clamp lets a NaN through, as both its comparisons are false; it becomes 0 before the
        // cast to int, which would be undefined.
        const long double v = std::clamp(scale.PositionOfY(y), -kHeldAt, kHeldAt);
        return int(MapY(height, std::isfinite(v) ? v : 0));
    };
    canvas.SetPenStyle(TPenStyle::psClear);
    for (const AreaPart& part : shade.parts) {
        // The bounds may come in either order; a part outside the picture ends with to <= from and
        // is skipped.
        const long double from = std::max(std::min(part.from, part.to), range.from);
        const long double to = std::min(std::max(part.from, part.to), range.to);
        if (!(to > from))
            continue;
        const long double columns = (to - from) / scale.XUnitsPerPixel(width);
        // 301 columns give 150 steps; at least one step keeps both edges of a sliver.
        const int n = int(std::clamp(columns / kPixelsPerSample, 1.0L, 4000.0L));
        std::vector<TPoint> top, bottom;
        for (int i = 0; i <= n; ++i) {
            const long double x = i == n ? to : from + (to - from) * i / n;
            const int column = int(MapX(width, scale.PositionOfX(x))) + frame.area.left;
            const long double inside = from + (to - from) / 2;
            top.push_back({column, row(ValueNear(f, x, inside))});
            bottom.push_back({column, row(ValueNear(g, x, inside))});
        }
        // The lower edge goes in backwards, so the outline runs out along f and returns along g
        // without crossing itself.
        top.insert(top.end(), bottom.rbegin(), bottom.rend());
        canvas.SetBrushColor(ShadeColor(frame.surface, part.value >= 0));
        canvas.Polygon(top);
    }
}

PictureOverlay AreaShadingOverlay(AreaShade shade)
{
    return {false, [shade = std::move(shade)](TCanvas& canvas, const OverlayFrame& frame) {
                PaintAreaShade(canvas, frame, shade);
            }};
}
