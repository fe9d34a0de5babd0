#pragma once
// The window «Besondere Punkte»: zeros, high, low, inflection and saddle points of the curve
// in the last drawing, marked in the picture or copied on request.
#include "analysis/SpecialPoints.h"
#include "analysis/WindowParts.h"
#include "evaluation/mathVell.h"
#include "rendering/ToolHost.h"

#include <QWidget>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TLatestWork;

class TPointsForm : public QWidget {
    Q_OBJECT
public:
    explicit TPointsForm(QWidget* parent = nullptr);

    QFrame* Panel1;
    QPushButton* BMarkieren;
    QPushButton* BKopieren;
    QPushButton* BSchliessen;
    TElidedLabel* LBereich;   // the term and the x-range the list is for
    QPlainTextEdit* Memo1;
    QLabel* LHinweis;      // says when the list was cut

    // The points of the term in the drawing's x-range. They are found beside the
    // user-interface thread; meanwhile the memo says so, and a newer call replaces an older.
    void ShowPointsFor(const DrawingInfo& drawing);
    // The points of the last call are still being found.
    bool Busy() const;
    const std::vector<SpecialPoint>& Points() const { return points_; }
    // The memo's lines, code page 1252.
    std::vector<std::string> Lines() const;

    void BMarkierenClick(QObject* Sender);
    void BKopierenClick(QObject* Sender);
    void BSchliessenClick(QObject* Sender);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    struct Request {
        std::string term;
        long double from = 0, to = 0;
        int samples = 0;
        ParameterBinding binding;   // the parameter as the term reads it
        bool operator==(const Request&) const = default;
    };
    void ShowPoints(const SpecialPointList& found);

    std::vector<SpecialPoint> points_;
    Request request_;
    TLatestWork* work_;
};

extern TPointsForm* PointsForm;
