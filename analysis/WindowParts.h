#pragma once
// The pieces both analysis windows are made of.
#include "platform/QtText.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <string>
#include <vector>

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
