/*
 * Turns a choice in the View menu into a zoom of the listed windows and the menus' font. The
 * constructor builds the items and then replays the saved state; after that a click and the
 * restored value both go through SetZoom, which keeps zoom_, the style, the windows, the check
 * mark and the settings in step. The event filter records the maximised state separately.
 */
#include "ZoomMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QMenu>
#include <QSettings>

#include "FormWindow.h"
#include "QtShell.h"
#include "ViewMenu.h"
#include "ZoomStyle.h"

namespace qv {

namespace {

constexpr const char* kZoomedForms[] = {"Form1", "Form2"};

}  // namespace

ZoomMenu::ZoomMenu(QtShell& shell) : QObject(nullptr), shell_(shell) {
    FormWindow* main = shell_.Window("Form1");
    ViewMenu* view = main ? ViewMenu::Of(*main) : nullptr;
    // Without a main window or its View menu group_ stays null, so Action answers null and the
    // saved zoom is not applied.
    if (!view) return;
    QMenu* menu = view->Menu();
    if (!menu->isEmpty()) menu->addSeparator();
    group_ = new QActionGroup(menu);
    group_->setExclusive(true);
    for (int percent : Zoom::kLevels) {
        QAction* action = menu->addAction(QString::number(percent) + '%');
        action->setObjectName(QString("Zoom%1").arg(percent));
        action->setCheckable(true);
        action->setChecked(percent == zoom_.percent);
        group_->addAction(action);
        connect(action, &QAction::triggered, this, [this, percent] { SetZoom(Zoom{percent}); });
    }
    // Maximised first, so the zoom fills the screen rather than sizing the window.
    if (QSettings().value(kMaximisedKey, false).toBool()) main->setWindowState(main->windowState() | Qt::WindowMaximized);
    main->installEventFilter(this);
    const int saved = QSettings().value(kSettingKey, Zoom::kNone).toInt();
    // A stored value that is no level, such as 120, or text that toInt turns into 0, leaves the
    // zoom at 100%.
    if (Zoom::IsLevel(saved)) SetZoom(Zoom{saved});
}

bool ZoomMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowStateChange)
        if (auto* main = qobject_cast<QWidget*>(watched)) {
            QSettings settings;
            const bool maximised = main->isMaximized();
            if (settings.value(kMaximisedKey, false).toBool() != maximised) settings.setValue(kMaximisedKey, maximised);
        }
    // The event is only observed: the base class returns false, so the window still handles it.
    return QObject::eventFilter(watched, event);
}

// The menus' font is the application's: it goes back to its own size with the menu.
ZoomMenu::~ZoomMenu() {
    if (!zoom_.IsNone()) ZoomStyle::Apply(Zoom::kNone);
}

QAction* ZoomMenu::Action(int percent) const {
    if (!group_) return nullptr;
    for (QAction* a : group_->actions())
        if (a->objectName() == QString("Zoom%1").arg(percent)) return a;
    return nullptr;
}

void ZoomMenu::SetZoom(Zoom zoom) {
    if (!Zoom::IsLevel(zoom.percent)) return;
    zoom_ = zoom;
    ZoomStyle::Apply(zoom_.percent);
    for (const char* name : kZoomedForms)
        if (FormWindow* w = shell_.Window(name)) w->SetZoom(zoom_);
    // Needed when the zoom did not come from a click. setChecked emits toggled, not triggered, so
    // SetZoom is not entered again, and the exclusive group unchecks the former item.
    if (QAction* a = Action(zoom_.percent); a && !a->isChecked()) a->setChecked(true);
    QSettings settings;
    if (settings.value(kSettingKey, Zoom::kNone).toInt() != zoom_.percent) settings.setValue(kSettingKey, zoom_.percent);
}

}  // namespace qv
