#include "analysis/PointsWindow.h"
#include "analysis/ParameterWindow.h"
#include "analysis/ToolPlaces.h"
#include "analysis/WindowParts.h"

#include "platform/QtText.h"

#include <algorithm>

TPointsForm* PointsForm = nullptr;

namespace {
const char* const kNone = "Keine besonderen Punkte im sichtbaren Bereich.";
} // namespace

TPointsForm::TPointsForm(QWidget* parent) : TPointListForm("Besondere Punkte", kPointsSize, true, parent)
{
    Finish([this](const DrawingInfo& drawing) { ShowPointsFor(drawing); });
    // Below the left part of the main window's place (397 x 98 at 318, 163), not over it.
    move(0, kToolTop);
}

void TPointsForm::ShowPointsFor(const DrawingInfo& drawing)
{
    const XRange range = drawing.xRange;
    SpecialPointOptions options;
    // At least one sample per pixel of the picture.
    options.samples = std::max(1601, drawing.width + 1);
    // The same curve over the same range (a secant step, "Alle", the derivative): the list stands.
    const Request request{drawing.texts.term, range.from, range.to, options.samples,
                          BindingOfLine(drawing.texts.term)};
    if (request == request_)
        return;
    request_ = request;

    // With a parameter the term and its value, in the title too.
    const std::string family = ParameterTitle(drawing.texts.term);
    setWindowTitle(family.empty() ? QStringLiteral("Besondere Punkte")
                                  : FromCp("Besondere Punkte: " + family));
    LBereich->SetFullText(FromCp((family.empty() ? "f(x)=" + drawing.texts.term : family) + "   f\xFCr "
                                 + RangeText(range)));
    Search([term = drawing.texts.term, range, options] {
        const SpecialPointList list = FindSpecialPointsOfLine(term, range.from, range.to, options);
        Found found{list.points, PointListLines(list), {}};
        if (found.lines.empty())
            found.lines.push_back(kNone);
        if (list.cut)
            found.note = "Die Liste wurde nach " + std::to_string(list.points.size()) + " Punkten abgebrochen.";
        return found;
    });
}
