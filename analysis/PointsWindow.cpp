#include "analysis/PointsWindow.h"
#include "analysis/LatestWork.h"
#include "analysis/ToolPlaces.h"
#include "analysis/WindowParts.h"

#include "evaluation/NumberText.h"
#include "platform/QtText.h"
#include "platform/Screen.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

TPointsForm* PointsForm = nullptr;

namespace {
const char* const kNone = "Keine besonderen Punkte im sichtbaren Bereich.";
} // namespace

TPointsForm::TPointsForm(QWidget* parent) : QWidget(parent), work_(new TLatestWork(this))
{
    setWindowTitle(QStringLiteral("Besondere Punkte"));
    setFont(PixelFont("MS Sans Serif", 11));

    QHBoxLayout* buttons = NewToolBar(Panel1, this, true);
    BMarkieren = NewBarButton(Panel1, "Im Schaubild markieren", [this](QObject* b) { BMarkierenClick(b); });
    BKopieren = NewBarButton(Panel1, "Kopieren", [this](QObject* b) { BKopierenClick(b); });
    BSchliessen = NewBarButton(Panel1, "Schließen", [this](QObject* b) { BSchliessenClick(b); });
    buttons->addStretch(1);

    LBereich = new TElidedLabel(this);
    Memo1 = NewResultMemo(this);
    LHinweis = NewNoteLabel(this);
    LHinweis->hide();
    StackRows(this, {Panel1, LBereich, Memo1, LHinweis}, Memo1);

    // Below the left part of the main window's place (397 x 98 at 318, 163), not over it.
    move(0, kToolTop);
    resize(kPointsSize);

    // The picture covers the screen: an open window follows each drawing and comes back on top.
    Host().ListenToDrawings([this](const DrawingInfo& drawing) {
        if (!isVisible())
            return;
        ShowPointsFor(drawing);
        BringToFront(this);
    });
}

void TPointsForm::ShowPointsFor(const DrawingInfo& drawing)
{
    const XRange range = drawing.xRange;
    SpecialPointOptions options;
    // At least one sample per pixel of the picture.
    options.samples = std::max(1601, drawing.width + 1);
    // The same curve over the same range (a secant step, "Alle", the derivative): the list stands.
    const Request request{drawing.texts.term, range.from, range.to, options.samples};
    if (request == request_)
        return;
    request_ = request;

    LBereich->SetFullText(FromCp("f(x)=" + drawing.texts.term + "   f\xFCr " + RangeText(range)));
    points_.clear();
    Memo1->setPlainText(BusyText());
    LHinweis->clear();
    LHinweis->hide();
    BMarkieren->setEnabled(false);
    BKopieren->setEnabled(false);
    work_->Run([this, term = drawing.texts.term, range, options]() -> std::function<void()> {
        SpecialPointList found = FindSpecialPointsOfLine(term, range.from, range.to, options);
        return [this, found = std::move(found)] { ShowPoints(found); };
    });
}

void TPointsForm::ShowPoints(const SpecialPointList& found)
{
    points_ = found.points;
    std::vector<std::string> lines = PointListLines(found);
    if (lines.empty())
        lines.push_back(kNone);
    ShowLines(Memo1, lines);
    if (found.cut) {
        LHinweis->setText(FromCp("Die Liste wurde nach " + std::to_string(points_.size())
                                 + " Punkten abgebrochen."));
        LHinweis->show();
    } else {
        LHinweis->clear();
        LHinweis->hide();
    }
    BMarkieren->setEnabled(true);
    BKopieren->setEnabled(true);
}

bool TPointsForm::Busy() const
{
    return work_->Busy();
}

std::vector<std::string> TPointsForm::Lines() const
{
    return MemoLines(Memo1);
}

void TPointsForm::BMarkierenClick(QObject*)
{
    MarkInPicture(points_, this);
}

void TPointsForm::BKopierenClick(QObject*)
{
    QGuiApplication::clipboard()->setText(Memo1->toPlainText());
}

void TPointsForm::BSchliessenClick(QObject*)
{
    hide();
}

void TPointsForm::hideEvent(QHideEvent* event)
{
    // A closed window wants nothing more; it computes afresh when it opens again.
    if (work_->Busy()) {
        work_->Drop();
        request_ = {};
    }
    QWidget::hideEvent(event);
}
