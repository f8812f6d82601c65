// quorvale [OPTION]... [PHOTO]: the main window and its companions on the desktop.
#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <iostream>

#include "CaptionLanguage.h"
#include "QtShell.h"
#include "RecentPhotos.h"
#include "SaveQuestion.h"
#include "Settings.h"
#include "SessionBar.h"
#include "ZoomMenu.h"
#include "QtWindowSystem.h"
#include "cli/DataRootLock.h"
#include "cli/ProgramOptions.h"
#include "cli/ProgramStart.h"
#include "session/Session.h"
#include "app/Services.h"
#include "platform/Application.h"

int main(int argc, char** argv) {
    // Before the toolkit starts, so --help and --version need no display.
    qv::WindowOptions options;
    if (const auto status = qv::ParseWindowOptions(argc, argv, options, std::cout, std::cerr)) return *status;
    QApplication app(argc, argv);
    qv::NameProgramSettings();
    // Ties the windows to the installed menu entry and its icon (nothing when not installed).
    QGuiApplication::setDesktopFileName("org.quorvale.Quorvale");
    QApplication::setWindowIcon(QIcon::fromTheme("org.quorvale.Quorvale"));
    // The run ends when the main window closes, not when the last window does.
    QApplication::setQuitOnLastWindowClosed(false);
    const qv::cli::ProgramStart start;
    qv::cli::ProgramStart::PrepareDataRoot();
    qv::QtWindowSystem ws;
    // The run's context: the environment's data root, the toolkit's window system.
    qv::Services services({"", &ws, start.Detector()});
    // Before anything is said, so it is said in the language chosen.
    qv::UseCaptionLanguage(qv::RememberedCaptionLanguage());
    // Another process on these work files would read what this one writes, and the reverse.
    std::string inUse;
    const auto lock = qv::cli::DataRootLock::Take(services.DataRoot(), "quorvale", inUse);
    if (!inUse.empty()) {
        std::cerr << "quorvale: " << inUse << '\n';
        ws.ShowError("Quorvale", inUse + ".");
        return 1;
    }
    try {
        // The galleries read their folders here, before any window is shown.
        qv::WindowSet& windows = services.OpenWindows(argc > 0 ? argv[0] : "quorvale");
        qv::QtShell shell(windows.All());
        struct Detach {
            qv::QtWindowSystem& ws;
            ~Detach() { ws.Attach(nullptr); }
        } detach{ws};
        ws.Attach(&shell);
        qv::Session session(windows);
        // Closing with an unsaved cartoon asks first; never once the session is gone.
        ws.SetEndQuestion([&] { return qv::AskToSaveTheCartoon(shell, session); });
        struct Unask {
            qv::QtWindowSystem& ws;
            ~Unask() { ws.SetEndQuestion({}); }
        } unask{ws};
        qv::SessionBar bar(shell, session);
        qv::ZoomMenu zoom(shell);
        qv::RecentPhotos recent(shell, ws);
        // Once the main window is up, so a message about the photo has a window to sit on.
        if (!options.photo.empty()) {
            QTimer::singleShot(0, &app,
                               [&] { shell.Dispatch([&] { qv::OpenPhotoAsIfChosen(*windows.Main(), options.photo); }); });
        }
        if (!ws.Terminated()) QApplication::exec();
    } catch (...) {
        vcl::Application().HandleException(std::current_exception());
    }
    services.CloseWindows();
    return 0;
}
