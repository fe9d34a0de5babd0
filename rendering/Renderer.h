#pragma once
// Draws one plot line onto a canvas: grid, axes, labels and the sampled curve, or a dot or a segment.
#include "platform/Canvas.h"
#include "rendering/PictureScale.h"
#include <optional>
#include <string>
#include <vector>

// The values a curve is drawn from, in the order the drawing asks for them, and the last error
// the evaluation left (none: LastError stays as it was).
struct CurveSamples {
    std::vector<long double> values;
    std::optional<std::string> error;
};

void DrawGraph(bool derivative, const std::string& plotLine, TCanvas& canvas, TPenStyle penStyle,
               int penWidth, TColor color, int left, int height, int width, int stepsPerCm,
               bool withText, const ScaleTexts& texts);
// DrawGraph, and without grid, axes and labels when `grid` is false; true when the line is a
// term line (one that draws them when asked).
// With `samples` (from SampleGraphLine for the same line, steps and texts) the curve is not
// evaluated again; their error becomes LastError where the evaluation would have left it.
bool DrawGraphLine(bool derivative, const std::string& plotLine, TCanvas& canvas, TPenStyle penStyle,
                   int penWidth, TColor color, int left, int height, int width, int stepsPerCm,
                   bool withText, const ScaleTexts& texts, bool grid, const CurveSamples* samples = nullptr);
// Evaluates the curve of a term line as DrawGraphLine would, with the same values and errors,
// so that another thread can do it ahead of the drawing; nothing for a dot or a segment.
std::optional<CurveSamples> SampleGraphLine(bool derivative, const std::string& plotLine, int stepsPerCm,
                                            const ScaleTexts& texts);

// Axis label: the magnitude of value, decimals chosen by step (units per centimetre).
std::string FormatTickLabel(long double value, long double step);
