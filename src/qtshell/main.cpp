// quorvale: the main window and its companions on the desktop.
#include <QApplication>

#include "QtShell.h"
#include "QtWindowSystem.h"
#include "QtImageDecoders.h"
#include "app/WindowSet.h"
#include "platform/Application.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The run ends when the main window closes, not when the last window does.
    QApplication::setQuitOnLastWindowClosed(false);
    qv::RegisterQtImageDecoders();
    qv::QtWindowSystem ws;
    vcl::SetWindowSystem(&ws);
    try {
        // The galleries read their folders here, before any window is shown.
        auto windows = qv::StartUp(argc > 0 ? argv[0] : "quorvale");
        qv::QtShell shell(windows->All());
        struct Detach {
            qv::QtWindowSystem& ws;
            ~Detach() { ws.Attach(nullptr); }
        } detach{ws};
        ws.Attach(&shell);
        if (!ws.Terminated()) QApplication::exec();
    } catch (...) {
        vcl::Application().HandleException(std::current_exception());
    }
    vcl::SetWindowSystem(nullptr);
    return 0;
}
