/*
 * Makes the main window's undo and redo, and the composition window's save, reachable by key from
 * other windows. The work stays with the target action: a copy in another window triggers it and
 * follows its enabled state, so no window keeps edit state of its own. Windows are looked up once,
 * so they and their menus must exist before the call.
 */
#include "EditKeys.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "CaptionLanguage.h"
#include "FormWindow.h"
#include "QtShell.h"

namespace qv {

namespace {

const QKeySequence kUndo(Qt::CTRL | Qt::Key_Z);
const QList<QKeySequence> kRedo = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)};
const QKeySequence kSave(Qt::CTRL | Qt::Key_S);
constexpr const char* kGalleries[] = {"Form3", "Form4", "Form5", "Form6"};

// An action of window that runs target (another window's action) and is enabled when it is.
QAction* Forwarding(FormWindow& window, QAction* target, const QList<QKeySequence>& keys) {
    auto* action = new QAction(&window);
    action->setObjectName(target->objectName());
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // enabledChanged reports later changes only, so the present state is copied first; otherwise a
    // copy of a disabled undo would start enabled.
    action->setEnabled(target->isEnabled());
    QObject::connect(action, &QAction::triggered, target, &QAction::trigger);
    QObject::connect(target, &QAction::enabledChanged, action, &QAction::setEnabled);
    return action;
}

// The composition window's Edit menu, after its File menu, captioned as the main window's.
void AddEditMenu(FormWindow& window, QAction* undo, QAction* redo) {
    auto* menu = new QMenu(&window);
    menu->setObjectName("EditMenu1");
    menu->menuAction()->setObjectName("EditMenu1");
    window.menuBar()->addMenu(menu);
    QAction* items[] = {Forwarding(window, undo, {kUndo}), Forwarding(window, redo, kRedo)};
    for (QAction* item : items) menu->addAction(item);
    auto retranslate = [menu, items, undo, redo] {
        menu->setTitle(Caption("Form1", "編輯"));
        items[0]->setText(undo->text());
        items[1]->setText(redo->text());
    };
    retranslate();
    // The main window's items change language with it; the copies follow.
    QObject::connect(undo, &QAction::changed, menu, retranslate);
    // With menu as the context, both connections end when it is destroyed, so the lambda never
    // touches a deleted menu. Setting a copy's text emits the copy's own signal, not the target's,
    // so this can't loop.
    QObject::connect(redo, &QAction::changed, menu, retranslate);
}

}  // namespace

void InstallEditKeys(QtShell& shell) {
    FormWindow* main = shell.Window("Form1");
    QAction* undo = main ? main->MenuAction("EditUndo1") : nullptr;
    QAction* redo = main ? main->MenuAction("EditRedo1") : nullptr;
    // Lacking either item, nothing is set, not even Ctrl+S for the cartoon.
    if (!undo || !redo) return;
    undo->setShortcut(kUndo);
    redo->setShortcuts(kRedo);
    FormWindow* composition = shell.Window("Form2");
    QAction* saveCartoon = composition ? composition->MenuAction("SaveEachImage1") : nullptr;
    if (composition) {
        AddEditMenu(*composition, undo, redo);
        if (saveCartoon) {
            saveCartoon->setShortcut(kSave);
            saveCartoon->setShortcutContext(Qt::WindowShortcut);
        }
    }
    for (const char* name : kGalleries) {
        FormWindow* gallery = shell.Window(name);
        if (!gallery) continue;
        // Added to the window itself, not to a menu, which is enough for its keys to work there.
        gallery->addAction(Forwarding(*gallery, undo, {kUndo}));
        gallery->addAction(Forwarding(*gallery, redo, kRedo));
        if (saveCartoon) gallery->addAction(Forwarding(*gallery, saveCartoon, {kSave}));
    }
}

}  // namespace qv
