/*
 * Builds the bar, labels and result memo of an analysis window and runs its searches beside the
 * user interface. A derived window first puts its own controls into bar_ and then calls Finish,
 * which must come before Search or ShowAtOnce because both use widgets it creates. Search empties
 * the window and gives the work to work_; the closure that comes back calls Show, which sets
 * points_, the memo and the note together. Marking then reads points_, while copying reads the
 * memo's text.
 */
#include "analysis/WindowParts.h"

#include "analysis/LatestWork.h"
#include "analysis/SpecialPoints.h"
#include "evaluation/NumberText.h"
#include "platform/Screen.h"
#include "rendering/ToolHost.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

QHBoxLayout* NewToolBar(QFrame*& panel, QWidget* window, bool slim)
{
    panel = new QFrame(window);
    panel->setFont(PixelFont("Liberation Sans", 11));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* row = new QHBoxLayout(panel);
    if (slim) {
        panel->setFixedHeight(20);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
    } else {
        row->setContentsMargins(2, 2, 2, 2);
        row->setSpacing(3);
    }
    return row;
}

QPushButton* NewBarButton(QFrame* panel, const char* utf8, std::function<void(QObject*)> handler)
{
    auto* b = new QPushButton(QString::fromUtf8(utf8), panel);
    // setFixedHeight sets the minimum and the maximum alike, so a maximum of 20 tells a slim bar
    // from NewToolBar; another bar's buttons keep their natural height.
    if (panel->maximumHeight() == 20)
        b->setFixedHeight(20);
    b->setAutoDefault(true);
    panel->layout()->addWidget(b);
    // The panel is the connection's context and also the button's parent, so the captured pointer
    // and the connection go together with it.
    QObject::connect(b, &QPushButton::clicked, panel, [b, handler = std::move(handler)] { handler(b); });
    return b;
}

void StackRows(QWidget* window, std::initializer_list<QWidget*> rows, QWidget* growing)
{
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget* w : rows)
        layout->addWidget(w, w == growing ? 1 : 0);
}

void ShowLines(QPlainTextEdit* memo, const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty())
            text += '\n';
        text += line;
    }
    memo->setPlainText(FromCp(text));
}

void MarkInPicture(const std::vector<SpecialPoint>& points, QWidget* window)
{
    // The secant step's red dots, radius 1/20 cm, placed exactly enough for any scale.
    std::vector<std::string> dots;
    for (const SpecialPoint& p : points)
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
    // Must follow Redraw: the dots are painted onto the picture just made and enter no list.
    Host().DrawIntoPicture(dots);
    BringToFront(window);
}

std::string RangeText(const XRange& r)
{
    return "x von " + FormatPattern(r.from, "0.######") + " bis " + FormatPattern(r.to, "0.######");
}

void FollowDrawings(QWidget* window, std::function<void(const DrawingInfo&)> show)
{
    Host().ListenToDrawings([window, show = std::move(show)](const DrawingInfo& drawing) {
        if (!window->isVisible())
            return;
        show(drawing);
        BringToFront(window);
    });
}

TPointListForm::TPointListForm(const char* title, QSize size, bool slim, QWidget* parent)
    : QWidget(parent), work_(new TLatestWork(this))
{
    setWindowTitle(QString::fromUtf8(title));
    setFont(PixelFont("MS Sans Serif", 11));
    bar_ = NewToolBar(Panel1, this, slim);
    resize(size);
}

void TPointListForm::Finish(std::function<void(const DrawingInfo&)> show)
{
    BMarkieren = NewBarButton(Panel1, "Im Schaubild markieren", [this](QObject* b) { BMarkierenClick(b); });
    BKopieren = NewBarButton(Panel1, "Kopieren", [this](QObject* b) { BKopierenClick(b); });
    BSchliessen = NewBarButton(Panel1, "Schließen", [this](QObject* b) { BSchliessenClick(b); });
    // The stretch takes the spare width and so keeps the controls and buttons at the left.
    bar_->addStretch(1);

    LBereich = new TElidedLabel(this);
    Memo1 = NewResultMemo(this);
    LHinweis = NewNoteLabel(this);
    LHinweis->hide();
    StackRows(this, {Panel1, LBereich, Memo1, LHinweis}, Memo1);
    FollowDrawings(this, std::move(show));
}

void TPointListForm::Search(std::function<Found()> search)
{
    // The old points go and both buttons are disabled before the work starts, so neither stale
    // points nor the busy text can be marked or copied.
    points_.clear();
    Memo1->setPlainText(BusyText());
    LHinweis->clear();
    LHinweis->hide();
    BMarkieren->setEnabled(false);
    BKopieren->setEnabled(false);
    work_->Run([this, search = std::move(search)]() -> std::function<void()> {
        // search() runs in the capture, thus on the worker while this closure is being made. The
        // body touches widgets and runs only when the closure is called, with the finished result
        // inside it.
        return [this, found = search()] { Show(found); };
    });
}

void TPointListForm::ShowAtOnce(const Found& found)
{
    work_->Drop();
    Show(found);
}

void TPointListForm::Show(const Found& found)
{
    points_ = found.points;
    ShowLines(Memo1, found.lines);
    LHinweis->setText(FromCp(found.note));
    LHinweis->setVisible(!found.note.empty());
    // A result may have lines but no points: it can be copied, yet there is nothing to mark.
    BMarkieren->setEnabled(!points_.empty());
    BKopieren->setEnabled(true);
}

bool TPointListForm::Busy() const
{
    return work_->Busy();
}

std::vector<std::string> TPointListForm::Lines() const
{
    return MemoLines(Memo1);
}

void TPointListForm::BMarkierenClick(QObject*)
{
    MarkInPicture(points_, this);
}

void TPointListForm::BKopierenClick(QObject*)
{
    QGuiApplication::clipboard()->setText(Memo1->toPlainText());
}

void TPointListForm::BSchliessenClick(QObject*)
{
    hide();
}

void TPointListForm::hideEvent(QHideEvent* event)
{
    // A closed window wants nothing more; it computes afresh when it opens again.
    if (work_->Busy()) {
        // Only unfinished work makes the window forget its request; after a finished search the
        // points and the memo stay as they are.
        work_->Drop();
        ForgetRequest();
    }
    QWidget::hideEvent(event);
}
