// The graph window's zoom and pan: the wheel, a drag on the picture and the keys.
#include "rendering/Unit2.h"

#include "mainwindow/Unit1.h"
#include "platform/QtText.h"
#include "rendering/Surfaces.h"
#include "rendering/ZoomPan.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <cmath>

namespace {
// One notch of a wheel, in eighths of a degree.
constexpr int kNotch = 120;
} // namespace

void TForm2::TakeStep(const ScaleTexts& texts)
{
    if (!Shown)
        return;
    SetTextOf(Form1->ELEx, texts.LEx);
    SetTextOf(Form1->ELEy, texts.LEy);
    SetTextOf(Form1->Ex0, texts.x0);
    SetTextOf(Form1->Ey0, texts.y0);
    // Drawn once the events waiting now are taken in: a burst of steps gives one picture, of
    // the last state.
    if (!stepTimer_) {
        stepTimer_ = new QTimer(this);
        stepTimer_->setSingleShot(true);
        stepTimer_->setInterval(0);
        connect(stepTimer_, &QTimer::timeout, this, [this] { DrawPendingStep(); });
    }
    stepPending_ = true;
    if (!stepTimer_->isActive())
        stepTimer_->start();
}

void TForm2::DrawPendingStep()
{
    if (!stepPending_)
        return;
    stepPending_ = false;
    if (stepTimer_)
        stepTimer_->stop();
    DrawStepOnScreen();
}

void TForm2::Image1MouseWheel(int delta, Qt::KeyboardModifiers modifiers, double x, double y)
{
    // Fine-grained wheels and touch pads add up to whole notches.
    wheelRest_ += delta;
    const int notches = wheelRest_ / kNotch;
    wheelRest_ -= notches * kNotch;
    if (notches == 0 || !Shown)
        return;
    const long double f = std::pow(kZoomFactor, static_cast<long double>(notches));
    const bool shift = modifiers & Qt::ShiftModifier, ctrl = modifiers & Qt::ControlModifier;
    const long double fx = ctrl && !shift ? 1 : f, fy = shift && !ctrl ? 1 : f;
    if (auto next = ZoomedTexts(Form1->CurrentScaleTexts(), fx, fy, x, y, width(), height()))
        TakeStep(*next);
}

void TForm2::Image1Drag(QPoint from, QPoint to)
{
    if (!Shown)
        return;
    // Each move from the texts at the press, so that rounding does not add up along the way.
    if (!dragFrom_)
        dragFrom_ = Form1->CurrentScaleTexts();
    const QPoint d = to - from;
    if (auto next = PannedTexts(*dragFrom_, d.x(), d.y(), width(), height()))
        TakeStep(*next);
}

bool TForm2::FormKeyDown(int key)
{
    if (!Shown)
        return false;
    const ScaleTexts now = Form1->CurrentScaleTexts();
    const int w = width(), h = height();
    std::optional<ScaleTexts> next;
    switch (key) {
    // The arrow says where to look: the picture moves the other way, by one centimetre.
    case Qt::Key_Left: next = PannedTexts(now, w / 16.0, 0, w, h); break;
    case Qt::Key_Right: next = PannedTexts(now, -w / 16.0, 0, w, h); break;
    case Qt::Key_Up: next = PannedTexts(now, 0, h / 12.0, w, h); break;
    case Qt::Key_Down: next = PannedTexts(now, 0, -h / 12.0, w, h); break;
    case Qt::Key_Plus: next = ZoomedTexts(now, kZoomFactor, kZoomFactor, w / 2.0, h / 2.0, w, h); break;
    case Qt::Key_Minus: next = ZoomedTexts(now, 1 / kZoomFactor, 1 / kZoomFactor, w / 2.0, h / 2.0, w, h); break;
    case Qt::Key_Home: next = HomeTexts; break;
    default: return false;
    }
    if (next)
        TakeStep(*next);
    return true;
}

void TForm2::keyPressEvent(QKeyEvent* event)
{
    if (!FormKeyDown(event->key()))
        QWidget::keyPressEvent(event);
}
