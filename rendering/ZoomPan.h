#pragma once
// Zoom and pan steps as new texts for LEx, LEy, x0 and y0. The fields stay the one record of
// the scale: a step writes numbers with just the decimals one pixel resolves, so that drawing
// the texts again gives the same picture within a pixel. No Qt.
#include "rendering/PictureScale.h"

#include <optional>

// One wheel notch or one key press zooms by this factor.
inline constexpr long double kZoomFactor = 1.25L;

// The fewest decimals (at least 0) whose last place is no larger than `resolution` (> 0).
int DecimalsFor(long double resolution);

// The texts after multiplying LEx by fx and LEy by fy (1 leaves the axis's texts as they are)
// around the pixel (px, py) of a picture of width x height pixels: the point there stays there.
// Nothing when the scale would leave the numbers the picture can resolve.
std::optional<ScaleTexts> ZoomedTexts(const ScaleTexts& texts, long double fx, long double fy, double px,
                                      double py, int width, int height);

// The texts after the picture moved by (dx, dy) pixels (right and down positive), as it follows
// the mouse; an axis that does not move keeps its text.
std::optional<ScaleTexts> PannedTexts(const ScaleTexts& texts, double dx, double dy, int width, int height);
