/*
 * Binds one letter of the plotted terms to a number and draws what depends on it. The fields and
 * the slider both end in binding_, which Bind passes on only while the window is visible;
 * RedrawSoon then repaints. The buttons read the range again, take the lines of the last drawing
 * that use the letter, and either leave overlays with the host or append lines to the plot list.
 * The locus is traced through work_ and comes back by way of ShowLocus. Hiding the window takes
 * back the binding, the work and the overlays.
 */
#include "analysis/ParameterWindow.h"
#include "analysis/Family.h"
#include "analysis/LatestWork.h"
#include "analysis/SpecialPoints.h"
#include "analysis/ToolPlaces.h"
#include "analysis/WindowParts.h"

#include "platform/QtText.h"
#include "platform/Screen.h"
#include "rendering/PictureScale.h"
#include "rendering/PlotLine.h"
#include "rendering/Renderer.h"
#include "rendering/ToolHost.h"

#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>

TParameterForm* ParameterForm = nullptr;

namespace {

// An overlay is set and removed under its owner's text, so both calls must use the same constant.
// Curves and labels have separate owners because they are registered with different flags.
const char* const kFamilyOwner = "Parameter: Schar";
const char* const kLabelOwner = "Parameter: Schar, Beschriftung";
const char* const kLocusOwner = "Parameter: Ortskurve";

// The locus' own colour, on the black screen as on white paper.
constexpr TColor clLocus = RGB(255, 140, 0);
// More slider positions than a screen has pixels are of no use.
constexpr long kMaxPositions = 100001;

// A field's term, read as a number field is: without the parameter, leaving no message behind.
long double FieldNumber(const std::string& text)
{
    const ParameterScope unbound({});
    const KeepLastError keep;
    return TermNumber(text);
}

// The value as the family writes it, and exactly what that text reads back as.
long double ReadBack(long double value)
{
    return FieldNumber(FamilyValueText(value));
}

// The curve colour of the surface: white on the screen's black ground, black elsewhere.
TColor CurveColor(Surface s) { return s == Surface::Screen ? clWhite : clBlack; }

struct Pixel {
    long long x, y;
};

Pixel PixelOf(const PictureScale& scale, const OverlayFrame& frame, long double x, long double y)
{
    // Only x gets the offset of the area's left edge; y starts at 0. Inside tests the two
    // coordinates accordingly.
    return {MapX(frame.area.width, scale.PositionOfX(x)) + frame.area.left,
            MapY(frame.area.height, scale.PositionOfY(y))};
}

bool Inside(const Pixel& p, const OverlayFrame& frame)
{
    // The bounds are half open: with left = 10 and width = 100, x may run from 10 to 109.
    return p.x >= frame.area.left && p.x < frame.area.left + frame.area.width && p.y >= 0
        && p.y < frame.area.height;
}

// The last place, from left to right, where the member's curve is still inside the picture
// before it leaves it (or reaches the right edge).
std::optional<Pixel> WhereItLeaves(const std::string& member, const OverlayFrame& frame)
{
    const KeepLastError keep;
    std::string termPart;
    long double lower = 0, upper = 0;
    // The interval is split off first, so that RewriteTerm and TermValue get the bare term; its
    // bounds limit the samples below.
    SplitInterval(member, termPart, lower, upper);
    RewriteTerm(termPart);
    if (IsCircleLine(termPart) || IsSegmentLine(termPart))
        return std::nullopt;
    const PictureScale scale = ReadScale(frame.texts);
    constexpr int kSamples = 400;
    std::optional<Pixel> last;
    for (int i = 0; i <= kSamples; ++i) {
        // 401 samples, 0.04 apart: i = 0 gives t = -8, i = 200 gives 0 and i = 400 gives 8. XAt
        // then turns t into the x of the drawing's scale.
        const long double t = -8 + 16.0L * i / kSamples;
        const long double x = scale.XAt(t);
        if (x < lower || x > upper)
            continue;
        const Pixel p = PixelOf(scale, frame, x, TermValue(termPart, x));
        // Overwritten at each sample inside, so a curve that leaves and returns is labelled at its
        // final exit. With no sample inside, the result stays empty and the member gets no label.
        if (Inside(p, frame))
            last = p;
    }
    return last;
}

} // namespace

