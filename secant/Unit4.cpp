/*
 * Runs the secant method in a window, one step per click, with a table here and the matching lines
 * in Form1's graph. BnextClick takes its pair from the start fields while StepIndex is below 2 and
 * from NextX1 and NextX2 afterwards, passes it with the memo text to SecantStep and spreads the
 * result over fields, memo and plot list. The memo widget is the only store of the table, so
 * whatever is typed there goes into the next step. The commands work directly on Form1, which must
 * exist before they run.
 */
#include "secant/Unit4.h"

#include "evaluation/NumberText.h"
#include "evaluation/mathVell.h"
#include "mainwindow/Unit1.h"
#include "platform/Dialogs.h"
#include "platform/QtText.h"
#include "platform/Screen.h"
#include "secant/SecantText.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

TForm4* Form4 = nullptr;
int StepIndex = 0;
double NextX1 = 0;
double NextX2 = 0;

namespace {
// The table starts below the last row of controls ("y =", Eym, "Lupe"), which ends at 101.
constexpr int kTableTop = 104;
// Height and width at the start only; eventFilter fits the table to the window at each resize.
constexpr int kTableHeight = 398;
constexpr int kClientWidth = 804;


// Makes a label end at or before `right`, in the parent's coordinates. The font shrinks, down to 8
// pixels, only while the text is wider than the whole space from 0 to `right`. After that the
// label stays in place if it fits, or moves left: with left = 128, right = 150 and a text 30 wide
// it goes to 120.
void FitLabel(QLabel* label, int right)
{
    QFont f = label->font();
    while (QFontMetrics(f).horizontalAdvance(label->text()) > right && f.pixelSize() > 8)
        f.setPixelSize(f.pixelSize() - 1);
    label->setFont(f);
    const int wanted = QFontMetrics(f).horizontalAdvance(label->text());
    const QRect g = label->geometry();
    if (g.left() + wanted <= right)
        label->setGeometry(g.left(), g.top(), std::max(g.width(), wanted), g.height());
    else
        label->setGeometry(std::max(0, right - wanted), g.top(), wanted, g.height());
}

// Joined with one of the two sentences below; the \r at the end separates them. These are code
// page 1252 bytes like the other texts, so \xC4 is a capital A umlaut.
const std::string kStartNotANumber = "Fehler: Startwert ist keine Zahl!\r";
const std::string kSetToMinus10 = "(Er wird auf -10 gesetzt. \xC4ndere ihn gegebenenfalls.";
const std::string kSetTo10 = "(Er wird auf 10 gesetzt. \xC4ndere ihn gegebenenfalls.";
const std::string kSameSign =
    "Sie starten mit zwei Werten, bei denen f gleiches Vorzeichen hat. Ob das gut geht?";
} // namespace

// ---- radio group ----

TRadioGroup::TRadioGroup(const std::vector<const char*>& items, QWidget* parent)
    : QGroupBox(parent), group_(new QButtonGroup(this))
{
    // The first 12 pixels are left to the frame. Two items of 17 pixels end at 46, inside the
    // height of 49 that BuildControls gives the group.
    int y = 12;
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(items[i]), this);
        b->setGeometry(8, y, 115, 17);
        y += 17;
        // The button's id is its index, which lets ItemIndex return checkedId directly, including
        // the -1 for no selection.
        group_->addButton(b, int(i));
        items_.push_back(b);
    }
}

int TRadioGroup::ItemIndex() const { return group_->checkedId(); }

void TRadioGroup::SetItemIndex(int index)
{
    // An index outside the list, not just -1, clears the selection.
    if (index >= 0 && index < int(items_.size())) {
        items_[std::size_t(index)]->setChecked(true);
        return;
    }
    // An exclusive group will not let its last checked button go.
    group_->setExclusive(false);
    for (QRadioButton* b : items_)
        b->setChecked(false);
    // Must be switched on again, or several buttons could be checked together.
    group_->setExclusive(true);
}

// ---- the window ----

TForm4::TForm4(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Sekantenverfahren"));
    setFont(PixelFont("MS Sans Serif", 11));
    // Must be set before the first show; setting it later hides the window.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    BuildControls();
    BuildMenu();
    move(246, 89);
    // The menu bar takes its height from the window, so it is added to leave 104 + 398 pixels for
    // controls and table. Its size hint counts the entries, hence the call after BuildMenu.
    resize(kClientWidth, menuBar()->sizeHint().height() + kTableTop + kTableHeight);
}

