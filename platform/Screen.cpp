#include "platform/Screen.h"

#include <QGuiApplication>
#include <QWidget>

void BringToFront(QWidget* window)
{
    // The offscreen platform has no stacking and warns on every raise.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        window->raise();
    window->activateWindow();
}
