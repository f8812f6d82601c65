#include "CompanionWindows.h"

#include <algorithm>

#include <QEvent>
#include <QScreen>
#include <QWindow>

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

// Watches one companion window: as it is shown it is tied to the main window, and a gallery
// is moved off the composition window.
class CompanionKeeper : public QObject {
public:
    CompanionKeeper(FormWindow& companion, FormWindow& main, FormWindow* composition)
        : QObject(&companion), main_(main), composition_(composition) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* companion = qobject_cast<FormWindow*>(watched);
        if (event->type() != QEvent::Show || !companion) return QObject::eventFilter(watched, event);
        if (QWindow* own = companion->windowHandle(); own && main_.windowHandle())
            own->setTransientParent(main_.windowHandle());
        if (composition_ && composition_ != companion && composition_->isVisible()) {
            const QRect avoid = composition_->frameGeometry();
            const QRect frame = companion->frameGeometry();
            if (const QScreen* screen = composition_->screen(); screen && frame.intersects(avoid))
                companion->move(Beside(avoid, frame.size(), screen->availableGeometry()));  // the frame's corner
        }
        return QObject::eventFilter(watched, event);
    }

private:
    FormWindow& main_;
    FormWindow* composition_;  // only for a gallery
};

}  // namespace

void KeepCompanionsInFront(QtShell& shell) {
    FormWindow* main = shell.Window("Form1");
    if (!main) return;
    for (FormWindow* w : shell.Windows()) {
        if (w == main) continue;
        const bool gallery = std::find_if(std::begin(kGalleries), std::end(kGalleries), [w](const char* name) {
                                 return w->Form().Name() == name;
                             }) != std::end(kGalleries);
        w->installEventFilter(new CompanionKeeper(*w, *main, gallery ? shell.Window("Form2") : nullptr));
    }
}

}  // namespace qv
