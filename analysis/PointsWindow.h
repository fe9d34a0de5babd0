#pragma once
// The window «Besondere Punkte»: zeros, high, low, inflection and saddle points of the curve
// in the last drawing, marked in the picture or copied on request.
#include "analysis/SpecialPoints.h"
#include "rendering/ToolHost.h"

#include <QWidget>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TPointsForm : public QWidget {
    Q_OBJECT
public:
    explicit TPointsForm(QWidget* parent = nullptr);

    QFrame* Panel1;
    QPushButton* BMarkieren;
    QPushButton* BKopieren;
    QPushButton* BSchliessen;
    QLabel* LBereich;      // the term and the x-range the list is for
    QPlainTextEdit* Memo1;
    QLabel* LHinweis;      // says when the list was cut

    // The points of the term in the drawing's x-range.
    void ShowPointsFor(const DrawingInfo& drawing);
    const std::vector<SpecialPoint>& Points() const { return points_; }
    // The memo's lines, code page 1252.
    std::vector<std::string> Lines() const;

    void BMarkierenClick(QObject* Sender);
    void BKopierenClick(QObject* Sender);
    void BSchliessenClick(QObject* Sender);

private:
    std::vector<SpecialPoint> points_;
};

extern TPointsForm* PointsForm;
