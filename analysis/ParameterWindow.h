#pragma once
// The window «Parameter»: while it is open a letter of the terms is bound to a value chosen
// with a slider, and the family of curves and the locus of its points can be drawn.
#include "analysis/Locus.h"
#include "evaluation/mathVell.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class TLatestWork;

// «f_t(x) = x^3-t*x, t = 1,5» when a parameter is bound on this thread and the plot line uses
// it; empty otherwise. Code page 1252.
std::string ParameterTitle(const std::string& plotLine);
// The binding a tool's result for the plot line depends on: none when the line does not use it.
ParameterBinding BindingOfLine(const std::string& plotLine);

class TParameterForm : public QWidget {
    Q_OBJECT
public:
    explicit TParameterForm(QWidget* parent = nullptr);
    ~TParameterForm() override;

    QLineEdit* EName;
    QLineEdit* EWert;
    QLineEdit* EVon;
    QLineEdit* EBis;
    QLineEdit* ESchritt;
    QSlider* TrackBar1;
    QPushButton* BSchar;
    QPushButton* BInDieListe;
    QPushButton* BOrtskurve;
    QComboBox* CBArt;      // which points the locus follows
    QPushButton* BSchliessen;
    QLabel* LOrtskurve;    // the locus' sentence

    // Draws the picture again as the last drawing command drew it; set by the main window.
    std::function<void()> Redraw;

    // The binding the fields ask for; none when the name is no parameter name.
    ParameterBinding Binding() const { return binding_; }
    // The values of «von», «bis» and «Schritt» as read last.
    long double From() const { return from_; }
    long double To() const { return to_; }
    long double Step() const { return step_; }
    // The locus of the last «Ortskurve» is still being traced.
    bool Busy() const;
    const LocusTrace& Locus() const { return locus_; }

    void BScharClick(QObject* Sender);
    void BInDieListeClick(QObject* Sender);
    void BOrtskurveClick(QObject* Sender);
    void BSchliessenClick(QObject* Sender);
    // The slider's position k: the value von + k*Schritt.
    void TrackBar1Change(int position);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReadRange();
    void ReadValue();
    void ReadName();
    void PlaceSlider();
    void Bind();
    void RedrawSoon();
    // The plot lines of the last drawing that use the parameter.
    std::vector<std::string> FamilyLines() const;
    void ShowLocus(LocusTrace trace, LocusKind kind);
    void DropOverlays();

    ParameterBinding binding_{'t', 0};
    long double value_ = 0;
    long double from_ = -5, to_ = 5, step_ = 0.1L;
    bool redrawPending_ = false;
    bool settingSlider_ = false;
    LocusTrace locus_;
    TLatestWork* work_;
};

extern TParameterForm* ParameterForm;
