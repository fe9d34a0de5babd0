// Qt's own texts in the program's dialogs are German, whatever the locale the tests run in.
#include "tests/support/Gui.h"

#include "platform/Dialogs.h"
#include "platform/Translations.h"

#include <QAbstractButton>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// What ReadModalDialog collected from one dialog. All members stay empty if no dialog came up, so
// the comparisons in the tests then fail. Button and label texts are stored without "&", the mark
// for the shortcut key.
struct Seen {
    QString title;
    QStringList buttons;
    QStringList labels;
};

// Runs `show` while a timer reads the modal dialog it opens, then closes that dialog.
template <class Show>
Seen ReadModalDialog(Show show)
{
    Seen seen;
    // The timer must run before show() is called, because show() returns only once the dialog is
    // closed. The dialog's nested event loop delivers the ticks, and the references taken by the
    // lambda stay valid since show() ends before this function does.
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Until the dialog is up the cast gives null, and the next tick tries again.
        if (!dialog)
            return;
        // Stopped first, so that one dialog is read only once and its texts are not added twice.
        timer.stop();
        seen.title = dialog->windowTitle();
        for (auto* box : dialog->findChildren<QDialogButtonBox*>())
            for (QAbstractButton* b : box->buttons())
                seen.buttons << b->text().remove(QLatin1Char('&'));
        // Hidden and empty labels are left out; they are not text a user can read, and they would
        // upset the exact list comparisons.
        for (QLabel* l : dialog->findChildren<QLabel*>())
            if (l->isVisible() && !l->text().isEmpty())
                seen.labels << l->text().remove(QLatin1Char('&'));
        // Ends the dialog's event loop and thereby lets show() return.
        dialog->reject();
    });
    timer.start();
    show();
    return seen;
}

// Puts aside the hooks that otherwise stand in for the file dialogs and the message box, so that
// Qt's real dialogs open, and gives them back after each test, also after a failed one.
class GermanQtTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedDialogHook_ = std::move(FileDialogHook);
        // A hook that was moved from need not be empty, so it is set to null as well.
        FileDialogHook = nullptr;
        savedMessageHook_ = std::move(ShowMessageHook);
        ShowMessageHook = nullptr;
    }
    void TearDown() override
    {
        FileDialogHook = std::move(savedDialogHook_);
        ShowMessageHook = std::move(savedMessageHook_);
    }
    decltype(FileDialogHook) savedDialogHook_;
    decltype(ShowMessageHook) savedMessageHook_;
};

TEST_F(GermanQtTexts, FileDialogsAndMessageBox)
{
    const QString cancel = QStringLiteral("Abbrechen");
    const QStringList fields = {QStringLiteral("Suchen in:"), QStringLiteral("Dateiname:"),
                                QStringLiteral("Dateien des Typs:")};

    Seen save = ReadModalDialog([] { RunFileDialog(FileDialogKind::Save, "", ""); });
    EXPECT_EQ(save.title, QStringLiteral("Speichern unter"));
    // The lists are compared with their order, so a swapped, additional or untranslated button
    // fails.
    EXPECT_EQ(save.buttons, (QStringList{QStringLiteral("Speichern"), cancel}));
    EXPECT_EQ(save.labels, fields);

    Seen open = ReadModalDialog([] { RunFileDialog(FileDialogKind::Open, "", ""); });
    EXPECT_EQ(open.title, QString::fromUtf8("Öffnen"));
    EXPECT_EQ(open.buttons, (QStringList{QString::fromUtf8("Öffnen"), cancel}));
    EXPECT_EQ(open.labels, fields);

    Seen box = ReadModalDialog([] { ShowMessage("Hallo"); });
    // One button and one label: an additional button or a second visible text would fail here.
    EXPECT_EQ(box.buttons, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(box.labels, QStringList{QStringLiteral("Hallo")});
}

// The suite runs under LC_ALL=en_US.UTF-8: the user's locale writes "." and formats in English.
TEST_F(GermanQtTexts, FileDialogFormatsAreGermanWhileTheDecimalMarkStaysTheUsers)
{
    // Under a German system locale the "." expected below could not be told from a wrong result,
    // so the test refuses to run on.
    ASSERT_EQ(QLocale::system().language(), QLocale::English) << "run under LC_ALL=en_US.UTF-8";
    // A default-constructed QLocale copies the current default, which is put back after the
    // dialog.
    const QLocale saved;
    // The returned character is the user's own decimal mark, although the formats turn German.
    EXPECT_EQ(UseGermanFormats(), '.');

    // The directory and the file in it are deleted when the test ends.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("liste.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Three bytes, which the size column has to show as "3 Bytes". Closing the file writes them
    // out before the dialog lists the directory.
    file.write("x^2");
    file.close();

    // The dialog's own columns: name, size, type, date.
    QStringList row;
    QTimer timer;
    timer.setInterval(20);
    // Limits the wait: the file system model fills in the background, so the first ticks may find
    // no entry or no date yet.
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // What the dialog's detail view shows, through the dialog's proxy if it has one.
        auto* files = dialog->findChild<QFileSystemModel*>();
        QModelIndex name = files ? files->index(file.fileName()) : QModelIndex();
        // An index belongs to one model. If a proxy stands in between, the source index has to be
        // mapped before its texts are those the view shows.
        if (QAbstractProxyModel* proxy = dialog->proxyModel())
            name = proxy->mapFromSource(name);
        QString date = name.isValid() ? name.siblingAtColumn(3).data().toString() : QString();
        // An empty date means the entry is not complete. After 10 seconds the handler goes on
        // regardless, so the test fails instead of hanging.
        if (date.isEmpty() && waited.elapsed() < 10000)
            return;
        timer.stop();
        // Without a valid index the row stays empty, which the size check after the dialog
        // reports.
        for (int c = 0; c < 4 && name.isValid(); ++c)
            row << name.siblingAtColumn(c).data().toString();
        // Choosing the file in the listing still works through the reformatted columns.
        auto* view = dialog->findChild<QTreeView*>();
        // A selection model only takes indexes of its own model, so the view must show the model
        // that the index comes from.
        if (name.isValid() && view && view->model() == name.model()) {
            view->selectionModel()->setCurrentIndex(name, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            // QFileDialog declares accept() protected while it is public in QDialog. The call
            // through the base class compiles and, being virtual, still runs the file dialog's
            // version.
            static_cast<QDialog*>(dialog)->accept();
        } else {
            // The dialog has to be closed on this path too, or RunFileDialog would never return.
            dialog->reject();
        }
    });
    timer.start();
    std::optional<std::string> chosen = RunFileDialog(FileDialogKind::Open, dir.path().toStdString(), "");
    // Restored before the checks, so that a failed assertion cannot leave the German default to
    // other tests.
    QLocale::setDefault(saved);
    EXPECT_EQ(chosen, std::optional<std::string>(file.fileName().toStdString()));

    ASSERT_EQ(row.size(), 4) << "the dialog never listed " << file.fileName().toStdString();
    EXPECT_EQ(row[0], QStringLiteral("liste.txt"));
    EXPECT_EQ(row[1], QStringLiteral("3 Bytes"));
    EXPECT_EQ(row[2], QStringLiteral("Einfaches Textdokument"));
    // German short dates: day.month.year hours:minutes.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d(\\d\\d)? \\d\\d:\\d\\d$"))
                    .match(row[3]).hasMatch())
        << row[3].toStdString();
}

} // namespace
