#include "CompanionWindows.h"

#include <algorithm>
#include <functional>

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>

#include "FormWindow.h"
#include "QtShell.h"

namespace qv {

namespace {

constexpr const char* kGalleries[] = {"Form3", "Form4", "Form5", "Form6"};

long long Overlap(const QRect& a, const QRect& b) {
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : (long long)both.width() * both.height();
}

// Where a window of frame size `size` goes beside `avoid` within `room`: the first side where it
// covers nothing of it, else the side where it covers least.
QPoint Beside(const QRect& avoid, QSize size, const QRect& room) {
    const QPoint sides[] = {{avoid.right() + 1, avoid.top()},
                            {avoid.left() - size.width(), avoid.top()},
                            {avoid.left(), avoid.bottom() + 1},
                            {avoid.left(), avoid.top() - size.height()}};
    QPoint best;
    long long least = -1;
    for (QPoint at : sides) {
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
        const long long covered = Overlap(QRect(at, size), avoid);
        if (least < 0 || covered < least) {
            best = at;
            least = covered;
        }
        if (covered == 0) break;
    }
    return best;
}

bool IsGallery(const FormWindow& w) {
    return std::find_if(std::begin(kGalleries), std::end(kGalleries),
                        [&w](const char* name) { return w.Form().Name() == name; }) != std::end(kGalleries);
}

// Places a gallery as it is shown for the first time (a later raise places it in ShowForm).
class GalleryKeeper : public QObject {
public:
    GalleryKeeper(FormWindow& gallery, QtShell& shell) : QObject(&gallery), shell_(shell) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* gallery = qobject_cast<FormWindow*>(watched)) PlaceBesideComposition(shell_, *gallery);
        return QObject::eventFilter(watched, event);
    }

private:
    QtShell& shell_;
};

// The toolkit lets an owner's window shortcuts work while one of its tool windows is active; a
// companion's own keys (Ctrl+S, Ctrl+Z, ...) would then clash with the main window's. While a
// companion is the active window, the main window's keys rest.
class OwnerKeys : public QObject {
public:
    explicit OwnerKeys(FormWindow& main) : QObject(&main), main_(main) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate) Rest(watched != &main_);
        return QObject::eventFilter(watched, event);
    }

private:
    void Rest(bool rest) {
        const Qt::ShortcutContext context = rest ? Qt::WidgetShortcut : Qt::WindowShortcut;
        std::function<void(const QList<QAction*>&)> visit = [&](const QList<QAction*>& actions) {
            for (QAction* a : actions) {
                if (!a->shortcut().isEmpty() && a->shortcutContext() != context) a->setShortcutContext(context);
                if (QMenu* menu = a->menu()) visit(menu->actions());
            }
        };
        visit(main_.menuBar()->actions());
        for (QShortcut* key : main_.findChildren<QShortcut*>(Qt::FindDirectChildrenOnly))
            if (key->context() != context) key->setContext(context);
    }

    FormWindow& main_;
};

}  // namespace

void KeepCompanionsInFront(QtShell& shell) {
    FormWindow* main = shell.Window("Form1");
    if (!main) return;
    auto* keys = new OwnerKeys(*main);
    main->installEventFilter(keys);
    for (FormWindow* w : shell.Windows()) {
        if (w == main) continue;
        w->installEventFilter(keys);
        // Owned by the main window as a tool window: the window manager keeps it above its owner.
        const QRect geometry = w->geometry();
        w->setParent(main, Qt::Tool);
        w->setGeometry(geometry);
        if (IsGallery(*w)) w->installEventFilter(new GalleryKeeper(*w, shell));
    }
}

void PlaceBesideComposition(QtShell& shell, FormWindow& window) {
    FormWindow* composition = shell.Window("Form2");
    if (!composition || composition == &window || !IsGallery(window) || !composition->isVisible()) return;
    const QScreen* screen = composition->screen();
    if (!screen) return;
    const QRect frame = window.frameGeometry();
    const QPoint at = Beside(composition->frameGeometry(), frame.size(), screen->availableGeometry());
    if (at != frame.topLeft()) window.move(at);  // the frame's corner
}

}  // namespace qv
