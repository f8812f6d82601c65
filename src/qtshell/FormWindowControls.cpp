// The controls of a form window: one widget per control, placed, in tab order.
#include "FormWindow.h"

#include <algorithm>
#include <cstdlib>

#include <QAction>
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
#include "GalleryListWidget.h"
#include "PaneWidget.h"
#include "QtLook.h"
#include "QtShell.h"
#include "platform/Application.h"

namespace qv {

FormWindow::View FormWindow::MakeView(vcl::TControl& control, QWidget* host) {
    View v;
    v.model = &control;
    const std::string name = control.Name();
    MakeWidget(control, host, v);
    if (v.widget->objectName().isEmpty()) v.widget->setObjectName(Q(name));
    if (!control.Hint.empty()) v.widget->setToolTip(Q(control.Hint));
    if (control.TabOrder < 0 && !dynamic_cast<vcl::TListView*>(&control)) v.widget->setFocusPolicy(Qt::NoFocus);
    ApplyFontColour(v.widget, control);
    if (!v.childHost) v.childHost = v.widget;
    return v;
}

// The widget of control's kind, and how it shows the model.
void FormWindow::MakeWidget(vcl::TControl& control, QWidget* host, View& v) {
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
        MakeButton(*button, host, v);
    } else if (auto* group = dynamic_cast<vcl::TGroupBox*>(&control)) {
        auto* w = new FormGroupBox(host);
        v.widget = w;
        v.childHost = w;
        v.refresh = [w, group, form] { w->setTitle(Caption(form, group->Caption())); };
    } else if (dynamic_cast<vcl::TScrollBox*>(&control)) {
        MakeScrollBox(control, host, v);
    } else if (auto* edit = dynamic_cast<vcl::TEdit*>(&control)) {
        MakeEdit(*edit, host, v);
    } else if (auto* list = dynamic_cast<vcl::TListBox*>(&control)) {
        MakeListBox(*list, host, v);
    } else if (auto* bar = dynamic_cast<vcl::TScrollBar*>(&control)) {
        MakeScrollBar(*bar, host, v);
    } else if (auto* view = dynamic_cast<vcl::TListView*>(&control)) {
        auto* w = new GalleryListWidget(*view, shell_, host);
        v.widget = w;
        v.refresh = [w] { w->Refresh(); };
    } else {
        v.widget = new QWidget(host);
        v.refresh = [] {};
    }
}

void FormWindow::MakeButton(vcl::TButton& button, QWidget* host, View& v) {
    auto* w = new QPushButton(host);
    connect(w, &QPushButton::clicked, this, [this, name = button.Name()] {
        vcl::TEventArgs args;
        shell_.Fire(form_, name, vcl::TEventKind::Click, args);
    });
    v.widget = w;
    v.refresh = [w, &button, form = form_.Name()] { w->setText(Caption(form, button.Caption())); };
}

void FormWindow::MakeScrollBox(vcl::TControl& control, QWidget* host, View& v) {
    auto* w = new QScrollArea(host);
    w->setWidgetResizable(false);
    auto* content = new QWidget;
    content->setObjectName(Q(control.Name() + ".Content"));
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
}

// Typing is the box's Text event; Enter its Enter event, which does what the form routes to it.
void FormWindow::MakeEdit(vcl::TEdit& edit, QWidget* host, View& v) {
    auto* w = new QLineEdit(host);
    connect(w, &QLineEdit::textEdited, this, [this, &edit](const QString& text) {
        shell_.Dispatch([this, &edit, text] {
            vcl::TEventArgs args;
            args.Text = text.toStdString();
            form_.Perform(edit.Name(), vcl::TEventKind::Text, args, [&edit, &args] { edit.SetText(args.Text); });
        });
    });
    connect(w, &QLineEdit::returnPressed, this, [this, &edit] {
        vcl::TEventArgs args;
        shell_.Fire(form_, edit.Name(), vcl::TEventKind::Enter, args);
    });
    v.widget = w;
    v.refresh = [w, &edit] {
        const QString text = Q(edit.Text());
        if (w->text() != text) w->setText(text);
    };
}

void FormWindow::MakeListBox(vcl::TListBox& list, QWidget* host, View& v) {
    auto* w = new QListWidget(host);
    v.widget = w;
    v.refresh = [w, &list] {
        const QSignalBlocker block(w);
        const auto& items = list.Items();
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
}

void FormWindow::MakeScrollBar(vcl::TScrollBar& bar, QWidget* host, View& v) {
    auto* w = new FormScrollBar(bar.Width() >= bar.Height() ? Qt::Horizontal : Qt::Vertical, host);
    w->setTracking(true);  // every new position while the thumb is dragged
    w->setFocusPolicy(Qt::StrongFocus);  // a tab stop, moved by the arrow keys
    connect(w, &QScrollBar::valueChanged, this, [this, &bar](int value) {
        shell_.Dispatch([&bar, value] { bar.SetPosition(value); });
    });
    // The thumb's press and release are the form's events; what they frame is the session's.
    const auto thumb = [this, &bar](vcl::TEventKind kind) {
        vcl::TEventArgs args;
        shell_.Fire(bar.Owner(), bar.Name(), kind, args);
    };
    connect(w, &QScrollBar::sliderPressed, this, [thumb] { thumb(vcl::TEventKind::MouseDown); });
    connect(w, &QScrollBar::sliderReleased, this, [thumb] { thumb(vcl::TEventKind::MouseUp); });
    v.widget = w;
    v.refresh = [w, &bar] {
        const QSignalBlocker block(w);
        w->setRange(bar.Min, bar.Max);
        w->setSingleStep(bar.SmallChange);
        w->setPageStep(std::max(1, bar.LargeChange));
        w->setValue(bar.Position());
    };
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

}  // namespace qv
