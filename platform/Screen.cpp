#include "platform/Screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <vector>

namespace {
QPointer<QWidget> heldBy;

// Windows that the program itself showed or brought to the front, with when it did. The window
// system activates such a window when it gets round to it, which may be after a command has put
// the focus elsewhere: that activation is the program's own doing and the hold undoes it, once
// per request. Any other activation (a title bar clicked, a window picked from a task bar or by
// keyboard) is the user's choice and ends the hold.
struct Request {
    QPointer<QWidget> window;
    QElapsedTimer since;
};
std::vector<Request> requests;
// An activation that never came (the window was active already) does not stay expected.
constexpr qint64 kRequestLifetimeMs = 2000;

void Expect(QWidget* window)
{
    std::erase_if(requests, [](const Request& r) {
        return !r.window || r.since.elapsed() > kRequestLifetimeMs;
    });
    // Shown and brought to the front by one command: the window system activates it once.
    for (Request& r : requests) {
        if (r.window == window) {
            r.since.start();
            return;
        }
    }
    Request r{window, {}};
    r.since.start();
    requests.push_back(std::move(r));
}

// True, and the request used up, when the program asked for this window to come to the front.
bool TakeRequest(QWindow* now)
{
    for (auto it = requests.begin(); it != requests.end(); ++it) {
        if (it->window && it->window->windowHandle() == now && it->since.elapsed() <= kRequestLifetimeMs) {
            requests.erase(it);
            return true;
        }
    }
    return false;
}

// Lets go of a held focus at the user's next key or mouse press; notes the windows the program
// shows.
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
            requests.clear();
            break;
        case QEvent::Show:
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
                Expect(static_cast<QWidget*>(watched));
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

void Watch()
{
    static ReleaseOnInput* release = nullptr;
    if (release)
        return;
    release = new ReleaseOnInput;
    release->setParent(qApp);
    qApp->installEventFilter(release);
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
        if (!TakeRequest(now)) {
            // The user chose this window.
            heldBy = nullptr;
            requests.clear();
            return;
        }
        window->activateWindow();
        heldBy->setFocus(Qt::OtherFocusReason);
    });
}
} // namespace

namespace {
int keepingKeys = 0;
} // namespace

KeepKeys::KeepKeys() { ++keepingKeys; }
KeepKeys::~KeepKeys() { --keepingKeys; }

void BringToFront(QWidget* window)
{
    // The offscreen platform has no stacking and warns on every raise.
    const bool stacks = QGuiApplication::platformName() != QLatin1String("offscreen");
    if (keepingKeys > 0) {
        if (stacks)
            window->raise();
        return;
    }
    Watch();
    Expect(window);
    if (stacks)
        window->raise();
    window->activateWindow();
}

void HoldFocus(QWidget* control)
{
    Watch();
    BringToFront(control->window());
    control->setFocus(Qt::OtherFocusReason);
    heldBy = control;
}

bool FocusHeld()
{
    return heldBy && heldBy->isVisible();
}
