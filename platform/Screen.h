#pragma once
class QWidget;

// Puts a window above the others (where the platform stacks windows at all).
void BringToFront(QWidget* window);
