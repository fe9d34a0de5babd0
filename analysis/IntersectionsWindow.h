#pragma once
// The window «Schnittpunkte»: where the curve of the last drawing meets another term line of
// the list, marked in the picture or copied on request.
#include "analysis/Intersections.h"
#include "analysis/WindowParts.h"
#include "rendering/ToolHost.h"

#include <QWidget>
#include <string>
#include <vector>

class QComboBox;
class QFrame;
class QPlainTextEdit;
class QPushButton;
class TLatestWork;

class TIntersectionsForm : public QWidget {
    Q_OBJECT
public:
    explicit TIntersectionsForm(QWidget* parent = nullptr);

    QFrame* Panel1;
    QComboBox* CBMit;          // the other term line; the next one after the current term at first
    QPushButton* BMarkieren;
    QPushButton* BKopieren;
    QPushButton* BSchliessen;
    TElidedLabel* LBereich;    // the current term and the x-range
    QPlainTextEdit* Memo1;

    // The common points of the drawing's term and the chosen line in the drawing's x-range,
    // found beside the user-interface thread as the special points are.
    void ShowIntersectionsFor(const DrawingInfo& drawing);
    bool Busy() const;
    const std::vector<SpecialPoint>& Points() const { return points_; }
    // The memo's lines, code page 1252.
    std::vector<std::string> Lines() const;

    void CBMitChange(QObject* Sender);
    void BMarkierenClick(QObject* Sender);
    void BKopierenClick(QObject* Sender);
    void BSchliessenClick(QObject* Sender);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    struct Request {
        std::string f, g;
        long double from = 0, to = 0;
        int samples = 0;
        bool operator==(const Request&) const = default;
    };
    void Compute();

    DrawingInfo drawing_;
    std::vector<SpecialPoint> points_;
    Request request_;
    TLatestWork* work_;
};

extern TIntersectionsForm* IntersectionsForm;