std::string ParameterTitle(const std::string& plotLine)
{
    const ParameterBinding b = BoundParameter();
    if (b.name == 0 || !UsesParameter(plotLine, b.name))
        return {};
    const std::string n(1, b.name);
    return "f_" + n + "(x) = " + plotLine + ", " + n + " = " + FamilyValueText(b.value);
}

ParameterBinding BindingOfLine(const std::string& plotLine)
{
    const ParameterBinding b = BoundParameter();
    // PointsForm compares this as part of its request. A line without the letter gives the same
    // default binding wherever the slider stands, so its points are not searched again.
    return b.name != 0 && UsesParameter(plotLine, b.name) ? b : ParameterBinding{};
}

TParameterForm::TParameterForm(QWidget* parent) : QWidget(parent), work_(new TLatestWork(this))
{
    setWindowTitle(QStringLiteral("Parameter"));
    setFont(PixelFont("MS Sans Serif", 11));

    auto* fields = new QFrame(this);
    fields->setFont(PixelFont("Liberation Sans", 11));
    fields->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* row = new QHBoxLayout(fields);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(3);
    // Stores the new field in the member passed by reference; the member holds no usable pointer
    // before its call here. The event filter is what makes Enter in the field take effect.
    auto field = [this, row, fields](QLineEdit*& e, const char* label, const char* text, int width) {
        row->addWidget(new QLabel(QString::fromLatin1(label), fields));
        e = new QLineEdit(fields);
        e->setFixedWidth(width);
        RestrictToCp1252(e);
        SetTextOf(e, text);
        e->installEventFilter(this);
        row->addWidget(e);
    };
    field(EName, "Name", "t", 24);
    EName->setMaxLength(1);
    field(EWert, "Wert", "1", 56);
    field(EVon, "von", "-5", 48);
    field(EBis, "bis", "5", 48);
    field(ESchritt, "Schritt", "1/10", 48);
    row->addStretch(1);

    TrackBar1 = new QSlider(Qt::Horizontal, this);
    // With tracking on, valueChanged comes during the drag and not just on release, which is why
    // TrackBar1Change leaves the drawing to RedrawSoon.
    TrackBar1->setTracking(true);
    connect(TrackBar1, &QSlider::valueChanged, this, [this](int k) { TrackBar1Change(k); });

    auto* buttonsPanel = new QFrame(this);
    buttonsPanel->setFont(PixelFont("Liberation Sans", 11));
    auto* buttons = new QHBoxLayout(buttonsPanel);
    buttons->setContentsMargins(2, 2, 2, 2);
    buttons->setSpacing(3);
    auto button = [this, buttons, buttonsPanel](QPushButton*& b, const char* utf8,
                                                void (TParameterForm::*handler)(QObject*)) {
        b = new QPushButton(QString::fromUtf8(utf8), buttonsPanel);
        b->setAutoDefault(true);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, b, handler] { (this->*handler)(b); });
    };
    button(BSchar, "Schar zeichnen", &TParameterForm::BScharClick);
    button(BInDieListe, "In die Liste", &TParameterForm::BInDieListeClick);
    button(BOrtskurve, "Ortskurve", &TParameterForm::BOrtskurveClick);
    CBArt = new QComboBox(buttonsPanel);
    // The kind travels as the item's data and BOrtskurveClick casts it back, so the order of the
    // entries has no meaning.
    for (LocusKind k : {LocusKind::Maxima, LocusKind::Minima, LocusKind::Inflections, LocusKind::Zeros})
        CBArt->addItem(FromCp(LocusKindName(k)), int(k));
    buttons->addWidget(CBArt);
    button(BSchliessen, "Schließen", &TParameterForm::BSchliessenClick);
    buttons->addStretch(1);

    LOrtskurve = NewNoteLabel(this);
    LOrtskurve->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(fields);
    layout->addWidget(TrackBar1);
    layout->addWidget(buttonsPanel);
    layout->addWidget(LOrtskurve);

    SetTabOrder({EName, EWert, EVon, EBis, ESchritt, TrackBar1, BSchar, BInDieListe, BOrtskurve, CBArt,
                 BSchliessen});

    // Right of the main window's place.
    move(kMainPlace.right() + 1 + kToolGap, kMainPlace.top());
    resize(560, sizeHint().height());

    // The button handlers and ShowLocus call Redraw without testing it, and an empty std::function
    // throws, so whatever replaces this default has to be callable.
    Redraw = [] { Host().Redraw(Host().LastDrawing().wholeList); };

    // PlaceSlider computes from value_, from_, to_ and step_, so the fields are read before it.
    ReadName();
    ReadRange();
    ReadValue();
    PlaceSlider();

    // The picture covers the screen: an open window comes back on top after each drawing.
    Host().ListenToDrawings([this](const DrawingInfo&) {
        if (isVisible() && QGuiApplication::platformName() != QLatin1String("offscreen"))
            raise();
    });
}

