#pragma once
// The surfaces the picture is drawn on: the graph window's picture and a printer page.
#include "platform/Canvas.h"
#include "rendering/Picture.h"

class TPrinter;

// A new screen picture: clears LastError, promotes the term, shows the graph window with its
// "X" in the top-right corner and hides the main window.
void StartGraph();

// StartGraph, then the picture of the current choice of curves on the screen or on the white
// ground of the clipboard picture; the picture shows and the main window hides after the ground
// and after each curve.
void DrawOnScreen(Surface surface);

// Draws again what the last drawing command drew, at the scale the fields hold now, and tells
// the tool windows; the main window keeps its visibility and the keyboard stays where it is.
void DrawStepOnScreen();

// The picture on the printer's current page: its upper part, a tenth of the page width from the
// left, 79 % of the width wide and 43.89 % of the height high.
void DrawOnPaper(TPrinter& printer, const PictureRequest& request);

// Gives the canvas the pen the screen picture's canvas holds now, so that a ground drawn next
// is outlined as the next screen picture's is.
void TakeScreenPen(TCanvas& canvas);
