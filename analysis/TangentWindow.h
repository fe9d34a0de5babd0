#pragma once
// The window «Tangente»: tangent and normal of the current term at «x0», drawn on request.
#include "analysis/Tangent.h"
#include "analysis/WindowParts.h"
#include "rendering/ToolHost.h"

#include <QWidget>
#include <string>
#include <vector>

class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TTangentForm : public QWidget {
    Q_OBJECT
public:
    explicit TTangentForm(QWidget* parent = nullptr);

    QFrame* Panel1;
    QLineEdit* Ex0;            // a term without x
    QPushButton* BZeichnen;
    QPushButton* BKopieren;
    QPushButton* BSchliessen;
    TElidedLabel* LTerm;
    QPlainTextEdit* Memo1;

    // The drawing's term and picture; the tangent at the field's x0 at once (one derivative
    // is quick, so no worker is needed).
    void ShowTangentFor(const DrawingInfo& drawing);
    const TangentResult& Result() const { return result_; }
    // The memo's lines, code page 1252.
    std::vector<std::string> Lines() const;

    void Ex0Change(QObject* Sender);
    void BZeichnenClick(QObject* Sender);
    void BKopierenClick(QObject* Sender);
    void BSchliessenClick(QObject* Sender);

private:
    DrawingInfo drawing_;
    TangentResult result_;
};

extern TTangentForm* TangentForm;
