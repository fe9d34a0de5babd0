#include "rendering/ZoomPan.h"

#include "evaluation/NumberText.h"
#include "evaluation/mathVell.h"

#include <cmath>

namespace {

// Beyond these the pixels of a picture are no longer told apart by the numbers.
constexpr long double kSmallestLength = 1e-12L, kLargestLength = 1e12L;
constexpr int kMostDecimals = 30;

std::string Rounded(long double value, int decimals)
{
    return FormatPattern(value, decimals == 0 ? std::string("0") : "0." + std::string(std::size_t(decimals), '#'));
}

// The length and centre texts of one axis for a new length, with `pinnedValue` staying at
// `position` centimetres from the centre; `pixels` is the picture's extent along the axis and
// `centimetres` its extent in picture centimetres.
std::optional<std::pair<std::string, std::string>> AxisTexts(long double length, long double pinnedValue,
                                                             long double position, int pixels,
                                                             long double centimetres)
{
    const long double magnitude = std::fabs(length);
    if (!std::isfinite(length) || magnitude < kSmallestLength || magnitude > kLargestLength)
        return std::nullopt;
    // A relative error of the length below 1/pixels moves the picture's edges by under half a pixel.
    const int lengthDecimals = DecimalsFor(magnitude / pixels);
    if (lengthDecimals > kMostDecimals)
        return std::nullopt;
    const std::string lengthText = Rounded(length, lengthDecimals);
    const long double used = TermNumber(lengthText);
    if (!std::isfinite(used) || used == 0)
        return std::nullopt;
    // The centre from the length as written, so that only the centre's rounding (under half a
    // pixel) moves the pinned point.
    const long double centre = pinnedValue - position / used;
    const long double unitsPerPixel = centimetres / (pixels * std::fabs(used));
    const int centreDecimals = DecimalsFor(unitsPerPixel);
    if (!std::isfinite(centre) || centreDecimals > kMostDecimals)
        return std::nullopt;
    return std::make_pair(lengthText, Rounded(centre, centreDecimals));
}

} // namespace

int DecimalsFor(long double resolution)
{
    int d = 0;
    long double place = 1;
    while (place > resolution && d < 4 * kMostDecimals) {
        ++d;
        place /= 10;
    }
    return d;
}

std::optional<ScaleTexts> ZoomedTexts(const ScaleTexts& texts, long double fx, long double fy, double px,
                                      double py, int width, int height)
{
    if (width <= 0 || height <= 0)
        return std::nullopt;
    KeepLastError keep;
    const PictureScale s = ReadScale(texts);
    ScaleTexts out = texts;
    if (fx != 1) {
        const long double t = PositionAtPixelX(px, width);
        const auto x = AxisTexts(fx * (s.lex == 0 ? 1 : s.lex), s.XAt(t), t, width, 16);
        if (!x)
            return std::nullopt;
        out.LEx = x->first;
        out.x0 = x->second;
    }
    if (fy != 1) {
        const long double v = PositionAtPixelY(py, height);
        const auto y = AxisTexts(fy * (s.ley == 0 ? 1 : s.ley), s.YAt(v), v, height, 12);
        if (!y)
            return std::nullopt;
        out.LEy = y->first;
        out.y0 = y->second;
    }
    return out;
}

std::optional<ScaleTexts> PannedTexts(const ScaleTexts& texts, double dx, double dy, int width, int height)
{
    if (width <= 0 || height <= 0)
        return std::nullopt;
    KeepLastError keep;
    const PictureScale s = ReadScale(texts);
    ScaleTexts out = texts;
    // The value that was dx pixels left of the centre comes to the centre.
    auto centre = [](long double value, long double unitsPerPixel) -> std::optional<std::string> {
        const int decimals = DecimalsFor(std::fabs(unitsPerPixel));
        if (!std::isfinite(value) || decimals > kMostDecimals)
            return std::nullopt;
        return Rounded(value, decimals);
    };
    if (dx != 0) {
        const auto x = centre(s.XAt(0) - dx * s.XUnitsPerPixel(width), s.XUnitsPerPixel(width));
        if (!x)
            return std::nullopt;
        out.x0 = *x;
    }
    if (dy != 0) {
        const auto y = centre(s.YAt(0) + dy * s.YUnitsPerPixel(height), s.YUnitsPerPixel(height));
        if (!y)
            return std::nullopt;
        out.y0 = *y;
    }
    return out;
}
