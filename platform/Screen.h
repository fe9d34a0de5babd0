#pragma once
class QWidget;

// Puts a window above the others (where the platform stacks windows at all).
void BringToFront(QWidget* window);

// Puts the keyboard focus into `control`, in front of its window. A command that does this last
// has the last word: paints that arrive after it must not move the focus, so FocusHeld() is
// true until the user's next key or mouse press.
void HoldFocus(QWidget* control);
bool FocusHeld();
