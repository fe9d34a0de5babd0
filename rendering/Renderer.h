#pragma once
// Draws one plot line onto a canvas: grid, axes, labels and the sampled curve, or a dot or a segment.
#include "platform/Canvas.h"
#include <string>

// The main window's texts at the moment of the call: LEx, LEy, x0, y0 and the term box.
struct ScaleTexts {
    std::string LEx = "1";
    std::string LEy = "1";
    std::string x0 = "0";
    std::string y0 = "0";
    std::string term;
};

// The scale one drawing works with: LEx, LEy, the origin's place sx, sy in picture centimetres,
// and the units per centimetre ux, uy (1 for a length of 0).
struct PictureScale {
    long double lex = 1, ley = 1, sx = 0, sy = 0, ux = 1, uy = 1;
};
// Reads the texts through TermNumber in the renderer's order; a field that fails keeps its
// default. The evaluator may leave a message in LastError.
PictureScale ReadScale(const ScaleTexts& texts);

void DrawGraph(bool derivative, const std::string& plotLine, TCanvas& canvas, TPenStyle penStyle,
               int penWidth, TColor color, int left, int height, int width, int stepsPerCm,
               bool withText, const ScaleTexts& texts);

// Pixel column / row of a position in picture centimetres (rounded, halves to even). Far
// positions saturate at +-2^62 and NaN gives LLONG_MIN, so callers can test the int range.
long long MapX(int width, long double t);
long long MapY(int height, long double y);

// Axis label: the magnitude of value, decimals chosen by step (units per centimetre).
std::string FormatTickLabel(long double value, long double step);
