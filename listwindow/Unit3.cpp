#include "listwindow/Unit3.h"

#include "evaluation/mathVell.h"
#include "platform/RawPrint.h"
#include "platform/ListFile.h"
#include "mainwindow/Unit1.h"
#include "platform/Cp1252.h"
#include "platform/Dialogs.h"
#include "platform/QtText.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

TForm3* Form3 = nullptr;

namespace {
// Folder part: up to and including the last '/'; the name is the rest.
std::pair<std::string, std::string> SplitPath(const std::string& path)
{
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return {std::string(), path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// Wrapping at word boundaries looks ahead to the end of the word for every screen line, so
// a word of n characters costs time in n squared (a line of 512 KiB without a blank took over
// a minute). Beyond this length a line breaks anywhere instead; ordinary lines are far shorter.
constexpr int kLongLine = 4096;

// A line break inside a paragraph, as opposed to the paragraph break between blocks.
constexpr QChar kLineBreak(0x2028);

// The longest line of a block, whose lines may be broken inside it.
qsizetype LongestLineOf(const QString& block)
{
    qsizetype longest = 0, start = 0;
    for (;;) {
        qsizetype end = block.indexOf(kLineBreak, start);
        longest = std::max(longest, (end < 0 ? block.size() : end) - start);
        if (end < 0)
            return longest;
        start = end + 1;
    }
}

// Every paragraph of the text field costs its document several microseconds to make, which
// half a million empty lines turn into seconds. A text of many lines therefore keeps up to
// kLinesPerBlock of them in one paragraph, joined by line breaks; MemoText() reads both kinds of
// break as a line end. Short texts keep one paragraph per line, as typed.
constexpr int kManyLines = 10000;
constexpr int kLinesPerBlock = 64;
constexpr int kCharsPerBlock = 2048;

// `text` with '\n' line ends; returns it with lines grouped into paragraphs when there are many.
QString GroupLines(const QString& text)
{
    if (text.count(QLatin1Char('\n')) <= kManyLines)
        return text;
    QString out;
    out.reserve(text.size());
    int lines = 0;
    qsizetype blockStart = 0;
    for (QChar c : text) {
        if (c != QLatin1Char('\n')) {
            out.append(c);
            continue;
        }
        if (++lines >= kLinesPerBlock || out.size() - blockStart >= kCharsPerBlock) {
            out.append(QLatin1Char('\n'));
            blockStart = out.size();
            lines = 0;
        } else {
            out.append(kLineBreak);
        }
    }
    return out;
}

bool HasLongLine(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end - start > std::size_t(kLongLine))
            return true;
        start = end + 1;
    }
    return false;
}
} // namespace

void PlaceRightOf(QWidget* button, const QWidget* previous)
{
    button->setGeometry(previous->x() + previous->width(), previous->y(), button->width(),
                        previous->height());
}