TParameterForm::~TParameterForm()
{
    // When the base destructor runs, this class's hideEvent can no longer be reached, so a window
    // destroyed while shown gives the letter back here.
    if (isVisible())
        BindParameter({});
}

void TParameterForm::ReadName()
{
    const std::string name = TextOf(EName);
    // Empty text or a character that is no parameter name gives 0, which FamilyLines takes as no
    // parameter at all.
    binding_.name = name.size() == 1 && IsParameterName(name[0]) ? name[0] : 0;
}

void TParameterForm::ReadRange()
{
    from_ = FieldNumber(TextOf(EVon));
    to_ = FieldNumber(TextOf(EBis));
    step_ = FieldNumber(TextOf(ESchritt));
}

void TParameterForm::ReadValue()
{
    // value_ and binding_.value are kept equal: the first places the slider, the second is what
    // the terms are evaluated with.
    value_ = FieldNumber(TextOf(EWert));
    binding_.value = value_;
}

void TParameterForm::PlaceSlider()
{
    // Positions k = 0, 1, ... for von + k*Schritt up to bis; a step the wrong way is turned.
    long double step = step_;
    // From 5 to -5 with step 0.1 the quotient is -100, so the step becomes -0.1 and the positions
    // run downwards.
    if (step != 0 && (to_ - from_) / step < 0)
        step = -step;
    long positions = 1;
    if (step != 0 && std::isfinite(step) && std::isfinite(from_) && std::isfinite(to_)) {
        // From -5 to 5 by 0.1 the quotient is 100, which gives 101 positions, k = 0 to 100. The
        // small factor keeps a quotient rounded to just under 100 from losing the last position.
        const long double n = floorl((to_ - from_) / step * (1 + 1e-12L)) + 1;
        // The clamp comes before the cast, since a count too large for long has no defined
        // conversion; an overflowed quotient gets the maximum as well.
        positions = std::isfinite(n) ? long(std::clamp<long double>(n, 1, kMaxPositions)) : kMaxPositions;
    }
    // The turned sign is kept, because TrackBar1Change multiplies by step_ and the buttons pass it
    // to FamilyValues.
    step_ = step;
    long k = 0;
    // Value 1 with von = -5 and step 0.1 gives k = 60. A value between two positions goes to the
    // nearer one, a value outside the range to an end.
    if (step != 0 && std::isfinite(step))
        k = long(std::clamp<long double>(nearbyintl((value_ - from_) / step), 0, positions - 1));
    // setRange and setValue can emit valueChanged. The flag makes TrackBar1Change ignore that,
    // otherwise a typed value lying between two positions would be replaced by the slider's.
    settingSlider_ = true;
    TrackBar1->setRange(0, int(positions - 1));
    TrackBar1->setPageStep(std::max(1, int(positions / 10)));
    TrackBar1->setValue(int(k));
    settingSlider_ = false;
}

