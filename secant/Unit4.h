#pragma once
// The secant window: secant method and regula falsi, one step per click.
#include <QGroupBox>
#include <QMainWindow>
#include <string>
#include <vector>

class QAction;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// A framed group of radio buttons with an item index; -1 means no item is selected.
class TRadioGroup : public QGroupBox {
public:
    TRadioGroup(const std::vector<const char*>& items, QWidget* parent);
    int ItemIndex() const;
    void SetItemIndex(int index);
    QRadioButton* Item(int index) const { return items_[std::size_t(index)]; }

private:
    QButtonGroup* group_;
    std::vector<QRadioButton*> items_;
};

class TForm4 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    // Controls
    QLabel* Label1;
    QLineEdit* EStart1;
    QLineEdit* EStart2;
    QPushButton* Bnext;
    QLabel* Label2;
    QLineEdit* Ey1;
    QLineEdit* Ey2;
    QCheckBox* CBSekante;
    TRadioGroup* RadioGroup1;
    QLabel* Label3;
    QLineEdit* Exm;
    QPushButton* Button1;
    QLabel* Label4;
    QLineEdit* Eym;
    QPushButton* BLupe;
    QPlainTextEdit* Memo1;

    // Main menu
    QAction* Datei1;
    QAction* Erluterung1;
    QMenu* Beispiele1;
    QAction* Beispiel12;
    QAction* Beispiel11;
    QAction* Beispiel21;
    QAction* Beispiel41;

    // Lifts the window above the others again where no window manager keeps it on top.
    void KeepOnTop();

    // The table's text, code page 1252, lines separated by '\n'.
    std::string MemoText() const;
    void SetMemoText(const std::string& text);

    // Handlers. Sender is the control or menu item, or nullptr when run from code.
    void BnextClick(QObject* Sender);
    void EStart1KeyDown(int key);
    void Button1Click(QObject* Sender);
    void BLupeClick(QObject* Sender);
    void CBSekanteClick(QObject* Sender);
    void Datei1Click(QObject* Sender);
    void Erluterung1Click(QObject* Sender);
    void Beispiel12Click(QObject* Sender);
    void Beispiel11Click(QObject* Sender);
    void Beispiel21Click(QObject* Sender);
    void Beispiel41Click(QObject* Sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildMenu();
    QWidget* client_ = nullptr;
};

extern TForm4* Form4;

// The step state of a run. Below 2: the next step reads the start values.
extern int StepIndex;
// The pair from which the next step starts.
extern double NextX1;
extern double NextX2;

// Empties the plot list, sets LEx = LEy = 1 and M(0|0), and opens the secant window afresh.
void ResetSecantPlot();
