#include "analysis/PointsWindow.h"
#include "analysis/LatestWork.h"
#include "analysis/ParameterWindow.h"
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

// "von -8 bis 8" in the number texts' form.
std::string RangeText(const XRange& r)
{
    return "x von " + FormatPattern(r.from, "0.######") + " bis " + FormatPattern(r.to, "0.######");
}
} // namespace

TPointsForm::TPointsForm(QWidget* parent) : QWidget(parent), work_(new TLatestWork(this))
{
    setWindowTitle(QStringLiteral("Besondere Punkte"));
    setFont(PixelFont("MS Sans Serif", 11));

    Panel1 = new QFrame(this);
    Panel1->setFont(PixelFont("Liberation Sans", 11));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setFixedHeight(20);
    auto* buttons = new QHBoxLayout(Panel1);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    auto button = [this, buttons](QPushButton*& b, const char* utf8, void (TPointsForm::*handler)(QObject*)) {
        b = new QPushButton(QString::fromUtf8(utf8), Panel1);
        b->setFixedHeight(20);
        b->setAutoDefault(true);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, b, handler] { (this->*handler)(b); });
    };
    button(BMarkieren, "Im Schaubild markieren", &TPointsForm::BMarkierenClick);
    button(BKopieren, "Kopieren", &TPointsForm::BKopierenClick);
    button(BSchliessen, "Schließen", &TPointsForm::BSchliessenClick);
    buttons->addStretch(1);

    LBereich = new TElidedLabel(this);
    Memo1 = NewResultMemo(this);
    LHinweis = NewNoteLabel(this);
    LHinweis->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(LBereich);
    layout->addWidget(Memo1, 1);
    layout->addWidget(LHinweis);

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
    std::string text;
    for (const std::string& line : PointListLines(found)) {
        if (!text.empty())
            text += '\n';
        text += line;
    }
    Memo1->setPlainText(FromCp(text.empty() ? std::string(kNone) : text));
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
    std::vector<std::string> lines;
    const QStringList list = Memo1->toPlainText().split(QLatin1Char('\n'));
    for (const QString& l : list)
        lines.push_back(ToCp(l));
    return lines;
}

void TPointsForm::BMarkierenClick(QObject*)
{
    // The secant step's red dots, radius 1/20 cm, placed exactly enough for any scale.
    std::vector<std::string> dots;
    for (const SpecialPoint& p : points_)
        dots.push_back(MarkLine(p));
    if (Host().LastDrawing().wholeList) {
        // The list is drawn: the dots join it and stay until the list is changed.
        Host().AppendPlotLines(dots);
        Host().Redraw(true);
        return;
    }
    // "Alle" stays as the user chose it: the dots go into this picture only, and the next
    // drawing shows the curve alone again.
    Host().Redraw(false);
    Host().DrawIntoPicture(dots);
    BringToFront(this);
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
