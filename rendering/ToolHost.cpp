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
    return last_ ? *last_ : DrawingNow();
}

void ToolHost::ListenToDrawings(Listener listener)
{
    listeners_.push_back(std::move(listener));
}

void ToolHost::AnnounceDrawing()
{
    last_ = DrawingNow();
    // A listener may draw again, which announces anew: tell the ones known now, of this drawing.
    const std::vector<Listener> listeners = listeners_;
    const DrawingInfo drawing = *last_;
    for (const Listener& l : listeners)
        l(drawing);
}

ToolHost& Host()
{
    return *gHost;
}

void SetHost(ToolHost* host)
{
    gHost = host;
}
