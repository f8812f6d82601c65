/*
 * Starts the program's windows over a temporary root and plays the user's part in every dialog.
 * File dialogs reach a hook that logs the request and takes the next queued answer; message boxes
 * are found by a polling timer that logs them and clicks a button. Tests queue answers beforehand
 * and read the logs afterwards.
 */
#include "GuiSession.h"

#include <QAbstractButton>
#include <QApplication>

#include "image/SharedState.h"

namespace qv::test {

GuiSession::GuiSession(const std::function<void(TempRoot&)>& prepare) {
    if (prepare) prepare(root_);
    ws_.SetDialogHook([this](QtWindowSystem::DialogKind kind, const std::string& filter, const std::string& start) {
        dialogs.emplace_back(kind, filter);
        startPaths.push_back(start);
        // No answer left means a cancelled dialog; the request is logged either way.
        if (answers_.empty()) return std::optional<std::string>();
        auto answer = answers_.front();
        answers_.erase(answers_.begin());
        return answer;
    });
    vcl::SetWindowSystem(&ws_);
    ResetState();
    windows_ = StartUp("quorvale");
    shell_ = std::make_unique<QtShell>(windows_->All());
    ws_.Attach(shell_.get());
    // A box runs its own event loop, in which this timer fires.
    boxCloser_.setInterval(5);
    QObject::connect(&boxCloser_, &QTimer::timeout, [this] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            boxes.push_back({box->windowTitle(), box->icon(), box->text(), box->font(), box->objectName()});
            // A box with an OK button uses up no entry of replies.
            if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
                ok->click();
                continue;
            }
            QMessageBox::StandardButton reply = QMessageBox::Cancel;
            if (!replies.empty()) {
                reply = replies.front();
                replies.erase(replies.begin());
            }
            if (QAbstractButton* b = box->button(reply)) b->click();
        }
    });
    boxCloser_.start();
}

// Undoes the constructor in reverse: the window system lets go of the shell before it is
// destroyed, and the global pointer to the member ws_ is cleared last.
GuiSession::~GuiSession() {
    boxCloser_.stop();
    ws_.Attach(nullptr);
    shell_.reset();
    windows_.reset();
    vcl::SetWindowSystem(nullptr);
}

}  // namespace qv::test
