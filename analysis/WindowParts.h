#pragma once
// The pieces both analysis windows are made of.
#include "platform/QtText.h"
#include "rendering/PictureScale.h"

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
struct SpecialPoint;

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

// The memo's lines (code page 1252), and the memo set to lines.
std::vector<std::string> MemoLines(const QPlainTextEdit* memo);
void ShowLines(QPlainTextEdit* memo, const std::vector<std::string>& lines);

// «Im Schaubild markieren»: a red dot on each point, in the list when "Alle" is drawn, else
// in this picture only; the window comes back on top.
void MarkInPicture(const std::vector<SpecialPoint>& points, QWidget* window);
// «x von -8 bis 8» in the number texts' form.
std::string RangeText(const XRange& range);
