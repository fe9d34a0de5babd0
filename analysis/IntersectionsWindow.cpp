#include "analysis/IntersectionsWindow.h"
#include "analysis/LatestWork.h"
#include "analysis/ToolPlaces.h"

#include "analysis/SpecialPoints.h"
#include "evaluation/mathVell.h"
#include "platform/QtText.h"
#include "platform/Screen.h"
#include "rendering/PlotLine.h"

#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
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
        const std::string curve = CurveTerm(line);
        if (!IsCircleLine(curve) && !IsSegmentLine(curve))
            lines.push_back(line);
    }
    return lines;
}
} // namespace

TIntersectionsForm::TIntersectionsForm(QWidget* parent) : QWidget(parent), work_(new TLatestWork(this))
{
    setWindowTitle(QStringLiteral("Schnittpunkte"));
    setFont(PixelFont("MS Sans Serif", 11));

    QHBoxLayout* row = NewToolBar(Panel1, this, false);
    row->addWidget(new QLabel(QStringLiteral("mit"), Panel1));
    CBMit = new QComboBox(Panel1);
    CBMit->setMinimumContentsLength(12);
    CBMit->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    row->addWidget(CBMit, 1);
    connect(CBMit, &QComboBox::activated, this, [this] { CBMitChange(CBMit); });
    BMarkieren = NewBarButton(Panel1, "Im Schaubild markieren", [this](QObject* b) { BMarkierenClick(b); });
    BKopieren = NewBarButton(Panel1, "Kopieren", [this](QObject* b) { BKopierenClick(b); });
    BSchliessen = NewBarButton(Panel1, "Schließen", [this](QObject* b) { BSchliessenClick(b); });

    LBereich = new TElidedLabel(this);
    Memo1 = NewResultMemo(this);
    StackRows(this, {Panel1, LBereich, Memo1}, Memo1);
    SetTabOrder({CBMit, BMarkieren, BKopieren, BSchliessen, Memo1});

    resize(kIntersectionsSize);

    // An open window follows each drawing and comes back on top of the picture.
    Host().ListenToDrawings([this](const DrawingInfo& drawing) {
        if (!isVisible())
            return;
        ShowIntersectionsFor(drawing);
        BringToFront(this);
    });
}

void TIntersectionsForm::ShowIntersectionsFor(const DrawingInfo& drawing)
{
    drawing_ = drawing;
    // The chosen line stays chosen while the list holds it.
    const QString chosen = CBMit->currentText();
    const std::vector<std::string> others = OtherTermLines(drawing);
    {
        QSignalBlocker block(CBMit);
        CBMit->clear();
        for (const std::string& line : others)
            CBMit->addItem(FromCp(line));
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
                          std::max(1601, drawing_.width + 1)};
    // The same two curves over the same range (a secant step, "Alle"): the list stands.
    if (request == request_)
        return;
    request_ = request;
    points_.clear();
    if (CBMit->count() == 0) {
        work_->Drop();
        ShowLines(Memo1, {kNoOther});
        BMarkieren->setEnabled(false);
        BKopieren->setEnabled(true);
        return;
    }
    Memo1->setPlainText(BusyText());
    BMarkieren->setEnabled(false);
    BKopieren->setEnabled(false);
    work_->Run([this, request]() -> std::function<void()> {
        SpecialPointOptions options;
        options.samples = request.samples;
        IntersectionList found = FindIntersectionsOfLines(request.f, request.g, request.from, request.to, options);
        return [this, found = std::move(found)] {
            points_ = found.points;
            ShowLines(Memo1, IntersectionLines(found));
            BMarkieren->setEnabled(true);
            BKopieren->setEnabled(true);
        };
    });
}

bool TIntersectionsForm::Busy() const
{
    return work_->Busy();
}

std::vector<std::string> TIntersectionsForm::Lines() const
{
    return MemoLines(Memo1);
}

void TIntersectionsForm::BMarkierenClick(QObject*)
{
    MarkInPicture(points_, this);
}

void TIntersectionsForm::BKopierenClick(QObject*)
{
    QGuiApplication::clipboard()->setText(Memo1->toPlainText());
}

void TIntersectionsForm::BSchliessenClick(QObject*)
{
    hide();
}

void TIntersectionsForm::hideEvent(QHideEvent* event)
{
    // A closed window wants nothing more; it computes afresh when it opens again.
    if (work_->Busy()) {
        work_->Drop();
        request_ = {};
    }
    QWidget::hideEvent(event);
}
