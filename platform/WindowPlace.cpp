/*
 * Computes and sets window positions in terms of the outer frame, although Qt sizes a window by
 * its client area. FrameMargins supplies the difference between the two, OuterFrame adds it,
 * SetOuterFrame takes it off again, and KeepInsideArea combines both with FitInto.
 */
#include "platform/WindowPlace.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

QRect AvailableArea(const QWidget* window)
{
    // Without a window or a screen of its own, the primary screen counts.
    QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen->availableGeometry();
}

namespace {
QMargins MarginsOf(const QWidget* w)
{
    const QRect outer = w->frameGeometry();
    const QRect inner = w->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}
} // namespace

QMargins FrameMargins(const QWidget* window)
{
    // Margins of zero are taken as not known yet, and the search goes on among the other windows.
    if (window->isVisible() || window->testAttribute(Qt::WA_WState_Created))
        if (const QMargins m = MarginsOf(window); !m.isNull())
            return m;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() && !(other->windowFlags() & Qt::FramelessWindowHint))
            if (const QMargins m = MarginsOf(other); !m.isNull())
                return m;
    }
    return {};
}

QRect OuterFrame(const QWidget* window)
{
    return window->geometry().marginsAdded(FrameMargins(window));
}

void SetOuterFrame(QWidget* window, const QRect& frame)
{
    const QMargins m = FrameMargins(window);
    // move() of a window places its frame; resize() sizes its client area.
    window->resize(frame.size().shrunkBy(m).expandedTo(QSize(1, 1)));
    window->move(frame.topLeft());
}

QRect FitInto(QRect frame, const QRect& area)
{
    frame.setWidth(std::min(frame.width(), area.width()));
    frame.setHeight(std::min(frame.height(), area.height()));
    // Shrinking came first so that the upper bound cannot fall below the lower, which std::clamp
    // requires. QRect::right() is left + width - 1, hence the 1: in an area from 0 with width
    // 1000, a frame 300 wide at 900 moves to 700.
    frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() + 1 - frame.width()));
    frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() + 1 - frame.height()));
    return frame;
}

void KeepInsideArea(QWidget* window)
{
    const QRect frame = OuterFrame(window);
    const QRect fitted = FitInto(frame, AvailableArea(window));
    // A window that already fits is not touched.
    if (fitted != frame)
        SetOuterFrame(window, fitted);
}
