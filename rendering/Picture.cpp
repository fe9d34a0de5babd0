#include "rendering/Picture.h"

#include "evaluation/mathVell.h"
#include "rendering/PlotLine.h"
#include "rendering/Renderer.h"
#include "rendering/ToolHost.h"

std::vector<std::string> PictureLines(Surface surface, const std::string& term,
                                      const std::vector<std::string>& promotedList, bool wholeList)
{
    if (wholeList)
        return promotedList;
    if (surface == Surface::Clipboard)
        return {promotedList.empty() ? std::string() : promotedList.front()};
    return {term};
}

PictureRequest MakePictureRequest(Surface surface, const ScaleTexts& texts,
                                  const std::vector<std::string>& promotedList, bool wholeList,
                                  bool derivatives, bool caption)
{
    PictureRequest r;
    r.surface = surface;
    r.texts = texts;
    r.lines = PictureLines(surface, texts.term, promotedList, wholeList);
    r.derivatives = derivatives;
    r.wholeList = wholeList;
    r.captionLine = caption && wholeList && surface == Surface::Paper ? 0 : -1;
    if (HasHost())
        r.overlays = Host().Overlays();
    return r;
}

void FillBackground(TColor color, int height, int width, TCanvas& canvas)
{
    canvas.SetBrushColor(color);
    canvas.Rectangle(0, 0, width, height);
}

void DrawPicture(TCanvas& canvas, const PictureRequest& r, const PictureArea& a,
                 const std::function<void()>& afterEach)
{
    auto after = [&] {
        if (afterEach)
            afterEach();
    };
    const bool paper = r.surface == Surface::Paper;
    if (!paper) {
        FillBackground(r.surface == Surface::Screen ? clBlack : clWhite, a.height, a.width, canvas);
        after();
    }
    const OverlayFrame frame{r.surface, a, r.texts};
    auto paintOverlays = [&](bool overCurves) {
        for (const PictureOverlay& o : r.overlays)
            if (o.overCurves == overCurves && o.paint) {
                // The curves rely on the pen, brush and font the previous drawing left.
                const TColor pen = canvas.PenColor(), brush = canvas.BrushColor(), font = canvas.FontColor();
                const int penWidth = canvas.PenWidth(), fontSize = canvas.FontSize();
                const TPenStyle penStyle = canvas.PenStyle();
                const TBrushStyle brushStyle = canvas.BrushStyle();
                const int x = canvas.PenX(), y = canvas.PenY();
                o.paint(canvas, frame);
                canvas.SetPenColor(pen);
                canvas.SetPenWidth(penWidth);
                canvas.SetPenStyle(penStyle);
                canvas.SetBrushColor(brush);
                canvas.SetBrushStyle(brushStyle);
                canvas.SetFontColor(font);
                canvas.SetFontSize(fontSize);
                canvas.MoveTo(x, y);
                after();
            }
    };
    paintOverlays(false);
    const TColor derivativeColor = paper ? clBlack : clRed;
    const int derivativeWidth = 1;
    const int lineWidth = paper ? 2 : 1;
    const int steps = paper ? 100 : 50;
    std::size_t gridLine = 0;   // with gridLast: the last term line
    if (r.gridLast && !paper) {
        KeepLastError keep;
        for (std::size_t i = 0; i < r.lines.size(); ++i) {
            std::string term;
            long double lower, upper;
            SplitInterval(r.lines[i], term, lower, upper);
            if (!IsCircleLine(term) && !IsSegmentLine(term))
                gridLine = i;
        }
    }
    bool grid = true;
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
        if (r.gridLast && !paper)
            grid = i == gridLine;
        if (r.derivatives) {
            DrawGraphLine(true, r.lines[i], canvas, TPenStyle::psSolid, derivativeWidth, derivativeColor, a.left,
                          a.height, a.width, steps, false, r.texts, grid);
            after();
        }
        TColor color = clBlack;
        if (r.surface == Surface::Screen)
            color = r.wholeList && i == 0 ? clLightBlue : clWhite;
        const bool termLine = DrawGraphLine(false, r.lines[i], canvas, TPenStyle::psSolid, lineWidth, color, a.left,
                                            a.height, a.width, steps, int(i) == r.captionLine, r.texts, grid);
        if (termLine && r.gridOnce)
            grid = false;
        after();
    }
    paintOverlays(true);
}
