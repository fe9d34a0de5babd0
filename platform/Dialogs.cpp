#include "platform/Dialogs.h"
#include "platform/Cp1252.h"
#include "platform/QtText.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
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
    QString text = FromCp(cp1252Text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));

    // Not a QMessageBox: it breaks every line wider than about 500 pixels and takes a text
    // that looks like markup (a path holding "<b>") for rich text.
    QWidget* parent = QApplication::activeWindow();
    QDialog box(parent);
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