TForm3::TForm3(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(FromCp("Liste (Hinweis: Klick auf Schaubild => Men\xFC verschwindet bzw. erscheint)"));
    setFont(PixelFont("MS Sans Serif", 11));

    Panel1 = new QFrame(this);
    // DejaVu Sans, which "MS Sans Serif" maps to, is too wide for the designed button widths;
    // Liberation Sans comes closer to the old face.
    Panel1->setFont(PixelFont("Liberation Sans", 11));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setFixedHeight(20);
    auto button = [this](QPushButton*& b, const char* caption, int width,
                         void (TForm3::*handler)(QObject*)) {
        b = new QPushButton(QString::fromLatin1(caption), Panel1);
        // As made, unless the caption needs more at this screen's scale: it keeps a margin.
        b->resize(std::max(width, b->fontMetrics().horizontalAdvance(b->text()) + 12), 20);
        // Enter on a focused button presses it, as on the buttons of a form.
        b->setAutoDefault(true);
        connect(b, &QPushButton::clicked, this, [this, b, handler] { (this->*handler)(b); });
    };
    button(BZurueck, "Alle Schaubilder zeigen", 115, &TForm3::BZurueckClick);
    button(BOk, "OK", 30, &TForm3::BOkClick);
    button(BAbbruch, "Abbruch", 50, &TForm3::BAbbruchClick);
    button(BSpeichern, "Speichern", 65, &TForm3::BSpeichernClick);
    button(BEinlesen, "Einlesen", 48, &TForm3::BEinlesenClick);
    button(BDrucken, "Drucken", 57, &TForm3::BDruckenClick);

    Memo1 = new QPlainTextEdit(QStringLiteral("Memo1"), this);
    Memo1->setFont(PixelFont("Courier New", 13, true));
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setTabChangesFocus(true);
    RestrictToCp1252(Memo1);
    Memo1->installEventFilter(this);
    // A long line typed or pasted switches to breaking anywhere, as a loaded one does.
    connect(Memo1->document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        if (settingText_ || added <= 0 || Memo1->wordWrapMode() == QTextOption::WrapAnywhere)
            return;
        QTextDocument* doc = Memo1->document();
        for (QTextBlock b = doc->findBlock(position); b.isValid() && b.position() <= position + added;
             b = b.next()) {
            if (b.length() > kLongLine && LongestLineOf(b.text()) > kLongLine) {
                Memo1->setWordWrapMode(QTextOption::WrapAnywhere);
                return;
            }
        }
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(Memo1, 1);

    SetTabOrder({BZurueck, BOk, BSpeichern, BEinlesen, BAbbruch, BDrucken, Memo1});

    // Outer 660 x 375 with a sizeable frame and a caption around the client area.
    move(290, 397);
    resize(652, 344);
    FormCreate();
}

void TForm3::FormCreate()
{
    BZurueck->setGeometry(0, 0, BZurueck->width(), Panel1->height());
    PlaceRightOf(BOk, BZurueck);
    PlaceRightOf(BAbbruch, BOk);
    PlaceRightOf(BSpeichern, BAbbruch);
    PlaceRightOf(BEinlesen, BSpeichern);
    PlaceRightOf(BDrucken, BEinlesen);
}

bool TForm3::eventFilter(QObject* watched, QEvent* event)
{
    // Shift+Enter would insert a line separator, which code page 1252 cannot hold:
    // make it an ordinary line end.
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & Qt::ShiftModifier) && !Memo1->isReadOnly()) {
            Memo1->textCursor().insertBlock();
            Memo1->ensureCursorVisible();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the text ----

std::string TForm3::MemoText() const
{
    // toPlainText() would turn no-break spaces into blanks; the raw text keeps them.
    const QString raw = Memo1->document()->toRawText();
    std::string out;
    out.reserve(std::size_t(raw.size()));
    for (QChar c : raw) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            out += "\r\n";
        } else {
            auto b = UnicodeToCp1252(c.unicode());
            out += b ? char(*b) : '?';
        }
    }
    return out;
}

void TForm3::SetMemoText(const std::string& cp1252)
{
    QString text = FromCp(cp1252);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Memo1->setWordWrapMode(HasLongLine(cp1252) ? QTextOption::WrapAnywhere
                                               : QTextOption::WrapAtWordBoundaryOrAnywhere);
    settingText_ = true;
    Memo1->setPlainText(GroupLines(text));
    settingText_ = false;
}

