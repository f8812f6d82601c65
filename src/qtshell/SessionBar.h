#pragma once
#include <QObject>

class QLabel;

namespace qv {

class QtShell;
class Session;

// The session in the real windows: the status line under the main window's panes (the window
// grows by its height, so no control moves), the enabled state of every
// menu item after each event, and a thumb drag on a scroll bar kept as one undo step.
class SessionBar : public QObject {
    Q_OBJECT
public:
    SessionBar(QtShell& shell, Session& session);
    ~SessionBar() override;

    QLabel* StatusLabel() const { return label_; }
    void Update();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QtShell& shell_;
    Session& session_;
    QLabel* label_ = nullptr;
};

}  // namespace qv