void TForm4::BuildControls()
{
    client_ = new QWidget(this);
    setCentralWidget(client_);
    // Lets eventFilter see the resizing of the client area.
    client_->installEventFilter(this);
    const QFont labelFont = PixelFont("MS Sans Serif", 13);
    auto label = [this, &labelFont](int x, int y, int w, int h, const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), client_);
        l->setFont(labelFont);
        l->setGeometry(x, y, w, h);
        return l;
    };
    auto edit = [this](int x, int y, int w, int h) {
        auto* e = new QLineEdit(QStringLiteral(" "), client_);
        e->setGeometry(x, y, w, h);
        RestrictToCp1252(e);
        return e;
    };
    auto button = [this](int x, int y, int w, int h, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), client_);
        b->setGeometry(x, y, w, h);
        return b;
    };

    Label1 = label(0, 0, 60, 20, "Startwerte");
    EStart1 = edit(64, 0, 160, 20);
    EStart1->setFont(PixelFont("Courier New", 16));
    EStart1->setTextMargins(0, 0, 0, 0);
    // Only this start field reacts to Enter; eventFilter passes the key on to EStart1KeyDown.
    EStart1->installEventFilter(this);
    EStart2 = edit(232, 0, 160, 21);
    Bnext = button(408, 0, 153, 25, "Berechne nächste Sekante");
    Label2 = label(0, 24, 47, 16, "y-Werte");
    Ey1 = edit(64, 24, 160, 21);
    Ey2 = edit(232, 24, 160, 21);
    CBSekante = new QCheckBox(QStringLiteral("Strecke"), client_);
    CBSekante->setGeometry(408, 32, 57, 17);
    // Set before the toggled signal is connected below, so no handler runs; the caption already
    // matches the checked state.
    CBSekante->setChecked(true);
    RadioGroup1 = new TRadioGroup({"Sekantenverfahren", "Regula Falsi"}, client_);
    RadioGroup1->setGeometry(416, 48, 129, 49);
    Label3 = label(0, 56, 147, 16, "Nullstelle der Sekante x=");
    Exm = edit(152, 56, 160, 21);
    Button1 = button(352, 56, 57, 20, "löschen");
    Label4 = label(128, 80, 17, 16, "y =");
    Eym = edit(152, 80, 160, 21);
    BLupe = button(352, 80, 57, 20, "Lupe");

    Memo1 = new QPlainTextEdit(client_);
    Memo1->setFont(PixelFont("Courier New", 13));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab leaves the table instead of writing a tab character into it.
    Memo1->setTabChangesFocus(true);
    Memo1->setGeometry(0, kTableTop, kClientWidth, kTableHeight);
    RestrictToCp1252(Memo1);

    // The label font's stand-in may be wider than the designed one: a label that would run into
    // its field gets as much room to the left as there is, and a smaller font only if that fails.
    FitLabel(Label1, EStart1->x() - 2);
    FitLabel(Label2, Ey1->x() - 2);
    FitLabel(Label3, Exm->x() - 2);
    FitLabel(Label4, Eym->x() - 2);

    SetTabOrder({EStart1, Bnext, Button1, BLupe, CBSekante, EStart2, Ey1, Ey2, Exm, Eym, Memo1,
                 RadioGroup1->Item(0), RadioGroup1->Item(1)});

    connect(Bnext, &QPushButton::clicked, this, [this] { BnextClick(Bnext); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
    connect(BLupe, &QPushButton::clicked, this, [this] { BLupeClick(BLupe); });
    // toggled: on a click and when code changes the state.
    connect(CBSekante, &QCheckBox::toggled, this, [this](bool) { CBSekanteClick(CBSekante); });
}

void TForm4::BuildMenu()
{
    QMenuBar* bar = menuBar();
    // Binds an action to a handler and passes the action itself as Sender, so menu items and
    // buttons share one handler signature.
    auto hook = [this](QAction* a, void (TForm4::*handler)(QObject*)) {
        connect(a, &QAction::triggered, this, [this, a, handler] { (this->*handler)(a); });
        return a;
    };
    Datei1 = hook(bar->addAction(QString::fromUtf8("Zurück")), &TForm4::Datei1Click);
    Erluterung1 = hook(bar->addAction(QString::fromUtf8("Erläuterung")), &TForm4::Erluterung1Click);
    Beispiele1 = bar->addMenu(QStringLiteral("Beispiele"));
    // Member names and captions do not run in step: Beispiel12 is "Beispiel 1", Beispiel11 is
    // "Beispiel 2" and Beispiel21 is "Beispiel 3". Go by the caption when changing an example.
    Beispiel12 = hook(Beispiele1->addAction(QStringLiteral("Beispiel 1")), &TForm4::Beispiel12Click);
    Beispiel11 = hook(Beispiele1->addAction(QStringLiteral("Beispiel 2")), &TForm4::Beispiel11Click);
    Beispiel21 = hook(Beispiele1->addAction(QStringLiteral("Beispiel 3")), &TForm4::Beispiel21Click);
    Beispiel41 = hook(Beispiele1->addAction(QStringLiteral("Beispiel 4")), &TForm4::Beispiel41Click);
}

bool TForm4::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EStart1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            EStart1KeyDown(key);
            // The key is used up here and does not reach the line edit.
            return true;
        }
    }
    // The table fills the window below the controls, whatever its size.
    if (watched == client_ && event->type() == QEvent::Resize)
        Memo1->setGeometry(0, kTableTop, client_->width(), std::max(0, client_->height() - kTableTop));
    return QMainWindow::eventFilter(watched, event);
}