void TParameterForm::Bind()
{
    // A hidden window must not bind the letter; binding_ keeps the wish until showEvent applies
    // it.
    if (isVisible())
        BindParameter(binding_);
}

void TParameterForm::TrackBar1Change(int position)
{
    if (settingSlider_)
        return;
    // Position 60 from -5 by 0.1 gives 1. Going through the text and back makes the bound value
    // exactly the one the field shows.
    value_ = ReadBack(from_ + position * step_);
    binding_.value = value_;
    SetTextOf(EWert, FamilyValueText(value_));
    Bind();
    RedrawSoon();
}

void TParameterForm::RedrawSoon()
{
    // Values come faster than pictures while the slider is dragged: one drawing, of the
    // newest value, once the events so far are handled.
    if (redrawPending_)
        return;
    redrawPending_ = true;
    // With this as context the timer does not fire once the form is gone. Visibility is tested
    // again inside, as the window may have been hidden in between.
    QTimer::singleShot(0, this, [this] {
        // Cleared before drawing, so that a change arriving during the drawing can queue the next
        // one.
        redrawPending_ = false;
        if (isVisible() && Redraw)
            Redraw();
    });
}

bool TParameterForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == EName) {
                ReadName();
            } else if (watched == EWert) {
                ReadValue();
                PlaceSlider();
            } else if (watched == EVon || watched == EBis || watched == ESchritt) {
                // A new range leaves value_ as it is; just the handle moves, to the nearest
                // position of that range.
                ReadRange();
                PlaceSlider();
            } else {
                return QWidget::eventFilter(watched, event);
            }
            Bind();
            RedrawSoon();
            // The key press ends here and does not reach the line edit.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TParameterForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    BindParameter(binding_);
    RedrawSoon();
}

void TParameterForm::hideEvent(QHideEvent* event)
{
    // Closed, the letter means what it always meant; the family and the locus go with it.
    BindParameter({});
    // Dropped before the overlays go, since a trace delivered later would set the locus again
    // through ShowLocus.
    work_->Drop();
    DropOverlays();
    // Called directly: RedrawSoon draws nothing once the window is hidden. It comes last, so that
    // the picture is drawn without the binding and the overlays.
    if (Redraw)
        Redraw();
    QWidget::hideEvent(event);
}

bool TParameterForm::Busy() const
{
    return work_->Busy();
}

void TParameterForm::DropOverlays()
{
    if (!HasHost())
        return;
    Host().RemoveOverlay(kFamilyOwner);
    Host().RemoveOverlay(kLabelOwner);
    Host().RemoveOverlay(kLocusOwner);
}

std::vector<std::string> TParameterForm::FamilyLines() const
{
    std::vector<std::string> lines;
    if (binding_.name == 0)
        return lines;
    const DrawingInfo drawing = Host().LastDrawing();
    // A drawing of the whole list offers all its lines, any other just its single term.
    const std::vector<std::string> drawn = drawing.wholeList ? drawing.list : std::vector<std::string>{drawing.texts.term};
    for (const std::string& line : drawn)
        if (UsesParameter(line, binding_.name))
            lines.push_back(line);
    return lines;
}

