/*
 * Computes the integral and the enclosed area of the current curve, lists the result and shades
 * the area in the drawing. A new drawing enters through Follow, which refills the list of second
 * curves if needed and calls Compute. Compute turns the fields into a Request, skips repeats and
 * hands the calculation to work_, whose result comes back through ShowResult to Shade. Shade
 * redraws, and that redraw enters Follow again; the round ends because request_ and shaded_
 * already hold the new state by then.
 */
#include "analysis/IntegralWindow.h"
#include "analysis/LatestWork.h"
#include "analysis/ParameterWindow.h"
#include "analysis/ToolPlaces.h"

#include "evaluation/NumberText.h"
#include "evaluation/ParsedTerm.h"
#include "evaluation/mathVell.h"
#include "platform/QtText.h"
#include "platform/Screen.h"
#include "rendering/PlotLine.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

TIntegralForm* IntegralForm = nullptr;

namespace {
// SetOverlay and RemoveOverlay must use the same key, or the shading would stay in the drawing.
const char* const kOverlay = "integral";

// The term lines of the list after the current one: the curves the area may lie between.
std::vector<std::string> OtherCurves(const std::vector<std::string>& list)
{
    std::vector<std::string> out;
    for (std::size_t i = 1; i < list.size(); ++i) {
        std::string part;
        long double lo = 0, hi = 0;
        SplitInterval(list[i], part, lo, hi);
        if (IsBlank(part) || IsCircleLine(part) || IsSegmentLine(part))
            continue;
        const std::string term = CurveTerm(list[i]);
        // Two lines that give the same term are offered once, at the place of the first.
        if (std::find(out.begin(), out.end(), term) == out.end())
            out.push_back(term);
    }
    return out;
}

// At most six decimals, so the text of a zero is usually not the zero itself; exactFrom_ and
// exactTo_ keep the unrounded values.
std::string BoundText(long double x) { return FormatPattern(x, "0.######"); }
} // namespace

