#pragma once
// The point under the mouse, in the picture's own coordinates.
#include "rendering/PictureScale.h"
#include <string>

// «P(1,25 | -0,5)» for the pixel (px, py) of a width x height picture drawn at that scale: the
// inverse of MapX and MapY. Each coordinate gets as many decimals as one pixel resolves on its
// axis (at most 6), trailing zeros dropped.
std::string PointText(double px, double py, int width, int height, const PictureScale& scale);
// The x coordinate of that text alone, «1,25».
std::string XText(double px, int width, const PictureScale& scale);