void TParameterForm::BScharClick(QObject*)
{
    // Fields typed into without Enter count too.
    ReadRange();
    // Must precede FamilyValues, as it may turn the sign of step_.
    PlaceSlider();
    const std::vector<std::string> lines = FamilyLines();
    const FamilyValueList values = FamilyValues(from_, to_, step_);
    struct Member {
        std::string line, label;
    };
    // One member for each pair of line and value: 2 lines and 11 values give 22 curves.
    std::vector<Member> members;
    for (const std::string& line : lines)
        for (long double v : values.values)
            members.push_back({FamilyMember(line, binding_.name, v), FamilyLabel(binding_.name, v)});
    // Without a valid letter the name is 0, and the sentence says t instead of containing a zero
    // character.
    LOrtskurve->setText(FromCp(lines.empty() ? "Keine Zeile enth\xE4lt " + std::string(1, binding_.name ? binding_.name : 't') + "."
                                             : values.message));
    if (members.empty()) {
        DropOverlays();
        return;
    }
    // The members are captured by copy because the host runs this at later drawings, after the
    // click has returned. The family therefore keeps the values of the click, even when the slider
    // moves.
    Host().SetOverlay(kFamilyOwner, {false, [members](TCanvas& canvas, const OverlayFrame& frame) {
        const bool paper = frame.surface == Surface::Paper;
        for (const Member& m : members)
            DrawGraphLine(false, m.line, canvas, TPenStyle::psSolid, paper ? 2 : 1, CurveColor(frame.surface),
                          frame.area.left, frame.area.height, frame.area.width, paper ? 100 : 50, false,
                          frame.texts, false);
    }});
    Host().SetOverlay(kLabelOwner, {true, [members](TCanvas& canvas, const OverlayFrame& frame) {
        canvas.SetFontSize(8);
        canvas.SetFontColor(CurveColor(frame.surface));
        canvas.SetBrushStyle(TBrushStyle::bsClear);
        // Roughly the width of a character and the height of a line of 8 points.
        const int em = frame.surface == Surface::Paper ? 80 : 7;
        const long long line = 2 * em;
        struct Box {
            long long x, y, wide;
        };
        std::vector<Box> placed;
        const long long right = frame.area.left + frame.area.width;
        for (const Member& m : members) {
            const std::optional<Pixel> p = WhereItLeaves(m.line, frame);
            if (!p)
                continue;
            const long long wide = em * (long long)m.label.size();
            // With em = 7, a label of 3 characters is 21 wide. At p->x = 490 and right = 500 it
            // would end at 514, so it moves to the left of the place, to 466.
            long long x = p->x + em / 2;
            if (x + wide > right)
                x = p->x - wide - em / 2;
            // std::clamp needs its bounds in order; for a label wider than the picture, right -
            // wide lies left of the area, and the max puts the bound back.
            x = std::clamp<long long>(x, frame.area.left, std::max<long long>(frame.area.left, right - wide));
            // Beside the place, on the picture's side of the edge it leaves by.
            const bool low = p->y > frame.area.height / 2;
            long long y = std::clamp<long long>(low ? p->y - line : p->y, 0, frame.area.height - line);
            // Members that leave close together: the labels go one under (or over) the other.
            for (int tries = 0; tries < 20; ++tries) {
                // Boxes that merely touch do not clash: with line = 14, labels at y = 376 and y =
                // 362 can stand together.
                const bool clash = std::any_of(placed.begin(), placed.end(), [&](const Box& b) {
                    return x < b.x + b.wide && b.x < x + wide && y < b.y + line && b.y < y + line;
                });
                if (!clash)
                    break;
                // Moves towards the middle of the picture, up from the lower half and down from
                // the upper. After 20 tries the label is placed where it is.
                y += low ? -line : line;
            }
            placed.push_back({x, y, wide});
            canvas.TextOut(int(x), int(std::clamp<long long>(y, 0, frame.area.height)), m.label);
        }
    }});
    Redraw();
}

void TParameterForm::BInDieListeClick(QObject*)
{
    ReadRange();
    PlaceSlider();
    const FamilyValueList values = FamilyValues(from_, to_, step_);
    std::vector<std::string> members;
    for (const std::string& line : FamilyLines())
        for (long double v : values.values)
            members.push_back(FamilyMember(line, binding_.name, v));
    if (members.empty())
        return;
    Host().AppendPlotLines(members);
    // The new lines show just in a drawing of the whole list; a picture of a single term would not
    // change.
    if (Host().LastDrawing().wholeList)
        Redraw();
}

