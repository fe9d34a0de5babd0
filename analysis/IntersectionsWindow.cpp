/*
 * Each new drawing refills the choice of partner lines and starts a comparison of the current term
 * with the chosen one. Both a new drawing and a new choice end in Compute, which builds a request
 * from the drawing and the combo box and skips it if it equals the last one. Otherwise the search
 * gets its own copy of the request and returns points and finished text lines to the base class
 * for display.
 */
#include "analysis/IntersectionsWindow.h"
#include "analysis/ParameterWindow.h"
#include "analysis/ToolPlaces.h"

#include "analysis/SpecialPoints.h"
#include "evaluation/mathVell.h"
#include "platform/QtText.h"
#include "rendering/PlotLine.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <algorithm>

TIntersectionsForm* IntersectionsForm = nullptr;

namespace {
const char* const kNoOther = "In der Liste steht kein zweiter Term.";

// The lines of the list a curve can meet: term lines other than the current term, each once.
std::vector<std::string> OtherTermLines(const DrawingInfo& drawing)
{
    std::vector<std::string> lines;
    for (const std::string& line : drawing.list) {
        if (line == drawing.texts.term || IsBlank(line)
            || std::find(lines.begin(), lines.end(), line) != lines.end())
            continue;
        // The kind is judged on the curve term, but the line is kept as written, because
        // FindIntersectionsOfLines splits off the interval itself.
        const std::string curve = CurveTerm(line);
        if (!IsCircleLine(curve) && !IsSegmentLine(curve))
            lines.push_back(line);
    }
    return lines;
}
} // namespace

TIntersectionsForm::TIntersectionsForm(QWidget* parent)
    : TPointListForm("Schnittpunkte", kIntersectionsSize, false, parent)
{
    bar_->addWidget(new QLabel(QStringLiteral("mit"), Panel1));
    CBMit = new QComboBox(Panel1);
    CBMit->setMinimumContentsLength(8);
    CBMit->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    bar_->addWidget(CBMit, 1);
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so a refill
    // does not start a search through it.
    connect(CBMit, &QComboBox::activated, this, [this] { CBMitChange(CBMit); });
    Finish([this](const DrawingInfo& drawing) { ShowIntersectionsFor(drawing); });
    SetTabOrder({CBMit, BMarkieren, BKopieren, BSchliessen, Memo1});
}

void TIntersectionsForm::ShowIntersectionsFor(const DrawingInfo& drawing)
{
    drawing_ = drawing;
    // The chosen line stays chosen while the list holds it.
    const QString chosen = CBMit->currentText();
    const std::vector<std::string> others = OtherTermLines(drawing);
    {
        // Clearing and refilling move the current index several times; listeners must not see
        // these passing states. The old choice has to be read before clear() empties the box.
        QSignalBlocker block(CBMit);
        CBMit->clear();
        for (const std::string& line : others)
            CBMit->addItem(FromCp(line));
        // findText gives -1 when the old line is gone, and max(0, -1) then picks the first entry;
        // an empty list keeps -1, no selection.
        const int keep = CBMit->findText(chosen, Qt::MatchExactly);
        CBMit->setCurrentIndex(others.empty() ? -1 : std::max(0, keep));
    }
    CBMit->setEnabled(!others.empty());
    LBereich->SetFullText(FromCp("f(x)=" + drawing.texts.term + "   f\xFCr " + RangeText(drawing.xRange)));
    Compute();
}

void TIntersectionsForm::CBMitChange(QObject*)
{
    Compute();
}

void TIntersectionsForm::Compute()
{
    const std::string g = ToCp(CBMit->currentText());
    // At least one sample per pixel of the picture, as for the special points.
    const Request request{drawing_.texts.term, g, drawing_.xRange.from, drawing_.xRange.to,
                          std::max(1601, drawing_.width + 1), BindingOfLine(drawing_.texts.term),
                          BindingOfLine(g)};
    // The same two curves over the same range (a secant step, "Alle"): the list stands.
    if (request == request_)
        return;
    // Stored before the outcome is known, so an identical request is not started twice while the
    // first is running. A default request has 0 samples and never equals a real one, so
    // ForgetRequest forces a new search.
    request_ = request;
    if (CBMit->count() == 0) {
        ShowAtOnce({{}, {kNoOther}, {}});
        return;
    }
    // The request is captured by value because the work runs on another thread, while request_ may
    // already be replaced by a later call.
    Search([request] {
        SpecialPointOptions options;
        options.samples = request.samples;
        const IntersectionList list = FindIntersectionsOfLines(request.f, request.g, request.from, request.to, options);
        return Found{list.points, IntersectionLines(list), {}};
    });
}
