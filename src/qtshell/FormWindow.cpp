#include "FormWindow.h"

#include <algorithm>
#include <cstdlib>

#include <QAbstractScrollArea>
#include <QAction>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>

#include "CaptionLanguage.h"
#include "FormWidgets.h"
#include "PaneWidget.h"
#include "QtLook.h"
#include "QtShell.h"
#include "ViewMenu.h"
#include "app/WindowSet.h"
#include "platform/Application.h"

namespace qv {

namespace {

// The stored sizes are outer window sizes; the frame of the desktop the layouts were made on
// takes 4 pixels on each side and 23 at the top (caption bar).
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 27;

}  // namespace

FormWindow::FormWindow(vcl::TForm& form, QtShell& shell) : form_(form), shell_(shell) {
    setObjectName(Q(form.Name()));
    setWindowTitle(Caption(form.Name(), form.Caption));
    setFont(FormFont());
    FillWithFace(this, form.Color);
    BuildMenu();

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("ClientArea");
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);  // focus goes to the controls, as on a form
    scroll_->setWidgetResizable(true);
    FillWithFace(scroll_->viewport(), form.Color);
    canvas_ = new QWidget;
    canvas_->setObjectName("Canvas");
    FillWithFace(canvas_, form.Color);
    scroll_->setWidget(canvas_);
    setCentralWidget(scroll_);

    BuildControls();
    BuildTabOrder();
    setAcceptDrops(vcl::Application().MainForm == &form);

    move(form.Left, form.Top);
    resize(std::max(1, form.Width - kFrameWidth), std::max(1, form.Height - kFrameHeight));
    Sync();
    // The stored size of the main window cuts its lower panes off: it opens showing them all.
    if (vcl::Application().MainForm == &form) ShowWholeCanvas();
}

void FormWindow::ShowWholeCanvas() {
    if (layout()) layout()->activate();
    const QSize chrome = size() - scroll_->size();  // the menu bar
    QSize wanted = (canvas_->minimumSize() + chrome).expandedTo(size());
    const QScreen* where = screen();
    if (!where) {
        resize(wanted);
        return;
    }
    // Within the screen with its frame, which is not known before the window is shown: the
    // frame of the layouts' desktop stands in for it.
    const QRect room = where->availableGeometry();
    QSize frame = frameGeometry().size() - size();
    if (frame.isEmpty()) frame = QSize(kFrameWidth, kFrameHeight);
    wanted = wanted.boundedTo(room.size() - frame);
    resize(wanted);
    const QPoint at(std::clamp(x(), room.left(), std::max(room.left(), room.right() + 1 - width() - frame.width())),
                    std::clamp(y(), room.top(), std::max(room.top(), room.bottom() + 1 - height() - frame.height())));
    if (at != pos()) move(at);
}

QWidget* FormWindow::ControlWidget(const std::string& name) const {
    const vcl::TControl* c = form_.FindControl(name);
    if (!c) return nullptr;
    const auto it = index_.find(c);
    return it == index_.end() ? nullptr : views_[it->second].widget;
}

QAction* FormWindow::MenuAction(const std::string& itemName) const {
    const auto it = actions_.find(itemName);
    return it == actions_.end() ? nullptr : it->second;
}

