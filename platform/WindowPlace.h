#pragma once
// Where windows stand: inside the area the screen leaves to windows (panels excluded).
#include <QMargins>
#include <QRect>

class QWidget;

// The available area of the screen the window is on, in the toolkit's logical pixels.
QRect AvailableArea(const QWidget* window);
// What the window manager adds around the client area (title bar, borders). Before a window is
// first shown the toolkit does not know it; then another shown window's frame is the guess.
QMargins FrameMargins(const QWidget* window);
// The window's outer frame (title bar included) at this place and size.
QRect OuterFrame(const QWidget* window);
void SetOuterFrame(QWidget* window, const QRect& frame);
// `frame` moved into `area`, and shrunk only where it is larger than the area.
QRect FitInto(QRect frame, const QRect& area);
// Moves the window, and shrinks it only if it is larger, so that its frame lies inside the
// available area.
void KeepInsideArea(QWidget* window);
