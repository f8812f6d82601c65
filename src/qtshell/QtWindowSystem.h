#pragma once
#include <functional>
#include <optional>
#include <string>

#include <QSize>

#include "platform/WindowSystem.h"

namespace qv {

class QtShell;

// The window system of the real program: toolkit file dialogs (the open dialog previews the
// selected picture), message boxes, the wait cursor, the event pump and the windows of a shell.
class QtWindowSystem : public vcl::WindowSystem {
public:
    enum class DialogKind { Open, Save };
    // Asked instead of showing a file dialog when no answer waits (tests); nothing set: real dialogs.
    using DialogHook =
        std::function<std::optional<std::string>(DialogKind kind, const std::string& filter, const std::string& initialPath)>;

    void Attach(QtShell* shell) { shell_ = shell; }
    void SetDialogHook(DialogHook hook) { dialogHook_ = std::move(hook); }
    std::optional<std::string> OpenPictureDialog(const std::string& filter, const std::string& initialPath) override;
    std::optional<std::string> SavePictureDialog(const std::string& filter) override;
    vcl::DialogAnswers& Answers() override { return answers_; }
    void ShowError(const std::string& title, const std::string& text) override;
    void ShowMessage(const std::string& title, const std::string& text) override;
    void SetCursor(int cursor) override;
    void ProcessMessages() override;
    void ShowForm(vcl::TForm& form) override;
    void HideForm(vcl::TForm& form) override;
    void Terminate() override;

    bool Terminated() const { return terminated_; }

private:
    QtShell* shell_ = nullptr;
    DialogHook dialogHook_;
    vcl::DialogAnswers answers_;
    std::string lastFolder_;
    QSize openSize_, saveSize_;  // as the user left each dialog; invalid until first shown
    bool waitCursor_ = false;
    bool terminated_ = false;

    std::optional<std::string> AskOpen(const std::string& filter, const std::string& initialPath);
    std::optional<std::string> AskSave(const std::string& filter);
    void RememberFolder(const std::optional<std::string>& chosen);
};

}  // namespace qv