void FormWindow::BuildMenu() {
    const vcl::TMenuItem* root = form_.Menu();
    if (!root) return;
    std::function<void(QMenu*, const vcl::TMenuItem&)> fill = [&](QMenu* menu, const vcl::TMenuItem& parent) {
        menu->setToolTipsVisible(true);
        for (const auto& item : parent.Items) {
            QAction* action = nullptr;
            if (!item->Items.empty()) {
                QMenu* sub = menu->addMenu(Caption(form_.Name(), item->Caption));
                fill(sub, *item);
                action = sub->menuAction();
            } else {
                action = menu->addAction(Caption(form_.Name(), item->Caption));
                const std::string name = item->Name;
                connect(action, &QAction::triggered, this, [this, name] {
                    vcl::TEventArgs args;
                    shell_.Fire(form_, name, vcl::TEventKind::Click, args);
                });
            }
            action->setObjectName(Q(item->Name));
            if (!item->Hint.empty()) action->setToolTip(Q(item->Hint));
            actions_[item->Name] = action;
        }
    };
    for (const auto& top : root->Items) {
        QMenu* menu = menuBar()->addMenu(Caption(form_.Name(), top->Caption));
        menu->setObjectName(Q(top->Name));
        fill(menu, *top);
        QAction* action = menu->menuAction();
        action->setObjectName(Q(top->Name));
        if (!top->Hint.empty()) action->setToolTip(Q(top->Hint));
        actions_[top->Name] = action;
    }
    if (vcl::Application().MainForm == &form_) new ViewMenu(*this);
}

void FormWindow::Retranslate() {
    const std::string& form = form_.Name();
    setWindowTitle(Caption(form, form_.Caption));
    if (const vcl::TMenuItem* root = form_.Menu()) {
        std::function<void(const vcl::TMenuItem&)> visit = [&](const vcl::TMenuItem& parent) {
            for (const auto& item : parent.Items) {
                if (QAction* a = MenuAction(item->Name)) a->setText(Caption(form, item->Caption));
                visit(*item);
            }
        };
        visit(*root);
    }
    if (ViewMenu* view = ViewMenu::Of(*this)) view->Retranslate();
    // Every control shows its caption again; labels take the width of their new text.
    for (View& v : views_) v.revision = ~std::uint64_t(0);
    Sync();
}

void FormWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QMainWindow::changeEvent(event);
}

void FormWindow::UpdateExtents() {
    int right = 0, bottom = 0;
    std::map<QWidget*, QSize> hostExtent;
    for (const View& v : views_) {
        const QRect g = v.widget->geometry();
        if (!v.model->Parent()) {
            right = std::max(right, g.right() + 1);
            bottom = std::max(bottom, g.bottom() + 1);
        } else if (auto* area = qobject_cast<QScrollArea*>(views_[index_.at(v.model->Parent())].widget)) {
            QSize& e = hostExtent[area->widget()];
            e = e.expandedTo(QSize(g.right() + 1, g.bottom() + 1));
        }
    }
    canvas_->setMinimumSize(right, bottom);
    for (const View& v : views_)
        if (auto* area = qobject_cast<QScrollArea*>(v.widget)) {
            QWidget* content = area->widget();
            content->resize(hostExtent.count(content) ? hostExtent[content] : QSize(0, 0));
        }
}

void FormWindow::Sync() {
    if (const QString title = Caption(form_.Name(), form_.Caption); windowTitle() != title) setWindowTitle(title);
    bool moved = false;
    bool labelsChanged = false;
    std::vector<QScrollArea*> toOrigin;
    for (View& v : views_) {
        const vcl::TControl& c = *v.model;
        const bool revised = c.Revision() != v.revision;
        if (revised) {
            v.revision = c.Revision();
            v.refresh();
            // A new picture in a scrolling pane is shown from its top-left corner.
            if (auto* image = dynamic_cast<const vcl::TImage*>(&c)) {
                const std::uint64_t generation = image->Picture().Generation();
                if (generation != v.generation && c.Parent()) {
                    if (auto* area = qobject_cast<QScrollArea*>(views_[index_.at(c.Parent())].widget))
                        toOrigin.push_back(area);
                }
                v.generation = generation;
            }
        }
        if (revised || c.Left() != v.left || c.Top() != v.top || c.Width() != v.width || c.Height() != v.height) {
            const QRect before = v.widget->geometry();
            Place(v);
            moved = moved || v.widget->geometry() != before;
            labelsChanged = labelsChanged || qobject_cast<QLabel*>(v.widget);
        }
        if (v.widget->isVisibleTo(v.widget->parentWidget()) != c.Visible) v.widget->setVisible(c.Visible);
    }
    if (labelsChanged) FlowLabels();
    if (moved || labelsChanged) UpdateExtents();
    for (QScrollArea* area : toOrigin) {
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->minimum());
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->minimum());
    }
    if (form_.Visible() && !isVisible()) {
        show();
        raise();
        activateWindow();
    } else if (!form_.Visible() && isVisible()) {
        hide();
    }
}

