#pragma once
// Draws one plot line onto a canvas: grid, axes, labels and the sampled curve, or a dot or a segment.
#include "platform/Canvas.h"
#include "rendering/PictureScale.h"
#include <string>

void DrawGraph(bool derivative, const std::string& plotLine, TCanvas& canvas, TPenStyle penStyle,
               int penWidth, TColor color, int left, int height, int width, int stepsPerCm,
               bool withText, const ScaleTexts& texts);
// DrawGraph, and without grid, axes and labels when `grid` is false; true when the line is a
// term line (one that draws them when asked).
bool DrawGraphLine(bool derivative, const std::string& plotLine, TCanvas& canvas, TPenStyle penStyle,
                   int penWidth, TColor color, int left, int height, int width, int stepsPerCm,
                   bool withText, const ScaleTexts& texts, bool grid);

// Axis label: the magnitude of value, decimals chosen by step (units per centimetre).
std::string FormatTickLabel(long double value, long double step);
