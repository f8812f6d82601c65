#include "FormWindow.h"

#include <algorithm>
#include <cstdlib>

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>
#include <QGroupBox>
#include <QPainter>
#include <qdrawutil.h>
#include <QKeyEvent>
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
#include "GalleryListWidget.h"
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

QString Q(const std::string& s) { return QString::fromStdString(s); }

void ApplyFontColour(QWidget* w, const vcl::TControl& c) {
    QPalette pal = w->palette();
    const QColor colour = ToQColor(c.Font.Color, pal);
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::ButtonText, colour);
    w->setPalette(pal);
}

// A scroll bar whose keys move it as the desktop's do: Right, Down, Page Down and End towards
// the maximum; Left, Up, Page Up and Home towards the minimum. (The toolkit's own scroll bar
// inverts its keys for a horizontal bar.)
class FormScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        SliderAction action = SliderNoAction;
        switch (event->key()) {
            case Qt::Key_Right:
            case Qt::Key_Down: action = SliderSingleStepAdd; break;
            case Qt::Key_Left:
            case Qt::Key_Up: action = SliderSingleStepSub; break;
            case Qt::Key_PageDown: action = SliderPageStepAdd; break;
            case Qt::Key_PageUp: action = SliderPageStepSub; break;
            case Qt::Key_End: action = SliderToMaximum; break;
            case Qt::Key_Home: action = SliderToMinimum; break;
            default: QScrollBar::keyPressEvent(event); return;
        }
        triggerAction(action);
        event->accept();
    }
};

// A group box drawn as on the desktop the layouts were made for: the frame's top line runs
// through the middle of the caption, so children placed 16 pixels down sit inside the frame.
// (The toolkit's own group box puts the line below the caption, across those children.)
class FormGroupBox : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QFontMetrics fm(font());
        // An etched line, drawn here: styles add their own caption margin above the frame.
        qDrawShadeRect(&painter, rect().adjusted(0, fm.height() / 2, 0, 0), palette(), true, 1, 0);
        if (title().isEmpty()) return;
        // The caption's offsets grow with a zoomed font.
        const int scale = font().pixelSize() > 0 ? font().pixelSize() : kFontPixels;
        const QRect text(kCaptionLeft * scale / kFontPixels, 0, fm.horizontalAdvance(title()) + 2 * kCaptionPad * scale / kFontPixels,
                         fm.height());
        painter.fillRect(text, palette().color(backgroundRole()));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, title());
    }

private:
    static constexpr int kCaptionLeft = 6;
    static constexpr int kCaptionPad = 2;
    static constexpr int kFontPixels = 11;  // the form font's size the offsets were made for
};

void FillWithFace(QWidget* w, vcl::TColor colour) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ToQColor(colour, pal));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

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

FormWindow::View FormWindow::MakeView(vcl::TControl& control, QWidget* host) {
    View v;
    v.model = &control;
    const std::string name = control.Name();
    const std::string form = form_.Name();

    if (auto* image = dynamic_cast<vcl::TImage*>(&control)) {
        auto* w = new PaneWidget(*image, shell_, host);
        v.widget = w;
        v.refresh = [w] { w->update(); };
    } else if (auto* label = dynamic_cast<vcl::TLabel*>(&control)) {
        auto* w = new QLabel(host);
        w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        w->setTextFormat(Qt::PlainText);
        v.widget = w;
        v.refresh = [w, label, form] { w->setText(Caption(form, label->Caption())); };
    } else if (auto* button = dynamic_cast<vcl::TButton*>(&control)) {
        auto* w = new QPushButton(host);
        connect(w, &QPushButton::clicked, this, [this, name] {
            vcl::TEventArgs args;
            shell_.Fire(form_, name, vcl::TEventKind::Click, args);
        });
        v.widget = w;
        v.refresh = [w, button, form] { w->setText(Caption(form, button->Caption())); };
    } else if (auto* group = dynamic_cast<vcl::TGroupBox*>(&control)) {
        auto* w = new FormGroupBox(host);
        v.widget = w;
        v.childHost = w;
        v.refresh = [w, group, form] { w->setTitle(Caption(form, group->Caption())); };
    } else if (dynamic_cast<vcl::TScrollBox*>(&control)) {
        auto* w = new QScrollArea(host);
        w->setWidgetResizable(false);
        auto* content = new QWidget;
        content->setObjectName(Q(name + ".Content"));
        if (dynamic_cast<vcl::TGroupBox*>(control.Parent())) {
            // Inside a group box the group's frame is the only one, seen round the picture.
            w->setFrameShape(QFrame::NoFrame);
            w->viewport()->setAutoFillBackground(false);
            content->setAutoFillBackground(false);
        } else {
            FillWithFace(w->viewport(), control.Color);
            FillWithFace(content, control.Color);
        }
        w->setWidget(content);
        v.widget = w;
        v.childHost = content;
        v.refresh = [] {};
    } else if (auto* edit = dynamic_cast<vcl::TEdit*>(&control)) {
        auto* w = new QLineEdit(host);
        connect(w, &QLineEdit::textEdited, this, [this, edit](const QString& text) {
            shell_.Dispatch([this, edit, text] {
                vcl::TEventArgs args;
                args.Text = text.toStdString();
                form_.Perform(edit->Name(), vcl::TEventKind::Text, args, [edit, &args] { edit->SetText(args.Text); });
            });
        });
        v.widget = w;
        v.refresh = [w, edit] {
            const QString text = Q(edit->Text());
            if (w->text() != text) w->setText(text);
        };
    } else if (auto* list = dynamic_cast<vcl::TListBox*>(&control)) {
        auto* w = new QListWidget(host);
        v.widget = w;
        v.refresh = [w, list] {
            const QSignalBlocker block(w);
            const auto& items = list->Items();
            // Lines are mostly appended (outline points): keep the shown ones and the scroll position.
            int keep = std::min(int(w->count()), int(items.size()));
            for (int i = 0; i < keep; ++i)
                if (w->item(i)->text() != Q(items[std::size_t(i)])) {
                    keep = i;
                    break;
                }
            while (w->count() > keep) delete w->takeItem(w->count() - 1);
            for (std::size_t i = std::size_t(keep); i < items.size(); ++i) w->addItem(Q(items[i]));
        };
    } else if (auto* bar = dynamic_cast<vcl::TScrollBar*>(&control)) {
        auto* w = new FormScrollBar(control.Width() >= control.Height() ? Qt::Horizontal : Qt::Vertical, host);
        w->setTracking(true);  // every new position while the thumb is dragged
        w->setFocusPolicy(Qt::StrongFocus);  // a tab stop, moved by the arrow keys
        connect(w, &QScrollBar::valueChanged, this, [this, bar](int value) {
            shell_.Dispatch([bar, value] { bar->SetPosition(value); });
        });
        v.widget = w;
        v.refresh = [w, bar] {
            const QSignalBlocker block(w);
            w->setRange(bar->Min, bar->Max);
            w->setSingleStep(bar->SmallChange);
            w->setPageStep(std::max(1, bar->LargeChange));
            w->setValue(bar->Position());
        };
    } else if (auto* view = dynamic_cast<vcl::TListView*>(&control)) {
        auto* w = new GalleryListWidget(*view, shell_, host);
        v.widget = w;
        v.refresh = [w] { w->Refresh(); };
    } else {
        v.widget = new QWidget(host);
        v.refresh = [] {};
    }

    if (v.widget->objectName().isEmpty()) v.widget->setObjectName(Q(name));
    if (!control.Hint.empty()) v.widget->setToolTip(Q(control.Hint));
    if (control.TabOrder < 0 && !dynamic_cast<vcl::TListView*>(&control)) v.widget->setFocusPolicy(Qt::NoFocus);
    ApplyFontColour(v.widget, control);
    if (!v.childHost) v.childHost = v.widget;
    return v;
}

