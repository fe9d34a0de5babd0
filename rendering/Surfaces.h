#pragma once
// The two surfaces the renderer draws on: the graph window's picture and a printer page.
#include "platform/Canvas.h"
#include <string>

class TPrinter;

// Fills the rectangle (0,0)-(width,height) with the colour, outlined with the canvas's current pen.
void FillBackground(TColor color, int height, int width, TCanvas& canvas);

// A new screen picture: clears LastError, promotes the term, shows the graph window with its
// "X" in the top-right corner, fills the picture and hides the main window.
void StartGraph(TColor background);

// One plot line (or its derivative) into the screen picture; black and white swap,
// a derivative is red. Hides the main window.
void PlotOnScreen(bool derivative, const std::string& plotLine, TPenStyle penStyle, TColor color,
                  int stepsPerCm, bool withText);

// One plot line onto the printer's current page, in black, 100 steps per centimetre.
void PlotOnPrinter(TPrinter& printer, bool derivative, const std::string& plotLine,
                   TPenStyle penStyle, int penWidth, bool withText);
