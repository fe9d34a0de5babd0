#pragma once
// The shading of an area in the picture: each part of the area as a filled polygon between
// the curve and the x-axis (or the other curve), under the curves. No Qt.
#include "analysis/Integral.h"
#include "rendering/Picture.h"

#include <string>
#include <vector>

struct AreaShade {
    std::string curve;   // the term box's text the area belongs to; another curve gets none
    std::string f, g;    // the terms the area lies between; g blank: the x-axis
    std::vector<AreaPart> parts;
};

// The tints: positive parts bluish, negative ones reddish, light on white and dim on the
// screen's black, so that curves, grid and labels stay readable on top.
TColor ShadeColor(Surface surface, bool positive);

// Paints the parts at the scale the frame's texts give (read afresh every time, so the shading
// follows zoom and pan). LastError is left as the caller had it.
void PaintAreaShade(TCanvas& canvas, const OverlayFrame& frame, const AreaShade& shade);

// The overlay that paints the shade under the curves.
PictureOverlay AreaShadingOverlay(AreaShade shade);
