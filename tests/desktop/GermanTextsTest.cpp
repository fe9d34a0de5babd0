// Qt's own texts in the program's dialogs are German, whatever the locale the tests run in.
#include "tests/support/Gui.h"

#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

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
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer.stop();
        seen.title = dialog->windowTitle();
        for (auto* box : dialog->findChildren<QDialogButtonBox*>())
            for (QAbstractButton* b : box->buttons())
                seen.buttons << b->text().remove(QLatin1Char('&'));
        for (QLabel* l : dialog->findChildren<QLabel*>())
            if (l->isVisible() && !l->text().isEmpty())
                seen.labels << l->text().remove(QLatin1Char('&'));
        dialog->reject();
    });
    timer.start();
    show();
    return seen;
}

class GermanQtTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedDialogHook_ = std::move(FileDialogHook);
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
    EXPECT_EQ(save.buttons, (QStringList{QStringLiteral("Speichern"), cancel}));
    EXPECT_EQ(save.labels, fields);

    Seen open = ReadModalDialog([] { RunFileDialog(FileDialogKind::Open, "", ""); });
    EXPECT_EQ(open.title, QString::fromUtf8("Öffnen"));
    EXPECT_EQ(open.buttons, (QStringList{QString::fromUtf8("Öffnen"), cancel}));
    EXPECT_EQ(open.labels, fields);

    Seen box = ReadModalDialog([] { ShowMessage("Hallo"); });
    EXPECT_EQ(box.buttons, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(box.labels, QStringList{QStringLiteral("Hallo")});
}

} // namespace
