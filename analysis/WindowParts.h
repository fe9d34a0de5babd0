#pragma once
// The pieces both analysis windows are made of.
#include "platform/QtText.h"

#include <QLabel>
#include <QPlainTextEdit>

// The list window's look: a fixed-width face, so that numbers line up; read-only, no wrap.
inline QPlainTextEdit* NewResultMemo(QWidget* parent)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setFont(PixelFont("Courier New", 13, true));
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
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