void TForm4::KeepOnTop()
{
    // The stay-on-top flag is only a hint to the window manager; the graph window is raised
    // at every drawing.
    if (isVisible() && QGuiApplication::platformName() != QLatin1String("offscreen"))
        raise();
}

std::string TForm4::MemoText() const
{
    // Raw text keeps non-breaking spaces; block and line separators become '\n'.
    QString text = Memo1->document()->toRawText();
    // The document separates blocks with U+2029 and breaks inside a block with U+2028. Both must
    // become '\n', because the header test and AppendLine look for that character alone.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return ToCp(text);
}

void TForm4::SetMemoText(const std::string& text)
{
    // Replaces the whole document, which puts the cursor back at the start.
    Memo1->setPlainText(FromCp(text));
    // Like a line added to the table: the end comes into view.
    Memo1->moveCursor(QTextCursor::End);
    Memo1->ensureCursorVisible();
}

// ---- the step ----

void TForm4::EStart1KeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        BnextClick(nullptr);
}

void TForm4::BnextClick(QObject* Sender)
{
    // Read anew at each click, so a term changed in Form1 during a run applies from the next step
    // on, with the pair reached so far.
    const std::string term = Form1->Term();
    double x1 = 0, x2 = 0;
    if (StepIndex >= 2) {
        x1 = NextX1;
        x2 = NextX2;
    } else {
        try {
            // TermNumber reports an unreadable text through LastError, so it is cleared before
            // each call and looked at right after it.
            LastError.clear();
            x1 = StoreDouble(TermNumber(TextOf(EStart1)));
            if (!LastError.empty()) {
                ShowMessage(kStartNotANumber + kSetToMinus10);
                SetTextOf(EStart1, "-10");
                // Leaves StepIndex below 2: the next click reads the start fields again, with the
                // value just filled in.
                return;
            }
            LastError.clear();
            // Equal start values are turned away like an unreadable one, since two equal points
            // define no secant.
            x2 = StoreDouble(TermNumber(TextOf(EStart2)));
            if (!LastError.empty() || x1 == x2) {
                ShowMessage(kStartNotANumber + kSetTo10);
                SetTextOf(EStart2, "10");
                return;
            }
            const double y1 = StoreDouble(TermValue(term, x1));
            const double y2 = StoreDouble(TermValue(term, x2));
            // These fields show the values at the start points; later steps do not write them.
            SetTextOf(Ey1, GeneralNumber(y1));
            SetTextOf(Ey2, GeneralNumber(y2));
            // Only a warning, the step follows all the same: the secant method may converge
            // without a change of sign. The product is formed in long double to give large and
            // tiny values more room.
            if (static_cast<long double>(y1) * y2 > 0)
                ShowMessage(kSameSign);
        } catch (const StepFault& fault) {
            ShowMessage(fault.what());
            return;
        }
        // Reached only with two usable start values. From here on clicks take the other branch and
        // ignore the start fields.
        StepIndex = 2;
    }
    ++StepIndex;

    // With no radio button chosen ItemIndex is -1, which counts as the plain secant method.
    const SecantStepResult r = SecantStep(term, x1, x2, CBSekante->isChecked(),
                                          RadioGroup1->ItemIndex() == 1, MemoText());
    // Skipping an unchanged text keeps the cursor and the scroll position. This comes before the
    // outcome is looked at, so the lines written ahead of a fault or for a root are shown too.
    if (r.memo != MemoText())
        SetMemoText(r.memo);
    if (r.outcome == SecantStepResult::Outcome::Fault) {
        ShowMessage(r.fault);
        return;
    }
    // The root's line is already in the memo. The result holds no next pair in this case, just the
    // initial zeros, so nothing below may be copied from it.
    if (r.outcome == SecantStepResult::Outcome::Root)
        return;
    SetTextOf(Exm, r.exm);
    SetTextOf(Eym, r.eym);
    NextX1 = r.nextX1;
    NextX2 = r.nextX2;
    // Each step adds three lines and removes none, so the graph collects the secants of a run
    // until ResetSecantPlot empties the list. They go in before the redraw.
    for (const std::string& line : r.plotLines)
        Form1->PlotListAdd(line);
    Form1->Schaubild1Click(Sender);
    Form1->show();
    BringToFront(Form1);
    // Comes last, because bringing Form1 to the front would otherwise leave this window behind it.
    KeepOnTop();
}

