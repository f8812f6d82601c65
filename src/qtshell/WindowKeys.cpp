#include "WindowKeys.h"

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QShortcut>

#include "FormWindow.h"
#include "QtShell.h"
#include "platform/Controls.h"

namespace qv {

namespace {

// Enter in the threshold box: a whole number from 0 to 255 moves the scroll bar, which runs
// its change handler and shows the value in the box; anything else restores the box.
void ThresholdEntered(QtShell& shell, vcl::TEdit& edit, vcl::TScrollBar& bar) {
    const QString text = QString::fromStdString(edit.Text()).trimmed();
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    shell.Dispatch([&] {
        if (ok && value >= bar.Min && value <= bar.Max) bar.SetPosition(value);
        const std::string shown = std::to_string(bar.Position());
        if (edit.Text() != shown) edit.SetText(shown);
    });
}

}  // namespace

void InstallWindowKeys(QtShell& shell) {
    for (FormWindow* window : shell.Windows()) {
        // F10 opens the first menu; the arrow keys move along the bar and down the menus.
        if (window->menuBar()->actions().isEmpty()) continue;
        auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), window);
        QObject::connect(f10, &QShortcut::activated, window, [window] {
            QMenuBar* bar = window->menuBar();
            if (!bar->actions().isEmpty()) bar->setActiveAction(bar->actions().first());
        });
    }
    FormWindow* main = shell.Window("Form1");
    if (!main) return;
    const std::pair<const char*, const char*> keys[] = {
        {"Open1", "Ctrl+O"}, {"Save1", "Ctrl+S"}, {"Undo1", "Ctrl+R"}, {"Exit1", "Ctrl+Q"}};
    for (const auto& [item, sequence] : keys)
        if (QAction* action = main->MenuAction(item)) {
            action->setShortcut(QKeySequence(QString::fromLatin1(sequence)));
            action->setShortcutContext(Qt::WindowShortcut);
        }
    auto* edit = dynamic_cast<vcl::TEdit*>(main->Form().FindControl("Edit1"));
    auto* bar = dynamic_cast<vcl::TScrollBar*>(main->Form().FindControl("ScrollBar1"));
    auto* box = qobject_cast<QLineEdit*>(main->ControlWidget("Edit1"));
    if (!edit || !bar || !box) return;
    QObject::connect(box, &QLineEdit::returnPressed, box, [&shell, edit, bar] { ThresholdEntered(shell, *edit, *bar); });
}

}  // namespace qv
