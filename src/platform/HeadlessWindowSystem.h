/*
 * Declares a window system that needs no screen, for runs where nobody sits at the dialogs.
 * Callers queue dialog answers beforehand, run the code, then read the public fields to see which
 * messages, cursors and passes it caused.
 */
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "WindowSystem.h"

namespace vcl {

// Dialogs answered from the waiting answers (none waiting: cancelled); message boxes recorded,
// and passed to a sink (quorvale-batch prints them).
class HeadlessWindowSystem : public WindowSystem {
public:
    struct Message {
        bool isError;
        std::string title;
        std::string text;
    };

    // Queue an empty optional to have a dialog cancelled, a path to have it accepted.
    void QueueAnswer(std::optional<std::string> path) { answers_.Queue(std::move(path)); }
    DialogAnswers& Answers() override { return answers_; }

    std::optional<std::string> OpenPictureDialog(const std::string& filter, const std::string& initialPath) override;
    std::optional<std::string> SavePictureDialog(const std::string& filter) override;
    void ShowError(const std::string& title, const std::string& text) override;
    void ShowMessage(const std::string& title, const std::string& text) override;
    void SetCursor(int cursor) override;
    void ProcessMessages() override { ++messagePasses; }
    void ShowForm(TForm& form) override;
    void HideForm(TForm& form) override;
    void Terminate() override { terminated = true; }

    // Errors and plain messages share this list in the order shown; isError tells them apart.
    std::vector<Message> messages;
    std::vector<int> cursorHistory;
    int cursor = 0;
    int messagePasses = 0;
    // Only a record: Terminate sets it and stops nothing itself.
    bool terminated = false;
    std::function<void(const Message&)> sink;

private:
    DialogAnswers answers_;
};

}  // namespace vcl