void TParameterForm::BOrtskurveClick(QObject*)
{
    ReadRange();
    PlaceSlider();
    const std::vector<std::string> lines = FamilyLines();
    if (lines.empty()) {
        LOrtskurve->setText(FromCp("Keine Zeile enth\xE4lt " + std::string(1, binding_.name ? binding_.name : 't') + "."));
        return;
    }
    const DrawingInfo drawing = Host().LastDrawing();
    // The search is limited to the drawing's x-range and to the y values the scale gives at -6 and
    // 6.
    const LocusArea area{drawing.xRange.from, drawing.xRange.to, drawing.scale.YAt(-6), drawing.scale.YAt(6)};
    const LocusKind kind = LocusKind(CBArt->currentData().toInt());
    // The locus follows the first matching line alone, even when several use the letter.
    const std::string line = lines.front();
    const char name = binding_.name;
    const long double from = from_, to = to_;
    LOrtskurve->setText(BusyText());
    // The old locus goes at once, so that it does not stand in the picture while another is being
    // traced.
    Host().RemoveOverlay(kLocusOwner);
    // The trace works on copies, so fields changed meanwhile do not affect it; this is used just
    // in the function it returns.
    work_->Run([this, line, name, from, to, kind, area]() -> std::function<void()> {
        LocusTrace trace = TraceLocus([&](long double t) { return FamilyMember(line, name, t); }, from, to, kind,
                                      area, 200);
        // mutable lets the trace be moved out of the closure instead of copied, so the function
        // delivers its result once.
        return [this, trace = std::move(trace), kind]() mutable { ShowLocus(std::move(trace), kind); };
    });
}

void TParameterForm::ShowLocus(LocusTrace trace, LocusKind kind)
{
    locus_ = std::move(trace);
    std::string text = locus_.branches.empty()
                         ? "Keine " + LocusKindName(kind) + " im sichtbaren Bereich."
                         : LocusSentence(kind, locus_.equation);
    if (!locus_.message.empty())
        text += " (" + locus_.message + ")";
    LOrtskurve->setText(FromCp(text));
    // The overlay gets its own copy, as locus_ is overwritten by the next result.
    const auto branches = locus_.branches;
    Host().SetOverlay(kLocusOwner, {true, [branches](TCanvas& canvas, const OverlayFrame& frame) {
        const PictureScale scale = ReadScale(frame.texts);
        canvas.SetPenColor(clLocus);
        canvas.SetPenStyle(TPenStyle::psSolid);
        canvas.SetPenWidth(frame.surface == Surface::Paper ? 3 : 2);
        constexpr long long kFar = 1LL << 24;   // beyond every picture, within the canvas' range
        for (const std::vector<LocusPoint>& branch : branches) {
            bool first = true;
            for (const LocusPoint& p : branch) {
                const Pixel q = PixelOf(scale, frame, p.x, p.y);
                // A point far outside breaks the line: the next usable point starts with MoveTo,
                // so no stroke joins the two sides of the break.
                if (q.x < -kFar || q.x > kFar || q.y < -kFar || q.y > kFar) {
                    first = true;
                    continue;
                }
                if (first)
                    canvas.MoveTo(int(q.x), int(q.y));
                else
                    canvas.LineTo(int(q.x), int(q.y));
                first = false;
            }
            // A branch of one point is a dot.
            if (branch.size() == 1 && !first)
                canvas.LineTo(canvas.PenX() + 1, canvas.PenY());
        }
    }});
    Redraw();
}

void TParameterForm::BSchliessenClick(QObject*)
{
    // Hiding keeps the form and its fields for the next time; hideEvent does the clearing up.
    hide();
}
