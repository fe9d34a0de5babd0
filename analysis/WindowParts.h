#pragma once
// The pieces both analysis windows are made of.
#include "analysis/SpecialPoints.h"
#include "platform/QtText.h"
#include "rendering/PictureScale.h"
#include "rendering/ToolHost.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class QFrame;
class QHBoxLayout;
class TLatestWork;

// Shown in a result memo while its work runs beside the drawing.
inline QString BusyText() { return FromCp("wird berechnet \x85"); }

// The list window's look: a fixed-width face, so that numbers line up; read-only. A line
// wider than the window goes on below rather than past the edge.
inline QPlainTextEdit* NewResultMemo(QWidget* parent)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setFont(PixelFont("Courier New", 13, true));
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    memo->setReadOnly(true);
    memo->setTabChangesFocus(true);
    return memo;
}

// A tool window's title and face, and its raised panel of fields and buttons at the top.
inline QFrame* NewToolPanel(QWidget* form, const QString& title)
{
    form->setWindowTitle(title);
    form->setFont(PixelFont("MS Sans Serif", 11));
    auto* panel = new QFrame(form);
    panel->setFont(PixelFont("Liberation Sans", 11));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return panel;
}

// A button of a window's panel that runs the window's handler with itself as the Sender.
template <class Form>
QPushButton* AddPanelButton(Form* form, QBoxLayout* row, QWidget* panel, const char* utf8,
                            void (Form::*handler)(QObject*))
{
    auto* b = new QPushButton(QString::fromUtf8(utf8), panel);
    b->setAutoDefault(true);
    row->addWidget(b);
    QObject::connect(b, &QPushButton::clicked, form, [form, b, handler] { (form->*handler)(b); });
    return b;
}

// A memo's lines in code page 1252; none for an empty memo.
inline std::vector<std::string> MemoLines(const QPlainTextEdit* memo)
{
    std::vector<std::string> lines;
    if (memo->document()->isEmpty())
        return lines;
    for (const QString& l : memo->toPlainText().split(QLatin1Char('\n')))
        lines.push_back(ToCp(l));
    return lines;
}

// A line of plain text above or below the memo.
inline QLabel* NewNoteLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setContentsMargins(4, 2, 4, 2);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// One line that never widens its window: what does not fit is left out in the middle (the
// term's start and the range stay readable), and the whole text is the tool tip.
class TElidedLabel : public QLabel {
public:
    explicit TElidedLabel(QWidget* parent) : QLabel(parent)
    {
        setContentsMargins(4, 2, 4, 2);
        setTextFormat(Qt::PlainText);
    }
    void SetFullText(const QString& text)
    {
        setText(text);
        setToolTip(text);
    }
    QSize sizeHint() const override { return {0, QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect room = contentsRect();
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width()));
    }
};

// The raised strip at a tool window's top for its fields and buttons; `slim` makes it one
// button high. Returns its row.
QHBoxLayout* NewToolBar(QFrame*& panel, QWidget* window, bool slim);
// A button at the end of the strip's row; a click calls the handler with the button as Sender.
QPushButton* NewBarButton(QFrame* panel, const char* utf8, std::function<void(QObject*)> handler);
// The rows from top to bottom; `growing` takes what room is left.
void StackRows(QWidget* window, std::initializer_list<QWidget*> rows, QWidget* growing);

// The memo set to the lines (code page 1252).
void ShowLines(QPlainTextEdit* memo, const std::vector<std::string>& lines);

// «Im Schaubild markieren»: a red dot on each point, in the list when "Alle" is drawn, else
// in this picture only; the window comes back on top.
void MarkInPicture(const std::vector<SpecialPoint>& points, QWidget* window);
// «x von -8 bis 8» in the number texts' form.
std::string RangeText(const XRange& range);

// An open window follows each drawing and comes back on top of the picture.
void FollowDrawings(QWidget* window, std::function<void(const DrawingInfo&)> show);

// A window that lists points of the last drawing: a bar with «Im Schaubild markieren»,
// «Kopieren» and «Schließen» after the window's own controls, a line naming what the list is
// for, the list, and a note below it. The points are found beside the user-interface thread;
// meanwhile the memo says so, and a newer search replaces an older.
class TPointListForm : public QWidget {
public:
    QFrame* Panel1;
    QPushButton* BMarkieren;
    QPushButton* BKopieren;
    QPushButton* BSchliessen;
    TElidedLabel* LBereich;
    QPlainTextEdit* Memo1;
    QLabel* LHinweis;

    // The points of the last search are still being found.
    bool Busy() const;
    const std::vector<SpecialPoint>& Points() const { return points_; }
    // The memo's lines, code page 1252.
    std::vector<std::string> Lines() const;

    void BMarkierenClick(QObject* Sender);
    void BKopierenClick(QObject* Sender);
    void BSchliessenClick(QObject* Sender);

protected:
    // `slim`: a bar one button high. A window puts its own controls into `bar_` first.
    TPointListForm(const char* title, QSize size, bool slim, QWidget* parent);
    // The constructor's last step: the buttons, the rows and the following of drawings.
    void Finish(std::function<void(const DrawingInfo&)> show);

    struct Found {
        std::vector<SpecialPoint> points;
        std::vector<std::string> lines;
        std::string note;   // below the list; none when empty
    };
    // Runs the search on the worker (it must not touch widgets) and shows what it found.
    void Search(std::function<Found()> search);
    // Shown at once, without a search; a search still running is forgotten.
    void ShowAtOnce(const Found& found);
    // What the last search was asked for; forgotten when the window closes with work running.
    virtual void ForgetRequest() = 0;
    void hideEvent(QHideEvent* event) override;

    QHBoxLayout* bar_;   // the bar's row

private:
    void Show(const Found& found);

    std::vector<SpecialPoint> points_;
    TLatestWork* work_;
};
