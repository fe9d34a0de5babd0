#pragma once
class QWidget;

// Puts a window above the others (where the platform stacks windows at all).
void BringToFront(QWidget* window);

// While one lives, BringToFront only raises: the active window keeps the keys. For drawings the
// active window asks for itself, many a second, while the user goes on typing there (the slider,
// the keys that zoom the picture), and the tool windows that follow must not take them.
class KeepKeys {
public:
    KeepKeys();
    ~KeepKeys();
    KeepKeys(const KeepKeys&) = delete;
    KeepKeys& operator=(const KeepKeys&) = delete;
};

// Puts the keyboard focus into `control`, in front of its window. A command that does this last
// has the last word: paints and window activations that the program's own commands caused must
// not move the focus, so FocusHeld() is true until the user's next key or mouse press, or until
// the user activates another window in any way the window system offers (a title bar clicked).
void HoldFocus(QWidget* control);
bool FocusHeld();
