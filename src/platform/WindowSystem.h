#pragma once
#include <optional>
#include <string>

#include "DialogAnswers.h"

namespace vcl {

class TForm;

// Cursor codes of the application object.
inline constexpr int crDefault = 0;
inline constexpr int crHourGlass = -11;

// Everything that needs a person: file dialogs (answered first from Answers()), message boxes, the cursor, the message pump and
// window visibility. Headless for tests and scripts; the GUI shell supplies the real one.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Returns the chosen host path, or nothing when cancelled.
    virtual std::optional<std::string> OpenPictureDialog(const std::string& filter, const std::string& initialPath) = 0;
    virtual std::optional<std::string> SavePictureDialog(const std::string& filter) = 0;
    // Where the next dialogs' answers wait; the dialogs above take them before asking anyone.
    virtual DialogAnswers& Answers() = 0;

    virtual void ShowError(const std::string& title, const std::string& text) = 0;    // error icon
    virtual void ShowMessage(const std::string& title, const std::string& text) = 0;  // plain

    virtual void SetCursor(int cursor) = 0;
    virtual void ProcessMessages() = 0;

    virtual void ShowForm(TForm& form) = 0;  // visible and brought to the front
    virtual void HideForm(TForm& form) = 0;
    // Asked as the main window closes, before the run ends: false keeps it going (a person
    // chose to go back to unsaved work). Nobody is asked headless.
    virtual bool MayEnd() { return true; }
    virtual void Terminate() = 0;            // the main window closed: the run ends
};

// Passes every call on to another window system; a stand-in in front of the shell's own
// overrides only what it changes.
class ForwardingWindowSystem : public WindowSystem {
public:
    explicit ForwardingWindowSystem(WindowSystem& inner) : inner_(inner) {}
    std::optional<std::string> OpenPictureDialog(const std::string& filter, const std::string& initialPath) override {
        return inner_.OpenPictureDialog(filter, initialPath);
    }
    std::optional<std::string> SavePictureDialog(const std::string& filter) override {
        return inner_.SavePictureDialog(filter);
    }
    DialogAnswers& Answers() override { return inner_.Answers(); }
    void ShowError(const std::string& title, const std::string& text) override { inner_.ShowError(title, text); }
    void ShowMessage(const std::string& title, const std::string& text) override { inner_.ShowMessage(title, text); }
    void SetCursor(int cursor) override { inner_.SetCursor(cursor); }
    void ProcessMessages() override { inner_.ProcessMessages(); }
    void ShowForm(TForm& form) override { inner_.ShowForm(form); }
    void HideForm(TForm& form) override { inner_.HideForm(form); }
    bool MayEnd() override { return inner_.MayEnd(); }
    void Terminate() override { inner_.Terminate(); }

protected:
    WindowSystem& Inner() { return inner_; }

private:
    WindowSystem& inner_;
};

// The window system in use; headless until a shell installs another.
WindowSystem& Ws();
void SetWindowSystem(WindowSystem* ws);  // nullptr restores the headless default

// ws in use while this lives; the one in use before comes back after.
class WindowSystemInUse {
public:
    explicit WindowSystemInUse(WindowSystem& ws);
    ~WindowSystemInUse();
    WindowSystemInUse(const WindowSystemInUse&) = delete;
    WindowSystemInUse& operator=(const WindowSystemInUse&) = delete;

private:
    WindowSystem* before_;
};

}  // namespace vcl
