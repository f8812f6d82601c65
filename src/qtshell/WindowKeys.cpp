/*
 * Adds shortcuts only to windows and menu items that exist when it runs, so it must be called
 * after the shell's windows and their menus are built.
 */
#include "WindowKeys.h"

#include <QAction>
#include <QMenuBar>
#include <QShortcut>

#include "FormWindow.h"
#include "QtShell.h"

namespace qv {

void InstallWindowKeys(QtShell& shell) {
    for (FormWindow* window : shell.Windows()) {
        // F10 opens the first menu; the arrow keys move along the bar and down the menus.
        if (window->menuBar()->actions().isEmpty()) continue;
        auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), window);
        QObject::connect(f10, &QShortcut::activated, window, [window] {
            QMenuBar* bar = window->menuBar();
            // Looked up at each press, since the bar may have lost its actions after the shortcut
            // was made.
            if (!bar->actions().isEmpty()) bar->setActiveAction(bar->actions().first());
        });
    }
    FormWindow* main = shell.Window("Form1");
    if (!main) return;
    const std::pair<const char*, const char*> keys[] = {
        {"Open1", "Ctrl+O"}, {"Save1", "Ctrl+S"}, {"Undo1", "Ctrl+R"}, {"Exit1", "Ctrl+Q"}};
    // An item the main window's menu lacks is skipped; the others still get their keys.
    for (const auto& [item, sequence] : keys)
        if (QAction* action = main->MenuAction(item)) {
            action->setShortcut(QKeySequence(QString::fromLatin1(sequence)));
            action->setShortcutContext(Qt::WindowShortcut);
        }
}

}  // namespace qv