void FormWindow::SetZoom(Zoom zoom) {
    if (zoom.percent == zoom_.percent || !Zoom::IsLevel(zoom.percent)) return;
    if (layout()) layout()->activate();
    // Unless the user resized the window since the last change, start from the same client
    // area again, so going back and forth never lets the window creep.
    if (unzoomedClient_.isEmpty() || size() != zoomedSize_) {
        const QSize client = centralWidget()->size();
        unzoomedClient_ = QSize(zoom_.ToPicture(client.width()), zoom_.ToPicture(client.height()));
    }
    zoom_ = zoom;
    QFont font = FormFont();
    font.setPixelSize(zoom_.ToScreen(FormFont().pixelSize()));
    setFont(font);
    for (View& v : views_) {
        if (auto* pane = qobject_cast<PaneWidget*>(v.widget)) pane->SetZoom(zoom_);
        Place(v);
    }
    FlowLabels();
    UpdateExtents();
    // Scroll areas lay out their bars again at the breadth the zoom gives them.
    for (QAbstractScrollArea* area : findChildren<QAbstractScrollArea*>()) {
        if (area->window() != this) continue;  // a tool window of this one zooms by itself
        QEvent change(QEvent::StyleChange);
        QCoreApplication::sendEvent(area, &change);
    }
    if (layout()) layout()->activate();
    // A maximised (or full-screen) window keeps the whole screen; its client area scrolls.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    const QSize chrome = size() - centralWidget()->size();
    QSize wanted = QSize(zoom_.ToScreen(unzoomedClient_.width()), zoom_.ToScreen(unzoomedClient_.height())) + chrome;
    // An enlarged window stays on the screen, moved back onto it where it would run off; its
    // client area scrolls to the rest.
    const QScreen* where = screen();
    if (!where || zoom_.IsNone()) {
        resize(wanted);
    } else {
        const QRect room = where->availableGeometry();
        const QSize frame = frameGeometry().size() - size();
        resize(wanted.boundedTo(room.size() - frame));
        const QPoint at(std::clamp(x(), room.left(), std::max(room.left(), room.right() + 1 - width() - frame.width())),
                        std::clamp(y(), room.top(), std::max(room.top(), room.bottom() + 1 - height() - frame.height())));
        if (at != pos()) move(at);
    }
    zoomedSize_ = size();
}

namespace {

// The first local file of a drag from outside, or an empty string.
QString DroppedFile(const QMimeData* mime) {
    if (!mime || !mime->hasUrls()) return {};
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return {};
}

}  // namespace

void FormWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (acceptDrops() && !DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
    else event->ignore();
}

void FormWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (acceptDrops() && !DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
    else event->ignore();
}

void FormWindow::dropEvent(QDropEvent* event) {
    const QString file = DroppedFile(event->mimeData());
    if (!acceptDrops() || file.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const std::string path = file.toStdString();
    // Only the main window takes drops.
    if (auto* main = dynamic_cast<TForm1*>(&form_)) shell_.Dispatch([main, path] { OpenPhotoAsIfChosen(*main, path); });
}

void FormWindow::closeEvent(QCloseEvent* event) {
    const bool isMain = vcl::Application().MainForm == &form_;
    shell_.Dispatch([this] {
        vcl::TEventArgs args;
        form_.Perform("", vcl::TEventKind::Close, args, [this] { form_.Close(); });
    });
    // The main window's close ends the run; the window goes with it, unless the run goes on
    // (a person went back to unsaved work).
    if (isMain && !vcl::Application().Terminated()) {
        event->ignore();
        return;
    }
    if (isMain) form_.SetVisibleFlag(false);
    event->accept();
}

}  // namespace qv
