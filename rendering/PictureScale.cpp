#include "rendering/PictureScale.h"

#include "evaluation/mathVell.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace {

// Far beyond any canvas, yet small enough that adding an int offset cannot overflow.
constexpr long double kPixelLimit = 4611686018427387904.0L;   // 2^62

long long RoundPixel(long double v)
{
    if (std::isnan(v))
        return LLONG_MIN;
    if (v >= kPixelLimit)
        return static_cast<long long>(kPixelLimit);
    if (v <= -kPixelLimit)
        return -static_cast<long long>(kPixelLimit);
    return static_cast<long long>(std::rint(v));   // default rounding: halves to even
}

// A scale field keeps its default when reading it fails or gives no finite number.
template <class Read>
void ReadGuarded(long double& target, Read read)
{
    try {
        const long double v = read();
        if (std::isfinite(v))
            target = v;
    } catch (...) {
    }
}

} // namespace

XRange PictureScale::PictureXRange() const
{
    const long double a = XAt(-8), b = XAt(8);
    return {std::min(a, b), std::max(a, b)};
}

PictureScale ReadScale(const ScaleTexts& texts)
{
    PictureScale s;
    // A length so small that the picture's 16 cm hold more units than a number can count is
    // as unreadable as no number at all.
    auto length = [](const std::string& text) {
        const long double v = TermNumber(text);
        return v == 0 || std::isfinite(16 / v) ? v : std::numeric_limits<long double>::quiet_NaN();
    };
    ReadGuarded(s.lex, [&] { return length(texts.LEx); });
    ReadGuarded(s.ley, [&] { return length(texts.LEy); });
    ReadGuarded(s.sx, [&] { return -TermNumber(texts.x0) * s.lex; });
    ReadGuarded(s.sy, [&] { return -TermNumber(texts.y0) * s.ley; });
    s.ux = s.lex == 0 ? 1 : 1 / s.lex;
    s.uy = s.ley == 0 ? 1 : 1 / s.ley;
    return s;
}

XRange PictureXRange(const std::string& lexText, const std::string& x0Text)
{
    KeepLastError keep;
    ScaleTexts texts;
    texts.LEx = lexText;
    texts.x0 = x0Text;
    return ReadScale(texts).PictureXRange();
}

long long MapX(int width, long double t)
{
    return RoundPixel(t * width / 16 + width / 2.0L);
}

long long MapY(int height, long double y)
{
    return RoundPixel(height / 2.0L - y * height / 12);
}

long double PositionAtPixelX(double px, int width)
{
    return (px - width / 2.0L) * 16 / width;
}

long double PositionAtPixelY(double py, int height)
{
    return (height / 2.0L - py) * 12 / height;
}
