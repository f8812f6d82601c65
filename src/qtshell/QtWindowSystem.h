#pragma once
#include <array>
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
    // Asked instead of showing a file dialog when no answer waits (tests); nothing set: real
    // dialogs. start is where the dialog would start: the file it would select, else its folder.
    using DialogHook =
        std::function<std::optional<std::string>(DialogKind kind, const std::string& filter, const std::string& start)>;
    // Asked as the main window closes; false keeps the run going. Nothing set: the run ends.
    using EndQuestion = std::function<bool()>;

    void Attach(QtShell* shell) { shell_ = shell; }
    void SetDialogHook(DialogHook hook) { dialogHook_ = std::move(hook); }
    void SetEndQuestion(EndQuestion question) { endQuestion_ = std::move(question); }
    std::optional<std::string> OpenPictureDialog(const std::string& filter, const std::string& initialPath) override;
    std::optional<std::string> SavePictureDialog(const std::string& filter) override;
    vcl::DialogAnswers& Answers() override { return answers_; }
    void ShowError(const std::string& title, const std::string& text) override;
    void ShowMessage(const std::string& title, const std::string& text) override;
    void SetCursor(int cursor) override;
    void ProcessMessages() override;
    void ShowForm(vcl::TForm& form) override;
    void HideForm(vcl::TForm& form) override;
    bool MayEnd() override { return !endQuestion_ || endQuestion_(); }
    void Terminate() override;

    bool Terminated() const { return terminated_; }

private:
    QtShell* shell_ = nullptr;
    DialogHook dialogHook_;
    EndQuestion endQuestion_;
    vcl::DialogAnswers answers_;
    // Each kind of file starts its dialogs in the folder where the last one of its kind was
    // chosen: photos opened, pictures saved, scripts recorded or run.
    enum FolderKind { kPhoto, kPicture, kScript, kFolderKinds };
    std::array<std::string, kFolderKinds> lastFolder_;
    QSize openSize_, saveSize_;  // as the user left each dialog; invalid until first shown
    bool waitCursor_ = false;
    bool terminated_ = false;

    static FolderKind KindOf(DialogKind dialog, const std::string& filter);
    QString StartFolder(FolderKind kind) const;
    std::optional<std::string> Ask(DialogKind dialog, const std::string& filter, const std::string& initialPath);
    void RememberFolder(FolderKind kind, const std::optional<std::string>& chosen);
};

}  // namespace qv
