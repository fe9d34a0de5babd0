#pragma once
// The window «Integral»: the integral of the curve in the last drawing from «von» to «bis»,
// and the area with the x-axis or with another curve of the list, shaded in the picture.
#include "analysis/AreaShading.h"
#include "analysis/Integral.h"
#include "analysis/WindowParts.h"
#include "evaluation/mathVell.h"
#include "rendering/ToolHost.h"

#include <QWidget>
#include <string>
#include <vector>

class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TLatestWork;

class TIntegralForm : public QWidget {
    Q_OBJECT
public:
    explicit TIntegralForm(QWidget* parent = nullptr);

    QFrame* Panel1;
    QLineEdit* EVon;
    QLineEdit* EBis;
    QComboBox* CBMit;      // «mit der x-Achse» or «mit» another term line of the list
    QPushButton* BBerechnen;
    QPushButton* BKopieren;
    QPushButton* BSchraffur;   // «Schraffur entfernen»
    QPushButton* BSchliessen;
    TElidedLabel* LTerm;
    QPlainTextEdit* Memo1;

    // Takes the curve and the list of a drawing. A new curve or list (or `fresh`) starts from
    // the default bounds; otherwise the fields stay and the values are made again if needed.
    void Follow(const DrawingInfo& drawing, bool fresh);
    // The values are found beside the user-interface thread; meanwhile the memo says so.
    bool Busy() const;
    const IntegralResult& Result() const { return result_; }
    // The memo's lines, code page 1252.
    std::vector<std::string> Lines() const;
    // The shading is in every picture.
    bool Shaded() const { return shaded_; }

    void BBerechnenClick(QObject* Sender);
    void BKopierenClick(QObject* Sender);
    void BSchraffurClick(QObject* Sender);
    void BSchliessenClick(QObject* Sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Request {
        std::string curve, f, g, from, to;
        bool defaults = false;
        ParameterBinding fBinding, gBinding;   // the parameter as each term reads it
        bool operator==(const Request&) const = default;
    };
    void Compute(bool defaults);
    void ShowResult(const Request& request, const IntegralResult& result, long double from, long double to);
    bool WantShade() const;
    // Lays the shading of the result over the picture (anew with `renew`), or takes it away,
    // and draws again.
    void Shade(bool on, bool renew = false);
    // The value of a bound field: the exact zero behind a default bound's rounded text.
    bool Bound(QLineEdit* field, long double exact, const std::string& shown, long double& value,
               std::string& message) const;

    DrawingInfo drawing_;
    std::vector<std::string> others_;   // the terms behind CBMit's entries after the first
    Request request_;
    IntegralResult result_;
    AreaShade shade_;
    long double exactFrom_ = 0, exactTo_ = 0;
    std::string shownFrom_, shownTo_;
    bool shaded_ = false;
    bool shadingWanted_ = true;
    TLatestWork* work_;
};

extern TIntegralForm* IntegralForm;
