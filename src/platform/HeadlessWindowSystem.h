#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "WindowSystem.h"

namespace vcl {

// Dialogs answered from a queue (an unqueued dialog is cancelled); message boxes recorded,
// and passed to a sink (quorvale-batch prints them).
class HeadlessWindowSystem : public WindowSystem {
public:
    struct Message {
        bool isError;
        std::string title;
        std::string text;
    };

    void QueueAnswer(std::optional<std::string> path) { answers_.push_back(std::move(path)); }

    std::optional<std::string> OpenPictureDialog(const std::string& filter, const std::string& initialPath) override;
    std::optional<std::string> SavePictureDialog(const std::string& filter) override;
    void ShowError(const std::string& title, const std::string& text) override;
    void ShowMessage(const std::string& title, const std::string& text) override;
    void SetCursor(int cursor) override;
    void ProcessMessages() override { ++messagePasses; }
    void ShowForm(TForm& form) override;
    void HideForm(TForm& form) override;
    void Terminate() override { terminated = true; }

    std::vector<Message> messages;
    std::vector<int> cursorHistory;
    int cursor = 0;
    int messagePasses = 0;
    bool terminated = false;
    std::function<void(const Message&)> sink;

private:
    std::optional<std::string> NextAnswer();
    std::deque<std::optional<std::string>> answers_;
};

}  // namespace vcl
