#pragma once
// What the main window's drawing command tells the analysis windows.
#include "rendering/Renderer.h"

// After each drawing: remembers its term and scale, and the open analysis windows take them.
void FollowDrawing();
// The term and scale texts of the last drawing; before any drawing those of the main window.
ScaleTexts LastDrawingTexts();
