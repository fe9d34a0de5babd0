#pragma once
// The list window: the plot list as editable text, saved, loaded and printed.
#include "platform/Dialogs.h"

#include <QWidget>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class QFrame;
class QPlainTextEdit;
class QPushButton;

class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    QFrame* Panel1;
    QPushButton* BZurueck;
    QPushButton* BOk;
    QPushButton* BAbbruch;
    QPushButton* BSpeichern;
    QPushButton* BEinlesen;
    QPushButton* BDrucken;
    QPlainTextEdit* Memo1;

    // The file name the last open or save dialog reported; both dialogs start from it.
    std::string LastListPath;

    // Memo1's text as code page 1252 with CR LF line ends, exactly as it would be saved.
    std::string MemoText() const;
    // Replaces Memo1's text; CR LF, lone CR and lone LF all end a line.
    void SetMemoText(const std::string& cp1252);
    // Memo1's lines; a line end at the very end does not start another line.
    std::vector<std::string> MemoLines() const;

    void FormCreate();
    void BOkClick(QObject* Sender);
    void BAbbruchClick(QObject* Sender);
    void BZurueckClick(QObject* Sender);
    void BSpeichernClick(QObject* Sender);
    void BEinlesenClick(QObject* Sender);
    void BDruckenClick(QObject* Sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs the dialog from LastListPath; nothing when the user cancels.
    std::optional<std::string> AskListPath(FileDialogKind kind);
    // Hands the text to the main window as its plot list and closes; a list larger than the list
    // file may hold is refused with a message and nothing changes.
    bool TakeOver();
    bool TooLargeToTakeOver() const;
    bool settingText_ = false;
};

extern TForm3* Form3;

// Gives the button the top and height of `previous` and puts it right next to it.
void PlaceRightOf(QWidget* button, const QWidget* previous);
