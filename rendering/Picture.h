#pragma once
// What a picture holds and how it is drawn, the same for every surface: the screen, the
// clipboard picture, paper and the saved files.
#include "platform/Canvas.h"
#include "rendering/PictureScale.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The surfaces differ in colours, pens and sampling only.
//   Screen:    black ground, white curves (the first light blue when the list is drawn), red
//              derivatives, 50 steps per centimetre.
//   Clipboard: white ground, black curves, red derivatives, 50 steps per centimetre.
//   Paper:     no ground, black curves with pen width 2, black derivatives with width 1,
//              100 steps per centimetre.
enum class Surface { Screen, Clipboard, Paper };

// Where the picture lies on the canvas (no top offset).
struct PictureArea {
    int left = 0, width = 0, height = 0;
};

// What an overlay needs to know of the picture it paints on.
struct OverlayFrame {
    Surface surface = Surface::Screen;
    PictureArea area;
    ScaleTexts texts;
};

// Something a tool window lays over the picture: a shaded area, a family's labels, a locus.
// Under the curves it is painted right after the ground, over them after the last curve.
// A picture without overlays is drawn exactly as before.
struct PictureOverlay {
    bool overCurves = false;
    std::function<void(TCanvas&, const OverlayFrame&)> paint;
};

struct PictureRequest {
    Surface surface = Surface::Screen;
    std::vector<std::string> lines;   // drawn in order
    bool derivatives = false;         // each line's derivative first
    bool wholeList = false;           // the lines are the plot list ("Alle")
    int captionLine = -1;             // the line that writes the caption "f(x)=" + texts.term
    ScaleTexts texts;
    // Grid, axes and labels with the first term line only (each term line draws them again
    // otherwise, on top of each other).
    bool gridOnce = false;
    // Grid, axes and labels with the last term line only. On a raster each term line's grid
    // paints the very same pixels over those of the lines before (only the colour of the labels
    // and dots differs, and the last one's wins), so the finished picture is the same; only the
    // picture shown half-drawn differs.
    bool gridLast = false;
    // The curves are evaluated on a second thread as well, from the last one back, while this
    // one draws from the first: the same values and errors, sooner.
    bool sampleAhead = false;
    std::vector<PictureOverlay> overlays;
};

// The lines of a picture: with "Alle" the (promoted) plot list; otherwise the term as typed,
// except on the clipboard picture, which takes the first line of the promoted list.
std::vector<std::string> PictureLines(Surface surface, const std::string& term,
                                      const std::vector<std::string>& promotedList, bool wholeList);

// The request for the current choice: `promotedList` is the plot list with the term at its
// head. The caption goes with the first line, on paper, with "Alle" only. The tools' overlays
// (if a host is set) go with every surface.
PictureRequest MakePictureRequest(Surface surface, const ScaleTexts& texts,
                                  const std::vector<std::string>& promotedList, bool wholeList,
                                  bool derivatives, bool caption);

// The ground and then every curve, each derivative before its line. `afterEach` runs after the
// ground and after each curve (the screen shows what was drawn so far).
void DrawPicture(TCanvas& canvas, const PictureRequest& request, const PictureArea& area,
                 const std::function<void()>& afterEach = {});

// Fills the rectangle (0,0)-(width,height) with the colour, outlined with the canvas's current pen.
void FillBackground(TColor color, int height, int width, TCanvas& canvas);
