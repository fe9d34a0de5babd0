/*
 * Converts between code page 1252 bytes and Qt's UTF-16 strings, one byte to one code unit, and
 * keeps text that would not survive that trip out of editable widgets. One-line fields refuse an
 * unsuitable edit through a validator, which uses the same lookup as the conversions. Multi-line
 * fields have no validator, so their document is corrected after each change.
 */
#include "platform/QtText.h"
#include "platform/Cp1252.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QValidator>
#include <QWidget>
#include <algorithm>

QString FromCp(const std::string& cp1252)
{
    QString out;
    out.reserve(int(cp1252.size()));
    // Read as unsigned, since a byte such as 0x80 would be negative where plain char is signed.
    for (unsigned char b : cp1252)
        out.append(QChar(char16_t(Cp1252ToUnicode(b))));
    return out;
}

std::string ToCp(const QString& text)
{
    std::string out;
    out.reserve(std::size_t(text.size()));
    for (QChar c : text) {
        auto b = UnicodeToCp1252(c.unicode());
        out += b ? char(*b) : '?';
    }
    return out;
}

bool FitsCp1252(const QString& text)
{
    for (QChar c : text)
        if (!UnicodeToCp1252(c.unicode()))
            return false;
    return true;
}

QFont PixelFont(const char* family, int pixels, bool bold)
{
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Links neighbours pairwise: a, b, c gives (a, b) then (b, c). An empty list or a single widget
// changes nothing.
void SetTabOrder(std::initializer_list<QWidget*> widgets)
{
    QWidget* previous = nullptr;
    for (QWidget* w : widgets) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

std::string TextOf(const QLineEdit* edit) { return ToCp(edit->text()); }
void SetTextOf(QLineEdit* edit, const std::string& cp1252) { edit->setText(FromCp(cp1252)); }

namespace {
class Cp1252Validator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        return FitsCp1252(input) ? Acceptable : Invalid;
    }
};
} // namespace

void RestrictToCp1252(QLineEdit* edit)
{
    // The field is the validator's parent and so deletes it.
    edit->setValidator(new Cp1252Validator(edit));
}

void RestrictToCp1252(QPlainTextEdit* edit)
{
    // Drop what the code page cannot hold as soon as it arrives (typing or pasting).
    QObject::connect(edit->document(), &QTextDocument::contentsChange, edit,
                     [edit](int position, int, int added) {
                         if (added <= 0)
                             return;
                         // For example, 6 reported as added at position 0 with a characterCount of
                         // 6 gives end 5, the last position a cursor can take.
                         QTextDocument* doc = edit->document();
                         // The count may include the document's final paragraph break.
                         int end = std::min(position + added, doc->characterCount() - 1);
                         if (end <= position)
                             return;
                         QTextCursor cur(doc);
                         cur.setPosition(position);
                         cur.setPosition(end, QTextCursor::KeepAnchor);
                         QString inserted = cur.selectedText();
                         // selectedText() shows paragraph breaks as U+2029; line breaks inside a
                         // paragraph (U+2028) are the list window's. Text that only holds them
                         // and code page 1252 is not inserted a second time.
                         auto isBreak = [](QChar c) { return c == QChar(0x2029) || c == QChar(0x2028); };
                         if (std::all_of(inserted.begin(), inserted.end(), [&](QChar c) {
                                 return isBreak(c) || UnicodeToCp1252(c.unicode());
                             }))
                             return;
                         QString kept;
                         for (QChar c : inserted) {
                             if (c == QChar(0x2029))
                                 kept.append(QChar('\n'));
                             else if (UnicodeToCp1252(c.unicode()))
                                 kept.append(c);
                         }
                         // Replaces the selection, which emits contentsChange again from inside
                         // this handler. The nested call finds only permitted characters, or
                         // nothing added, and returns early, which ends the recursion.
                         cur.insertText(kept);
                     });
}
