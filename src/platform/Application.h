#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace vcl {

class TForm;

// The application object: title, main window, default error handler, cursor, message pump.
class TApplication {
public:
    // The executable's file name without its folder and without everything from its first
    // period on, every letter after the first in lower case.
    static std::string TitleFromExecutable(const std::string& path);
    // Appends a period when the last character sorts after ".".
    static std::string WithPeriod(const std::string& message);

    // Sets the title from the executable's name and starts a fresh run.
    void Initialize(const std::string& executablePath) {
        Title = TitleFromExecutable(executablePath);
        terminated_ = false;
        cursor_ = 0;
    }
    std::string Title;
    TForm* MainForm = nullptr;

    // Shows the error in an error box (period rule); a silent abort shows nothing; a failure
    // that carries no platform message shows an empty text.
    void HandleException(std::exception_ptr error);
    // Runs fn; an error it raises goes to HandleException.
    void Run(const std::function<void()>& fn);

    void ShowMessage(const std::string& text);  // plain message box with the title
    void SetCursor(int cursor);
    int Cursor() const { return cursor_; }
    void ProcessMessages();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Message boxes shown so far (errors and plain messages); lets a caller that fires several
    // commands in a row notice that one of them stopped with a message.
    std::uint64_t MessagesShown() const { return messagesShown_; }

private:
    int cursor_ = 0;
    bool terminated_ = false;
    std::uint64_t messagesShown_ = 0;
};

TApplication& Application();

}  // namespace vcl