void FormWindow::BuildControls() {
    for (const auto& control : form_.Controls()) {
        QWidget* host = canvas_;
        if (vcl::TControl* parent = control->Parent()) {
            const auto it = index_.find(parent);
            if (it != index_.end()) host = views_[it->second].childHost;
        }
        index_[control.get()] = views_.size();
        views_.push_back(MakeView(*control, host));
    }
}

void FormWindow::BuildTabOrder() {
    // Tab order counts within each parent; the chain visits a container's children right
    // after the container, as focus moves through nested controls.
    std::vector<QWidget*> chain;
    std::function<void(const vcl::TControl*)> visit = [&](const vcl::TControl* parent) {
        std::vector<const View*> children;
        for (const View& v : views_)
            if (v.model->Parent() == parent && v.model->TabOrder >= 0) children.push_back(&v);
        std::stable_sort(children.begin(), children.end(),
                         [](const View* a, const View* b) { return a->model->TabOrder < b->model->TabOrder; });
        for (const View* v : children) {
            if (v->widget->focusPolicy() != Qt::NoFocus) chain.push_back(v->widget);
            if (v->model->IsContainer()) visit(v->model);
        }
    };
    visit(nullptr);
    for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
    // The first control in tab order has the focus when the window opens.
    if (!chain.empty()) chain.front()->setFocus();
}

void FormWindow::Place(View& v) {
    const vcl::TControl& c = *v.model;
    int width = zoom_.ToScreen(c.Width());
    // Labels size themselves to their text, so a value wider than the stored width shows whole.
    if (auto* label = qobject_cast<QLabel*>(v.widget)) width = std::max(width, label->sizeHint().width());
    v.widget->setGeometry(zoom_.ToScreen(c.Left()), zoom_.ToScreen(c.Top()), width, zoom_.ToScreen(c.Height()));
    v.left = c.Left();
    v.top = c.Top();
    v.width = c.Width();
    v.height = c.Height();
}

void FormWindow::FlowLabels() {
    // Labels on one line (the position readout) keep their places until a value grows into
    // the next one; then the rest of the line moves right, so "-1234" never runs into ")".
    constexpr int kRowSlack = 2, kGap = 1;
    std::vector<View*> labels;
    for (View& v : views_)
        if (qobject_cast<QLabel*>(v.widget)) labels.push_back(&v);
    std::stable_sort(labels.begin(), labels.end(), [](const View* a, const View* b) { return a->model->Left() < b->model->Left(); });
    for (std::size_t i = 0; i < labels.size(); ++i) {
        View& v = *labels[i];
        int x = zoom_.ToScreen(v.model->Left());
        for (std::size_t j = 0; j < i; ++j) {
            const View& before = *labels[j];
            if (before.model->Parent() != v.model->Parent() || !before.model->Visible) continue;
            if (std::abs(before.model->Top() - v.model->Top()) > kRowSlack) continue;
            x = std::max(x, before.widget->geometry().right() + 1 + kGap);
        }
        if (x != v.widget->x()) v.widget->move(x, v.widget->y());
    }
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
    if (layout()) layout()->activate();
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
    shell_.Dispatch([path] { OpenPhotoAtStartUp(path); });
}

void FormWindow::closeEvent(QCloseEvent* event) {
    const bool isMain = vcl::Application().MainForm == &form_;
    shell_.Dispatch([this] {
        vcl::TEventArgs args;
        form_.Perform("", vcl::TEventKind::Close, args, [this] { form_.Close(); });
    });
    // The main window's close ends the run; the window goes with it.
    if (isMain) form_.SetVisibleFlag(false);
    event->accept();
}

}  // namespace qv
