#include "platform/Screen.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {
QPointer<QWidget> heldBy;

// Lets go of a held focus at the user's next key or mouse press.
class ReleaseOnInput : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            heldBy = nullptr;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void BringToFront(QWidget* window)
{
    // The offscreen platform has no stacking and warns on every raise.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        window->raise();
    window->activateWindow();
}

void HoldFocus(QWidget* control)
{
    static ReleaseOnInput* release = nullptr;
    if (!release) {
        release = new ReleaseOnInput;
        release->setParent(qApp);
        qApp->installEventFilter(release);
        // X activates a window that was shown unmapped only when it is mapped, which may be after
        // the command has activated another one: the window activated last by code wins again.
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, release, [](QWindow* now) {
            if (!FocusHeld() || !now)
                return;
            // A box or menu that opens meanwhile is the user's next place to act.
            if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
                heldBy = nullptr;
                return;
            }
            QWidget* window = heldBy->window();
            if (now == window->windowHandle())
                return;
            window->activateWindow();
            heldBy->setFocus(Qt::OtherFocusReason);
        });
    }
    BringToFront(control->window());
    control->setFocus(Qt::OtherFocusReason);
    heldBy = control;
}

bool FocusHeld()
{
    return heldBy && heldBy->isVisible();
}
