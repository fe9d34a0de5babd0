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

void DrawGraph(bool derivative, const std::string& plotLine, TCanvas& canvas, TPenStyle penStyle,
               int penWidth, TColor color, int left, int height, int width, int stepsPerCm,
               bool withText, const ScaleTexts& texts);

// Pixel column / row of a position in picture centimetres (rounded, halves to even). Far
// positions saturate at +-2^62 and NaN gives LLONG_MIN, so callers can test the int range.
long long MapX(int width, long double t);
long long MapY(int height, long double y);

// Axis label: the magnitude of value, decimals chosen by step (units per centimetre).
std::string FormatTickLabel(long double value, long double step);
