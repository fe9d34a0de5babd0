/*
 * Keeps the last drawing, the tools' overlays and the listeners, and passes on the news of a
 * drawing. AnnounceDrawing takes a snapshot through DrawingNow, stores it and calls the listeners
 * with a copy. The host itself is a plain pointer that this code does not own.
 */
#include "rendering/ToolHost.h"

#include "evaluation/mathVell.h"

namespace {
ToolHost* gHost = nullptr;
}

DrawingInfo MakeDrawingInfo(const ScaleTexts& texts, std::vector<std::string> list, int width, int height)
{
    // Reading the fields must not replace the message the drawing left.
    KeepLastError keep;
    DrawingInfo d;
    d.texts = texts;
    d.list = std::move(list);
    d.scale = ReadScale(texts);
    d.xRange = d.scale.PictureXRange();
    d.width = width;
    d.height = height;
    return d;
}

DrawingInfo ToolHost::LastDrawing() const
{
    // Before the first announcement nothing is stored, so the state is read afresh on each call.
    return last_ ? *last_ : DrawingNow();
}

void ToolHost::ListenToDrawings(Listener listener)
{
    listeners_.push_back(std::move(listener));
}

void ToolHost::AnnounceDrawing()
{
    // Stored before the listeners run, so one that asks LastDrawing gets this drawing.
    last_ = DrawingNow();
    // A listener may draw again, which announces anew: tell the ones known now, of this drawing.
    const std::vector<Listener> listeners = listeners_;
    const DrawingInfo drawing = *last_;
    for (const Listener& l : listeners)
        l(drawing);
}

void ToolHost::SetOverlay(const std::string& owner, PictureOverlay overlay)
{
    for (auto& [name, o] : overlays_)
        if (name == owner) {
            // Replaced in place, so the owner keeps its position in the order of overlays.
            o = std::move(overlay);
            return;
        }
    overlays_.emplace_back(owner, std::move(overlay));
}

void ToolHost::RemoveOverlay(const std::string& owner)
{
    std::erase_if(overlays_, [&](const auto& entry) { return entry.first == owner; });
}

std::vector<PictureOverlay> ToolHost::Overlays() const
{
    std::vector<PictureOverlay> result;
    for (const auto& entry : overlays_)
        result.push_back(entry.second);
    return result;
}

bool HasHost()
{
    return gHost != nullptr;
}

ToolHost& Host()
{
    // Needs a host set beforehand; HasHost tells whether there is one.
    return *gHost;
}

void SetHost(ToolHost* host)
{
    gHost = host;
}
