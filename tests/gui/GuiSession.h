#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QMessageBox>
#include <QString>
#include <QTimer>

#include "app/WindowSet.h"
#include "qtshell/FormWindow.h"
#include "qtshell/QtShell.h"
#include "qtshell/QtWindowSystem.h"
#include "TestSupport.h"

namespace qv::test {

// A message box the session saw and closed.
struct SeenBox {
    QString title;
    QMessageBox::Icon icon;
    QString text;
    QFont font;
    QString name;  // the box's object name
};

// The real windows of a fresh window set over a temporary data root, with the Qt window system
// installed. Message boxes are read and closed as soon as they open, so no test can hang on
// one; file dialogs are answered from a queue.
class GuiSession {
public:
    // prepare runs on the data root before start-up (for instance to fill a gallery folder).
    explicit GuiSession(const std::function<void(TempRoot&)>& prepare = {});
    ~GuiSession();

    TempRoot& Root() { return root_; }
    QtShell& Shell() { return *shell_; }
    WindowSet& Windows() { return *windows_; }
    QtWindowSystem& Ws() { return ws_; }
    FormWindow& Window(const std::string& form) { return *shell_->Window(form); }
    // The widget of FORM's control.
    template <class W>
    W* Widget(const std::string& form, const std::string& control) {
        return qobject_cast<W*>(Window(form).ControlWidget(control));
    }

    void QueueAnswer(std::optional<std::string> path) { answers_.push_back(std::move(path)); }
    std::vector<std::pair<QtWindowSystem::DialogKind, std::string>> dialogs;  // kind and filter asked
    std::vector<std::string> startPaths;  // where each dialog was asked to start
    std::vector<SeenBox> boxes;
    // How boxes without an OK button (questions) are answered, in turn; Cancel when none is left.
    std::vector<QMessageBox::StandardButton> replies;

private:
    TempRoot root_;
    QtWindowSystem ws_;
    std::unique_ptr<WindowSet> windows_;
    std::unique_ptr<QtShell> shell_;
    std::vector<std::optional<std::string>> answers_;
    QTimer boxCloser_;
};

}  // namespace qv::test
