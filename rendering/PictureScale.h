#pragma once
// The one mapping between picture centimetres, pixels and x/y values. A picture is 16 by 12
// centimetres, measured from its centre; how many pixels a centimetre is depends on the
// picture's size. Zooming and panning change the scale texts and nothing else.
#include <string>

// The main window's texts at the moment of a drawing: LEx, LEy, x0, y0 and the term box.
struct ScaleTexts {
    std::string LEx = "1";
    std::string LEy = "1";
    std::string x0 = "0";
    std::string y0 = "0";
    std::string term;
};

// An x-range with from <= to.
struct XRange {
    long double from, to;
};

// LEx, LEy, the origin's place sx, sy in picture centimetres, and the units per centimetre
// ux, uy (1 for a length of 0).
struct PictureScale {
    long double lex = 1, ley = 1, sx = 0, sy = 0, ux = 1, uy = 1;

    // The x value at horizontal position t, the y value at vertical position v.
    long double XAt(long double t) const { return (t - sx) * ux; }
    long double YAt(long double v) const { return (v - sy) * uy; }
    // The horizontal position of x, the vertical position of y.
    long double PositionOfX(long double x) const { return x / ux + sx; }
    long double PositionOfY(long double y) const { return y / uy + sy; }
    // The x values the picture spans from its left to its right edge.
    XRange PictureXRange() const;
    // x and y units per pixel of a picture that many pixels wide or high.
    long double XUnitsPerPixel(int width) const { return 16 * ux / width; }
    long double YUnitsPerPixel(int height) const { return 12 * uy / height; }
};

// Reads the texts through TermNumber in the renderer's order; a field that fails or gives no
// finite number keeps its default. The evaluator may leave a message in LastError.
PictureScale ReadScale(const ScaleTexts& texts);

// The picture's x-range for the texts of LEx and x0 (x0 - 8/LEx ... x0 + 8/LEx; -8 ... 8 for
// LEx = 0). LastError is left as the caller had it.
XRange PictureXRange(const std::string& lexText, const std::string& x0Text);

// Pixel column / row of a position in picture centimetres in a picture of that many pixels
// (rounded, halves to even). Far positions saturate at +-2^62 and NaN gives LLONG_MIN, so
// callers can test the int range.
long long MapX(int width, long double t);
long long MapY(int height, long double y);
// The position in picture centimetres of a point (px, py) of the picture: the inverse of MapX
// and MapY before rounding.
long double PositionAtPixelX(double px, int width);
long double PositionAtPixelY(double py, int height);
