// Schaubild: start-up. Creates the four windows, shows the main one, runs the event loop.
#include "evaluation/mathVell.h"
#include "mainwindow/Unit1.h"
#include "platform/Translations.h"

#include <QApplication>
#include <QIcon>
#include <QSocketNotifier>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int signalPipe[2] = {-1, -1};
bool endRequested = false;

void OnTerminate(int)
{
    char c = 1;
    [[maybe_unused]] auto n = ::write(signalPipe[1], &c, 1);
}

// A local X display ":N" whose socket is missing has no server behind it.
bool LocalXServerMissing(const std::string& display)
{
    if (display.empty() || display[0] != ':')
        return false;
    std::string number = display.substr(1, display.find('.') - 1);
    return ::access(("/tmp/.X11-unix/X" + number).c_str(), F_OK) != 0;
}

const char* MissingDisplayReason()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform)
        return nullptr;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland && *wayland)
        return nullptr;
    if (!display || !*display)
        return "DISPLAY is not set";
    if (LocalXServerMissing(display))
        return "no X server answers at DISPLAY";
    return nullptr;
}
// The program's only command line: --help and --version. Returns the exit status when the
// program is to end before it starts, -1 when it is to start.
int HandleArguments(int argc, char** argv)
{
    if (argc < 2)
        return -1;
    const std::string arg = argv[1];
    if (argc == 2 && arg == "--help") {
        std::fputs("Aufruf: schaubild [--help | --version]\n"
                   "Schaubild zeichnet Schaubilder von Funktionen für den Mathematikunterricht.\n"
                   "Ohne Argument öffnet es das Fenster „Eingabe“; mehr in schaubild(1).\n"
                   "\n"
                   "  --help     diese Hilfe ausgeben und beenden\n"
                   "  --version  die Version ausgeben und beenden\n",
                   stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc == 2 && arg == "--version") {
        std::fputs("Schaubild " SCHAUBILD_VERSION "\n", stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc > 2 && (arg == "--help" || arg == "--version"))
        std::fprintf(stderr, "schaubild: zu viele Argumente (schaubild --help zeigt die Aufrufe)\n");
    else
        std::fprintf(stderr, "schaubild: unbekanntes Argument „%s“ (schaubild --help zeigt die Aufrufe)\n",
                     arg.c_str());
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    if (int rc = HandleArguments(argc, argv); rc >= 0)
        return rc;
    if (const char* reason = MissingDisplayReason()) {
        std::fprintf(stderr, "schaubild: Schaubild needs a graphical display (%s). "
                             "Without one, try: xvfb-run -s '-screen 0 1024x768x24' ./build/schaubild\n",
                     reason);
        return 1;
    }
    // The program places its windows itself, which Wayland does not allow: use XWayland
    // unless the user chose a platform.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* display = std::getenv("DISPLAY");
    if (!std::getenv("QT_QPA_PLATFORM") && wayland && *wayland && display && *display)
        qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication app(argc, argv);
    // No display name beside it: Qt would append that to every window title.
    QApplication::setApplicationName(QStringLiteral("schaubild"));
    // Only closing the main window ends the program (hiding the last visible one does not).
    QApplication::setQuitOnLastWindowClosed(false);

    // Qt set the C library's locale from the environment; numbers in texts and files stay in
    // the C form, the user's decimal mark is applied by the program itself.
    std::setlocale(LC_NUMERIC, "C");

    // The program speaks German only, so do Qt's dialogs, buttons and formats.
    SetDecimalMark(UseGermanFormats());
    LoadGermanQtTexts();
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/" SCHAUBILD_APP_ID ".png").arg(size));
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QStringLiteral(SCHAUBILD_APP_ID));

    // SIGTERM and SIGINT end the program the normal way, so the list is saved.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
        auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
        // exit(), not quit(): quit() would close the windows as if the user had, and it is
        // lost when it comes before the event loop runs (a message box at start).
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
            char c;
            [[maybe_unused]] auto n = ::read(signalPipe[0], &c, 1);
            endRequested = true;
            QCoreApplication::exit(0);
        });
        struct sigaction sa {};
        sa.sa_handler = OnTerminate;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &sa, nullptr);
        sigaction(SIGINT, &sa, nullptr);
        sigaction(SIGHUP, &sa, nullptr);
    }

    CreateAllForms();
    Form1->show();
    int rc = endRequested ? 0 : app.exec();
    // Closing the main window saved already; a signal or the end of the session end up here.
    Form1->FormDestroy();
    return rc;
}
