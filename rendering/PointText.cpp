/*
 * Turns a mouse pixel into text: the pixel becomes a position in centimetres, the scale makes x
 * and y of it, and the units one pixel covers set the number of decimals.
 */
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
    // At 800 pixels and one unit per centimetre a pixel covers 0.02 units; -log10 gives about 1.7,
    // hence two decimals. The 1e-9 keeps 0.01 from being rounded up to three.
    if (std::isfinite(p) && p > 0)
        decimals = int(std::clamp<long double>(std::ceil(-std::log10(p) - 1e-9L), 0, 6));
    return decimals == 0 ? std::string("0") : "0." + std::string(std::size_t(decimals), '#');
}

} // namespace

std::string PointText(double px, double py, int width, int height, const PictureScale& s)
{
    if (width <= 0 || height <= 0)
        return {};
    const long double x = s.XAt(PositionAtPixelX(px, width));
    const long double y = s.YAt(PositionAtPixelY(py, height));
    return "P(" + FormatPattern(x, PatternFor(s.XUnitsPerPixel(width))) + " | " +
           FormatPattern(y, PatternFor(s.YUnitsPerPixel(height))) + ")";
}

std::string XText(double px, int width, const PictureScale& s)
{
    if (width <= 0)
        return "0";
    return FormatPattern(s.XAt(PositionAtPixelX(px, width)), PatternFor(s.XUnitsPerPixel(width)));
}