// ---- the other commands ----

void TForm4::Button1Click(QObject*)
{
    // Makes the next click read the start fields again; without it the old pair would carry on.
    StepIndex = 0;
    SetTextOf(EStart1, "-10");
    SetTextOf(EStart2, "10");
    Memo1->clear();
    ResetSecantPlot();
}

void TForm4::BLupeClick(QObject* Sender)
{
    // Before the first step NextX1 and NextX2 hold no pair of this run, and without plotted lines
    // there is nothing to magnify.
    if (StepIndex < 2 || Form1->PlotListCount() < 2)
        return;
    const std::string term = Form1->Term();
    const double a = NextX1;
    const double b = NextX2;
    // All three scale values are worked out before a field is written, so a fault leaves Form1's
    // scale as it was. Ey0 is not touched: the magnifier moves the view along x only.
    try {
        const double fa = StoreDouble(TermValue(term, a));
        const double fb = StoreDouble(TermValue(term, b));
        const LupeScale s = MagnifierScale(a, b, fa, fb);
        SetTextOf(Form1->ELEx, GeneralNumber(s.lex));
        SetTextOf(Form1->ELEy, GeneralNumber(s.ley));
        SetTextOf(Form1->Ex0, GeneralNumber(s.x0));
    } catch (const StepFault& fault) {
        ShowMessage(fault.what());
        return;
    }
    Form1->Schaubild1Click(Sender);
    Form1->show();
    BringToFront(Form1);
    KeepOnTop();
}

void TForm4::CBSekanteClick(QObject*)
{
    // The caption names what the next secant will be, a segment or a full line. Lines already in
    // the plot list stay as they are.
    CBSekante->setText(CBSekante->isChecked() ? QStringLiteral("Strecke") : QStringLiteral("Gerade"));
}

void TForm4::Datei1Click(QObject*)
{
    // Hiding keeps the memo, the fields and the step state, so the run can go on when the window
    // is shown again.
    hide();
    Form1->show();
    BringToFront(Form1);
}

void TForm4::Erluterung1Click(QObject*)
{
    std::string text;
    const auto& lines = ExplanationLines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\n" : "") + lines[i];
    // Written directly instead of through SetMemoText, which would scroll to the end; the
    // explanation is to be read from its top. It takes the table's place, and the next step,
    // finding no header, starts a new table.
    Memo1->setPlainText(FromCp(text));
}

void TForm4::Beispiel12Click(QObject*)
{
    // f(1) = -2 and f(2) = 1 enclose the root 1.7321. The term is set before ResetSecantPlot,
    // whose last call goes to Form1 and should meet the new term.
    SetTextOf(EStart1, "1");
    SetTextOf(EStart2, "2");
    Form1->SetTerm("x^2 - 3");
    ResetSecantPlot();
}

void TForm4::Beispiel11Click(QObject*)
{
    // The signs differ here as well: f(-4) = 5 and f(-3) = -3.875.
    SetTextOf(EStart1, "-4");
    SetTextOf(EStart2, "-3");
    Form1->SetTerm("1/8*x^4-2*x^2-x+1");
    ResetSecantPlot();
}

void TForm4::Beispiel21Click(QObject*)
{
    // Borrows term and reset from the example before, then overwrites its start values; the order
    // matters. f(-0.1) is about 1.08 and f(1) = -1.875, so another root of the same term is
    // enclosed.
    Beispiel11Click(nullptr);
    SetTextOf(EStart1, "-0,1");
    SetTextOf(EStart2, "1");
}

void TForm4::Beispiel41Click(QObject*)
{
    SetTextOf(EStart1, "13");
    SetTextOf(EStart2, "15");
    Form1->SetTerm("sin(x)  - x*cos(x)");
    ResetSecantPlot();
    // Must follow ResetSecantPlot, which sets both scales to 1. Newton1Click is then called a
    // second time, now with the smaller scale that suits start values as far out as 13 and 15.
    SetTextOf(Form1->ELEx, "1/10");
    SetTextOf(Form1->ELEy, "1/10");
    Form1->Newton1Click(nullptr);
}

void ResetSecantPlot()
{
    // List and scale fields are put back first, so that Newton1Click finds them in their new
    // state. StepIndex is not set here; Button1Click does that itself before calling.
    Form1->PlotListClear();
    SetTextOf(Form1->ELEx, "1");
    SetTextOf(Form1->ELEy, "1");
    SetTextOf(Form1->Ex0, "0");
    SetTextOf(Form1->Ey0, "0");
    Form1->Newton1Click(nullptr);
}
