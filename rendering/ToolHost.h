#pragma once
// The seam between the graph and the tool windows: what a tool may read of the last drawing,
// what it may add to the plot list, and the news that a drawing happened. No Qt.
#include "rendering/Picture.h"
#include "rendering/PictureScale.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct DrawingInfo {
    ScaleTexts texts;                 // the term box and LEx, LEy, x0, y0 as drawn
    std::vector<std::string> list;    // the plot list after the drawing
    PictureScale scale;
    XRange xRange{-8, 8};             // the x values from the picture's left to its right edge
    int width = 0, height = 0;        // the picture's size in (logical) pixels
    bool wholeList = false;           // "Alle" was checked
};

// The scale and the x-range of the texts; LastError is left as the caller had it.
DrawingInfo MakeDrawingInfo(const ScaleTexts& texts, std::vector<std::string> list, int width, int height);

class ToolHost {
public:
    using Listener = std::function<void(const DrawingInfo&)>;
    virtual ~ToolHost() = default;

    // The last drawing; before the first one, what a drawing would take now.
    DrawingInfo LastDrawing() const;
    // Appends the lines to the plot list; nothing is drawn.
    virtual void AppendPlotLines(const std::vector<std::string>& lines) = 0;
    // Draws again as the drawing command does; with `wholeList` the whole list ("Alle").
    virtual void Redraw(bool wholeList) = 0;
    // Draws the plot lines into the picture on the screen only; the next drawing forgets them.
    virtual void DrawIntoPicture(const std::vector<std::string>& lines) = 0;

    // A tool's overlay, kept under the tool's own name until it removes it: every picture from
    // then on (screen, paper, clipboard, saved files) carries it. Nothing is drawn here.
    void SetOverlay(const std::string& owner, PictureOverlay overlay);
    void RemoveOverlay(const std::string& owner);
    // In the order the owners first set them.
    std::vector<PictureOverlay> Overlays() const;

    // The listener hears of every drawing after it is done, in the order of listening.
    void ListenToDrawings(Listener listener);
    // The drawing command's last step: remembers the drawing and tells the listeners.
    void AnnounceDrawing();

protected:
    // The main window's texts and list and the picture's size as they are now.
    virtual DrawingInfo DrawingNow() const = 0;

private:
    std::optional<DrawingInfo> last_;
    std::vector<Listener> listeners_;
    std::vector<std::pair<std::string, PictureOverlay>> overlays_;
};

// The program's host; the main window sets it before any tool window is made.
ToolHost& Host();
bool HasHost();
void SetHost(ToolHost* host);