TIntegralForm::TIntegralForm(QWidget* parent) : QWidget(parent), work_(new TLatestWork(this))
{
    Panel1 = NewToolPanel(this, QStringLiteral("Integral"));
    auto* rows = new QVBoxLayout(Panel1);
    rows->setContentsMargins(2, 2, 2, 2);
    rows->setSpacing(2);
    auto* fields = new QHBoxLayout;
    auto* buttons = new QHBoxLayout;
    rows->addLayout(fields);
    rows->addLayout(buttons);
    for (auto [edit, label] : {std::pair{&EVon, "von"}, std::pair{&EBis, "bis"}}) {
        fields->addWidget(new QLabel(QString::fromLatin1(label), Panel1));
        *edit = new QLineEdit(Panel1);
        (*edit)->setFixedWidth(64);
        RestrictToCp1252(*edit);
        (*edit)->installEventFilter(this);
        fields->addWidget(*edit);
    }
    CBMit = new QComboBox(Panel1);
    CBMit->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CBMit->setMinimumContentsLength(14);
    fields->addWidget(CBMit, 1);
    BBerechnen = AddPanelButton(this, buttons, Panel1, "Berechnen", &TIntegralForm::BBerechnenClick);
    BKopieren = AddPanelButton(this, buttons, Panel1, "Kopieren", &TIntegralForm::BKopierenClick);
    BSchraffur = AddPanelButton(this, buttons, Panel1, "Schraffur entfernen", &TIntegralForm::BSchraffurClick);
    BSchliessen = AddPanelButton(this, buttons, Panel1, "Schließen", &TIntegralForm::BSchliessenClick);
    buttons->addStretch(1);
    // Another curve is another area, from its own default bounds.
    connect(CBMit, &QComboBox::activated, this, [this] { Compute(true); });

    LTerm = new TElidedLabel(this);
    Memo1 = NewResultMemo(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(LTerm);
    layout->addWidget(Memo1, 1);

    SetTabOrder({EVon, EBis, CBMit, BBerechnen, BKopieren, BSchraffur, BSchliessen, Memo1});
    move(0, kToolTop);
    resize(kIntegralSize);

    // The picture covers the screen: an open window follows each drawing and comes back on top.
    Host().ListenToDrawings([this](const DrawingInfo& drawing) {
        if (!isVisible())
            return;
        // Not fresh: a redraw of the same curves keeps the bounds in the fields.
        Follow(drawing, false);
        BringToFront(this);
    });
}

void TIntegralForm::Follow(const DrawingInfo& drawing, bool fresh)
{
    const std::vector<std::string> others = OtherCurves(drawing.list);
    // Must be compared before drawing_ and others_ are overwritten below, as they still hold the
    // previous drawing.
    const bool changed = fresh || drawing.texts.term != drawing_.texts.term || others != others_;
    drawing_ = drawing;
    LTerm->SetFullText(FromCp("f(x)=" + drawing.texts.term));
    if (!changed) {
        // Zoom, pan or the same curve again: the shading follows by itself.
        Compute(false);
        return;
    }
    // The chosen curve stays chosen while it is in the list.
    const std::string chosen = CBMit->currentIndex() > 0 ? others_[std::size_t(CBMit->currentIndex() - 1)] : "";
    // The chosen term above was read by its index in the old list, so the new list may only be
    // stored now.
    others_ = others;
    {
        const QSignalBlocker block(CBMit);
        CBMit->clear();
        CBMit->addItem(QStringLiteral("mit der x-Achse"));
        int index = 0;
        for (std::size_t i = 0; i < others_.size(); ++i) {
            CBMit->addItem(FromCp("mit " + others_[i]));
            // Entry 0 is the x-axis, so others_[i] stands at i + 1. If the chosen curve has gone,
            // index stays 0 and the area is taken with the x-axis.
            if (others_[i] == chosen)
                index = int(i) + 1;
        }
        CBMit->setCurrentIndex(index);
    }
    // Another curve brings the shading back even if it was removed by the button.
    shadingWanted_ = true;
    Compute(true);
}

// Reads one bound. Text that still equals what ShowResult wrote yields the exact value behind it:
// a zero at pi shows as 3.141593, which is about 3.5E-7 too large, yet the integral still ends at
// pi. Other text is evaluated as a term. On failure value stays untouched and message says why.
bool TIntegralForm::Bound(QLineEdit* field, long double exact, const std::string& shown, long double& value,
                          std::string& message) const
{
    const std::string text = TextOf(field);
    if (text == shown) {
        value = exact;
        return true;
    }
    KeepLastError keep;
    const term::ParsedTerm& t = term::Cached(text);
    // The first complaint wins: a reading error, then an x in the term, then an empty field.
    message = t.ReadingMessage();
    if (message.empty() && t.usesX)
        message = "Die Grenzen d\xFCrfen kein x enthalten.";
    if (message.empty() && IsBlank(text))
        message = "Bitte beide Grenzen eingeben.";
    if (!message.empty())
        return false;
    // Cleared first, so that whatever stands in LastError after TermNumber comes from this bound.
    LastError.clear();
    value = TermNumber(text);
    message = LastError;
    return message.empty();
}

// With defaults the bounds are searched for and then written into the fields; without, they are
// read from the fields.
void TIntegralForm::Compute(bool defaults)
{
    const std::string f = CurveTerm(drawing_.texts.term);
    const std::string g = CBMit->currentIndex() > 0 ? others_[std::size_t(CBMit->currentIndex() - 1)] : "";
    // A default request leaves the bound texts blank, so leftovers in the fields do not count in
    // comparisons. The bindings belong to the request because the value of a term can change while
    // its text stays the same.
    Request request{drawing_.texts.term, f, g, defaults ? "" : TextOf(EVon), defaults ? "" : TextOf(EBis), defaults,
                    BindingOfLine(f), BindingOfLine(g)};
    // The default bounds of this area are still being found: the fields are not filled yet.
    if (!defaults && request_.defaults && work_->Busy() && request_.curve == request.curve && request_.f == f
        && request_.g == g)
        return;
    // While work is running, result_ does not yet belong to request_, so the shortcut holds only
    // when it is idle.
    if (request == request_ && !work_->Busy()) {
        // The same values: only the shading may have to come back.
        Shade(WantShade());
        return;
    }
    long double from = 0, to = 0;
    std::string message;
    if (!defaults && (!Bound(EVon, exactFrom_, shownFrom_, from, message)
                      || !Bound(EBis, exactTo_, shownTo_, to, message))) {
        // A running calculation belongs to older input and must not replace the message. Emptying
        // request_ matters too: after 3, a bad entry and 3 again, the repeat check would otherwise
        // match and leave the message standing.
        work_->Drop();
        request_ = {};
        result_ = {};
        Memo1->setPlainText(FromCp(message));
        Shade(false);
        return;
    }
    request_ = request;
    Memo1->setPlainText(BusyText());
    BKopieren->setEnabled(false);
    // Copied, so the work does not read drawing_, which Follow may replace meanwhile.
    const XRange range = drawing_.xRange;
    // The outer function uses only its own copies and may overwrite from and to; everything that
    // touches the window is left to the function it returns.
    work_->Run([this, request, from, to, range]() mutable -> std::function<void()> {
        if (request.defaults) {
            const IntegralBounds bounds = DefaultIntegralBounds(request.f, range.from, range.to, request.g);
            from = bounds.from;
            to = bounds.to;
        }
        IntegralResult result = ComputeIntegral(request.f, from, to, request.g);
        return [this, request, result = std::move(result), from, to] { ShowResult(request, result, from, to); };
    });
}

void TIntegralForm::ShowResult(const Request& request, const IntegralResult& result, long double from, long double to)
{
    result_ = result;
    if (request.defaults) {
        // The fields show the bounds rounded; behind the text stays the exact zero.
        exactFrom_ = from;
        exactTo_ = to;
        shownFrom_ = BoundText(from);
        shownTo_ = BoundText(to);
        SetTextOf(EVon, shownFrom_);
        SetTextOf(EBis, shownTo_);
        request_ = {request.curve, request.f, request.g, shownFrom_, shownTo_, false};
    }
    std::string text;
    for (const std::string& line : IntegralLines(result))
        text += (text.empty() ? "" : "\n") + line;
    Memo1->setPlainText(FromCp(text));
    BKopieren->setEnabled(true);
    // Stored before Shade, which builds the overlay from it.
    shade_ = {request.curve, request.f, request.g, result.parts};
    // Renewed even if shading is already on, since the parts shown belong to the previous result.
    // A failed result takes the old shading away.
    Shade(WantShade(), true);
}

bool TIntegralForm::WantShade() const
{
    return shadingWanted_ && result_.ok && !result_.parts.empty();
}

// Switches the shading on or off and redraws only on a change, or when renew asks for new parts
// while it is on.
void TIntegralForm::Shade(bool on, bool renew)
{
    BSchraffur->setEnabled(on);
    // The redraw below comes back through Follow: only a change draws again.
    if (on == shaded_ && !(on && renew))
        return;
    if (on)
        Host().SetOverlay(kOverlay, AreaShadingOverlay(shade_));
    else
        Host().RemoveOverlay(kOverlay);
    // Set before the redraw: the nested call through Follow and Compute then finds on equal to
    // shaded_ and returns, instead of redrawing without end.
    shaded_ = on;
    // The drawing command would bring the main window forward; the keys stay in this window. The
    // result can come before the window system has activated a window that was just opened, so
    // the keys are held there too, not only where the user already typed.
    QWidget* keys = isVisible() ? (focusWidget() ? focusWidget() : EVon) : nullptr;
    {
        const KeepKeys keep;
        Host().Redraw(Host().LastDrawing().wholeList);
    }
    // Null while the window is hidden; the focus is then left where it is.
    if (keys)
        HoldFocus(keys);
}

bool TIntegralForm::Busy() const
{
    return work_->Busy();
}

std::vector<std::string> TIntegralForm::Lines() const
{
    return MemoLines(Memo1);
}

bool TIntegralForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == EVon || watched == EBis)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BBerechnenClick(nullptr);
            // The key is used up here and goes no further to the field.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TIntegralForm::BBerechnenClick(QObject*)
{
    // Pressing the button with unchanged values still brings removed shading back, through the
    // repeat branch of Compute.
    shadingWanted_ = true;
    Compute(false);
}

void TIntegralForm::BKopierenClick(QObject*)
{
    QGuiApplication::clipboard()->setText(Memo1->toPlainText());
}

void TIntegralForm::BSchraffurClick(QObject*)
{
    // Must come before Shade: its redraw leads back to Compute, which asks WantShade and would
    // switch the shading on again.
    shadingWanted_ = false;
    Shade(false);
}

void TIntegralForm::BSchliessenClick(QObject*)
{
    close();
}

void TIntegralForm::closeEvent(QCloseEvent* event)
{
    // The shading goes with the window.
    shadingWanted_ = false;
    Shade(false);
    QWidget::closeEvent(event);
}

void TIntegralForm::hideEvent(QHideEvent* event)
{
    // A closed window wants nothing more; it computes afresh when it opens again.
    if (work_->Busy()) {
        work_->Drop();
        // The dropped request never got a result, so it must not pass for a finished one at the
        // next Compute.
        request_ = {};
    }
    QWidget::hideEvent(event);
}
