#include "rendering/PointText.h"

#include "evaluation/NumberText.h"

#include <algorithm>
#include <cmath>

namespace {

// "0", "0.#" ... "0.######": enough decimals to tell neighbouring pixels apart.
std::string PatternFor(long double unitsPerPixel)
{
    int decimals = 6;
    const long double p = std::fabs(unitsPerPixel);
    if (std::isfinite(p) && p > 0)
        decimals = int(std::clamp<long double>(std::ceil(-std::log10(p) - 1e-9L), 0, 6));
    return decimals == 0 ? std::string("0") : "0." + std::string(std::size_t(decimals), '#');
}

} // namespace

std::string PointText(double px, double py, int width, int height, const PictureScale& s)
{
    if (width <= 0 || height <= 0)
        return {};
    const long double t = (px - width / 2.0L) * 16 / width;
    const long double v = (height / 2.0L - py) * 12 / height;
    const long double x = (t - s.sx) * s.ux;
    const long double y = (v - s.sy) * s.uy;
    return "P(" + FormatPattern(x, PatternFor(16 * s.ux / width)) + " | " +
           FormatPattern(y, PatternFor(12 * s.uy / height)) + ")";
}
