#pragma once
// The window «Besondere Punkte»: zeros, high, low, inflection and saddle points of the curve
// in the last drawing, marked in the picture or copied on request.
#include "analysis/SpecialPoints.h"
#include "analysis/WindowParts.h"
#include "evaluation/mathVell.h"
#include "rendering/ToolHost.h"

#include <string>

class TPointsForm : public TPointListForm {
    Q_OBJECT
public:
    explicit TPointsForm(QWidget* parent = nullptr);

    // The points of the term in the drawing's x-range. They are found beside the
    // user-interface thread; meanwhile the memo says so, and a newer call replaces an older.
    // LHinweis says when the list was cut.
    void ShowPointsFor(const DrawingInfo& drawing);

protected:
    void ForgetRequest() override { request_ = {}; }

private:
    struct Request {
        std::string term;
        long double from = 0, to = 0;
        int samples = 0;
        ParameterBinding binding;   // the parameter as the term reads it
        bool operator==(const Request&) const = default;
    };

    Request request_;
};

extern TPointsForm* PointsForm;
