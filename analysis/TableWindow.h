#pragma once
// The window «Wertetabelle»: x | f(x) | f'(x) from «von» to «bis» in steps of «Schritt».
#include "analysis/ValueTable.h"
#include "analysis/WindowParts.h"

#include "evaluation/mathVell.h"

#include <QWidget>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TLatestWork;

class TTableForm : public QWidget {
    Q_OBJECT
public:
    explicit TTableForm(QWidget* parent = nullptr);

    QFrame* Panel1;
    QLineEdit* EVon;
    QLineEdit* EBis;
    QLineEdit* ESchritt;
    QPushButton* BBerechnen;
    QPushButton* BKopieren;
    QPushButton* BDrucken;
    QPushButton* BSchliessen;
    TElidedLabel* LTerm;
    QPlainTextEdit* Memo1;
    QLabel* LHinweis;      // why the table is missing or shorter than asked

    // The term the table is made for (code page 1252); the fields stay as they are.
    void SetTerm(const std::string& term);
    const std::string& Term() const { return term_; }
    const ValueTable& Table() const { return table_; }
    // The memo's lines, code page 1252.
    std::vector<std::string> Lines() const;

    // The table is made beside the user-interface thread; meanwhile the memo says so, and a
    // newer press replaces an older one.
    void BBerechnenClick(QObject* Sender);
    // The table of the last press is still being made.
    bool Busy() const;
    void BKopierenClick(QObject* Sender);
    void BDruckenClick(QObject* Sender);
    void BSchliessenClick(QObject* Sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ShowTitle();
    struct Request {
        std::string term, from, to, step;
        ParameterBinding binding;   // the parameter as the term reads it
        bool operator==(const Request&) const = default;
    };
    void ShowTable(ValueTable table, const QString& text);

    std::string term_;
    ValueTable table_;
    Request request_;
    TLatestWork* work_;
};

extern TTableForm* TableForm;
