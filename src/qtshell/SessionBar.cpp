#include "SessionBar.h"

#include <functional>

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QStatusBar>

#include "FormWindow.h"
#include "QtShell.h"
#include "session/Session.h"

namespace qv {

SessionBar::SessionBar(QtShell& shell, Session& session) : shell_(shell), session_(session) {
    // Hover moves only update the inspector; a recording keeps what changes something.
    session_.recordHoverMoves = false;
    if (FormWindow* main = shell_.Window("Form1")) {
        if (main->layout()) main->layout()->activate();
        const int roomBefore = main->centralWidget()->height();
        QStatusBar* bar = main->statusBar();
        bar->setObjectName("StatusBar");
        bar->setSizeGripEnabled(false);
        label_ = new QLabel(bar);
        label_->setObjectName("StatusLine");
        label_->setTextFormat(Qt::PlainText);
        bar->addWidget(label_, 1);
        bar->show();  // the window may be up already; a child added later stays hidden otherwise
        label_->setText(QString::fromStdString(session_.StatusLine()));
        label_->installEventFilter(this);  // shown again in a language chosen later
        // Taller by what the bar took, so the panes keep the room they had.
        if (main->layout()) main->layout()->activate();
        main->resize(main->width(), main->height() + roomBefore - main->centralWidget()->height());
    }
    shell_.SetAfterSync([this] { Update(); });
    Update();
}

SessionBar::~SessionBar() { shell_.SetAfterSync({}); }

bool SessionBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == label_ && event->type() == QEvent::LanguageChange) Update();
    return QObject::eventFilter(watched, event);
}

void SessionBar::Update() {
    if (label_) {
        const QString text = QString::fromStdString(session_.StatusLine());
        if (label_->text() != text) label_->setText(text);
    }
    for (const char* name : {"Form1", "Form2", "Form3", "Form4", "Form5", "Form6"}) {
        FormWindow* w = shell_.Window(name);
        if (!w || !w->Form().Menu()) continue;
        std::function<void(const vcl::TMenuItem&)> visit = [&](const vcl::TMenuItem& item) {
            for (const auto& child : item.Items) {
                if (QAction* a = w->MenuAction(child->Name); a && a->isEnabled() != child->Enabled)
                    a->setEnabled(child->Enabled);
                visit(*child);
            }
        };
        visit(*w->Form().Menu());
    }
}

}  // namespace qv