std::vector<std::string> TForm3::MemoLines() const
{
    const std::string text = MemoText();
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// ---- buttons ----

bool TForm3::TakeOver()
{
    std::vector<std::string> lines = MemoLines();
    // Only a non-blank first line becomes the term.
    std::string term = !lines.empty() && !IsBlank(lines[0]) ? lines[0] : std::string();
    std::erase_if(lines, [](const std::string& line) { return IsBlank(line); });
    // The list file could not hold more, and the next start would lose it.
    if (!FitsAList(EncodeListLines(lines))) {
        ShowMessage("Die Liste ist zu gro\xDF und wird nicht \xFC" "bernommen.\rSie darf h\xF6"
                    "chstens " + SizeText(kMaxListBytes) + " umfassen, eine Zeile h\xF6" "chstens "
                    + SizeText(kMaxLineBytes) + ".");
        return false;
    }
    Form1->PlotListSet(lines);
    Form1->SetTerm(term);
    hide();
    return true;
}

bool TForm3::TooLargeToTakeOver() const
{
    std::size_t bytes = 0;
    for (const std::string& line : MemoLines()) {
        if (line.size() > kMaxLineBytes)
            return true;
        if (!IsBlank(line))
            bytes += line.size() + 2;
    }
    return bytes > kMaxListBytes;
}

void TForm3::BOkClick(QObject*)
{
    TakeOver();
}

void TForm3::BAbbruchClick(QObject*)
{
    hide();
}

void TForm3::BZurueckClick(QObject*)
{
    // A list too large to take over is refused before anything is drawn.
    if (TooLargeToTakeOver()) {
        TakeOver();
        return;
    }
    // When "Alle" was unchecked, checking it draws the old list at once.
    Form1->CBAlle->setChecked(true);
    BOkClick(nullptr);
    Form1->Schaubild1Click(nullptr);
}

std::optional<std::string> TForm3::AskListPath(FileDialogKind kind)
{
    // Both dialogs start from the last path; a cancel keeps only its name, so the next
    // dialog opens in the default folder.
    auto [folder, name] = SplitPath(LastListPath);
    auto chosen = RunFileDialog(kind, folder, name);
    if (!chosen)
        LastListPath = name;
    return chosen;
}

void TForm3::BSpeichernClick(QObject*)
{
    auto chosen = AskListPath(FileDialogKind::Save);
    if (!chosen)
        return;
    std::string error;
    const std::string text = MemoText();
    // "Einlesen" would refuse a larger file.
    if (!FitsAList(text)) {
        ShowMessage(FileMessage(*chosen, "wird nicht gespeichert",
                                "Die Liste ist gr\xF6\xDF" "er als " + SizeText(kMaxListBytes)
                                + " oder hat eine Zeile von mehr als " + SizeText(kMaxLineBytes)));
        return;
    }
    if (!WriteFileAtomically(*chosen, text, error)) {
        ShowMessage(FileMessage(*chosen, "kann nicht gespeichert werden", error));
        return;
    }
    LastListPath = *chosen;
}

void TForm3::BEinlesenClick(QObject*)
{
    auto chosen = AskListPath(FileDialogKind::Open);
    if (!chosen)
        return;
    std::string bytes, error;
    bool tooLarge = false;
    if (!ReadFileBytes(*chosen, bytes, error, kMaxListBytes, &tooLarge)) {
        if (tooLarge)
            ShowMessage(FileMessage(*chosen, "ist zu gro\xDF f\xFCr das Textfeld",
                                    "Es fasst h\xF6" "chstens " + SizeText(kMaxListBytes) + ", eine Zeile h\xF6"
                                    "chstens " + SizeText(kMaxLineBytes)));
        else
            ShowMessage(FileMessage(*chosen, "kann nicht ge\xF6" "ffnet werden", error));
        return;
    }
    // Lone line ends become CR LF, and "OK" ends the last line: either may make the text larger
    // than any list the program writes.
    std::string text = NormalizeLineEnds(bytes);
    if (!FitsAList(text)) {
        ShowMessage(FileMessage(*chosen, "ist zu gro\xDF f\xFCr das Textfeld",
                                "Es fasst h\xF6" "chstens " + SizeText(kMaxListBytes) + ", eine Zeile h\xF6"
                                "chstens " + SizeText(kMaxLineBytes)));
        return;
    }
    SetMemoText(text);
    LastListPath = *chosen;
}

void TForm3::BDruckenClick(QObject*)
{
    // Six blanks make the left margin; only the final form feed ends the page. A printer that
    // refused one line refuses the next as well: the first failure ends the printing, and the
    // user hears of it once.
    TRawPrintResult failure = TRawPrintResult::Printed;
    for (const std::string& line : MemoLines()) {
        failure = PrintToDefaultPrinter("      " + line + "\r\n");
        if (failure != TRawPrintResult::Printed)
            break;
    }
    if (failure == TRawPrintResult::Printed)
        failure = PrintToDefaultPrinter("\f");
    if (failure != TRawPrintResult::Printed)
        ShowMessage(std::string("Die Liste kann nicht gedruckt werden: ")
                    + (failure == TRawPrintResult::NoPrinter
                           ? "Es ist kein Drucker eingerichtet."
                           : "Der Drucker hat den Auftrag nicht angenommen."));
}
