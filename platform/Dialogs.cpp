#include "platform/Dialogs.h"
#include "platform/Cp1252.h"
#include "platform/QtText.h"
#include "platform/Translations.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

std::function<void(const std::string&)> ShowMessageHook;
std::function<std::optional<std::string>(FileDialogKind, const std::string&, const std::string&)>
    FileDialogHook;
std::function<std::optional<FileDialogChoice>(FileDialogKind, const std::string&, const std::string&,
                                              const std::vector<std::string>&)>
    FilteredFileDialogHook;

namespace {
QPointer<QWidget> clearOfWindow;
QPointer<QWidget> clearOfLowest;

// Where a box would stand over its parent; moved below the kept area (or above it, or beside
// it) when it would cover it, always inside the screen's available area.
void PlaceClearOfMainWindow(QDialog& box, QWidget* parent, QScreen* screen)
{
    if (!clearOfWindow || !clearOfLowest || !clearOfWindow->isVisible())
        return;
    const QRect avail = screen->availableGeometry();
    const QRect frame = clearOfWindow->frameGeometry();
    const QRect kept(frame.topLeft(),
                     QPoint(frame.right(), clearOfLowest->mapToGlobal(QPoint(0, clearOfLowest->height())).y()));
    // The box's own frame is not known before it shows; the main window's is a fair guess.
    const QSize decoration = frame.size() - clearOfWindow->size();
    box.adjustSize();
    QRect r(QPoint(0, 0), box.size() + decoration);
    r.moveCenter(parent && parent->isVisible() ? parent->window()->frameGeometry().center() : avail.center());
    auto inside = [&](QRect q) {
        q.moveLeft(std::clamp(q.left(), avail.left(), std::max(avail.left(), avail.right() - q.width() + 1)));
        q.moveTop(std::clamp(q.top(), avail.top(), std::max(avail.top(), avail.bottom() - q.height() + 1)));
        return q;
    };
    r = inside(r);
    if (!r.intersects(kept))
        return;
    constexpr int gap = 8;
    QRect below = r, above = r, right = r, left = r;
    below.moveTop(kept.bottom() + 1 + gap);
    above.moveBottom(kept.top() - 1 - gap);
    right.moveLeft(kept.right() + 1 + gap);
    left.moveRight(kept.left() - 1 - gap);
    for (const QRect& q : {below, above, right, left}) {
        if (avail.contains(q)) {
            box.move(q.topLeft());
            return;
        }
    }
    const QRect fallback = inside(below);
    box.move(fallback.topLeft());
}
} // namespace

void KeepMessagesClearOf(QWidget* window, QWidget* lowest)
{
    clearOfWindow = window;
    clearOfLowest = lowest;
}

std::string MessageLines(std::initializer_list<const char*> utf8Lines)
{
    std::string text;
    bool first = true;
    for (const char* line : utf8Lines) {
        if (!first)
            text += '\r';
        text += Utf8ToCp1252(line);
        first = false;
    }
    return text;
}

void ShowMessage(const std::string& cp1252Text)
{
    if (ShowMessageHook) {
        ShowMessageHook(cp1252Text);
        return;
    }
    // File names in the text keep the characters that code page 1252 lacks.
    QString text = QString::fromStdString(MessageToUtf8(cp1252Text));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));

    // Not a QMessageBox: it breaks every line wider than about 500 pixels and takes a text
    // that looks like markup (a path holding "<b>") for rich text.
    QWidget* parent = QApplication::activeWindow();
    QDialog box(parent);
    // A box to read and close: no minimise or maximise button.
    box.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setWindowTitle(QStringLiteral("Schaubild"));
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setText(text);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    auto* layout = new QVBoxLayout(&box);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(16);

    // Only a text that does not fit the screen (a long term or path in it) scrolls.
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize room = screen->availableGeometry().size() - QSize(64, 128);
    const QSize wanted = label->sizeHint();
    if (wanted.width() > room.width() || wanted.height() > room.height()) {
        auto* area = new QScrollArea;
        area->setFrameShape(QFrame::NoFrame);
        area->setWidget(label);
        const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        area->setFixedSize(std::min(wanted.width() + bar, room.width()),
                           std::min(wanted.height() + bar, room.height()));
        layout->addWidget(area);
    } else {
        layout->addWidget(label);
    }
    layout->addWidget(buttons);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Ok)->setFocus();
    PlaceClearOfMainWindow(box, parent, screen);
    box.exec();
}

namespace {

// The toolkit's dialog; without filters, any file.
std::optional<FileDialogChoice> ShowFileDialog(FileDialogKind kind, const std::string& startDir,
                                               const std::string& fileName,
                                               const std::vector<std::string>& filters)
{
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(kind == FileDialogKind::Save ? QFileDialog::AcceptSave
                                                      : QFileDialog::AcceptOpen);
    // A name typed into the open dialog may be missing; the caller reports it.
    dialog.setFileMode(QFileDialog::AnyFile);
    // The list window's dialog replaces without asking; a dialog with file types (a picture)
    // asks first, for the name as the chosen type completes it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, filters.empty());
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    UseDefaultLocaleInFileDialog(dialog);
    QStringList names;
    for (const std::string& f : filters)
        names << QString::fromUtf8(f.c_str());
    if (!names.isEmpty()) {
        dialog.setNameFilters(names);
        auto suffixOf = [](const QString& filter) {
            const qsizetype star = filter.indexOf(QLatin1String("*."));
            return star < 0 ? QString() : filter.mid(star + 2).section(QLatin1Char(')'), 0, 0).section(QLatin1Char(' '), 0, 0);
        };
        dialog.setDefaultSuffix(suffixOf(names.first()));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, suffixOf](const QString& f) { dialog.setDefaultSuffix(suffixOf(f)); });
    }
    if (!startDir.empty())
        dialog.setDirectory(QString::fromLocal8Bit(startDir.c_str()));
    dialog.selectFile(QString::fromLocal8Bit(fileName.c_str()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    FileDialogChoice choice;
    choice.path = dialog.selectedFiles().first().toLocal8Bit().toStdString();
    choice.filter = std::max(0, int(names.indexOf(dialog.selectedNameFilter())));
    return choice;
}

} // namespace

std::optional<std::string> RunFileDialog(FileDialogKind kind, const std::string& startDir,
                                         const std::string& fileName)
{
    if (FileDialogHook)
        return FileDialogHook(kind, startDir, fileName);
    auto choice = ShowFileDialog(kind, startDir, fileName, {});
    if (!choice)
        return std::nullopt;
    return choice->path;
}

std::optional<FileDialogChoice> RunFileDialog(FileDialogKind kind, const std::string& startDir,
                                              const std::string& fileName,
                                              const std::vector<std::string>& filters)
{
    if (FilteredFileDialogHook)
        return FilteredFileDialogHook(kind, startDir, fileName, filters);
    if (FileDialogHook) {
        auto path = FileDialogHook(kind, startDir, fileName);
        if (!path)
            return std::nullopt;
        return FileDialogChoice{*path, 0};
    }
    return ShowFileDialog(kind, startDir, fileName, filters);
}
