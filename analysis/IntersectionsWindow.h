#pragma once
// The window «Schnittpunkte»: where the curve of the last drawing meets another term line of
// the list, marked in the picture or copied on request.
#include "analysis/Intersections.h"
#include "analysis/WindowParts.h"
#include "evaluation/mathVell.h"
#include "rendering/ToolHost.h"

#include <string>

class QComboBox;

class TIntersectionsForm : public TPointListForm {
    Q_OBJECT
public:
    explicit TIntersectionsForm(QWidget* parent = nullptr);

    QComboBox* CBMit;   // the other term line; the next one after the current term at first

    // The common points of the drawing's term and the chosen line in the drawing's x-range,
    // found beside the user-interface thread as the special points are.
    void ShowIntersectionsFor(const DrawingInfo& drawing);
    void CBMitChange(QObject* Sender);

protected:
    void ForgetRequest() override { request_ = {}; }

private:
    struct Request {
        std::string f, g;
        long double from = 0, to = 0;
        int samples = 0;
        ParameterBinding fBinding, gBinding;   // the parameter as each line reads it
        bool operator==(const Request&) const = default;
    };
    void Compute();

    DrawingInfo drawing_;
    Request request_;
};

extern TIntersectionsForm* IntersectionsForm;
