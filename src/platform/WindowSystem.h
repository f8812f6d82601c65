#pragma once
#include <optional>
#include <string>

namespace vcl {

class TForm;

// Cursor codes of the application object.
inline constexpr int crDefault = 0;
inline constexpr int crHourGlass = -11;

// Everything that needs a person: dialogs, message boxes, the cursor, the message pump and
// window visibility. Headless for tests and scripts; the GUI shell supplies the real one.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Returns the chosen host path, or nothing when cancelled.
    virtual std::optional<std::string> OpenPictureDialog(const std::string& filter, const std::string& initialPath) = 0;
    virtual std::optional<std::string> SavePictureDialog(const std::string& filter) = 0;

    virtual void ShowError(const std::string& title, const std::string& text) = 0;    // error icon
    virtual void ShowMessage(const std::string& title, const std::string& text) = 0;  // plain

    virtual void SetCursor(int cursor) = 0;
    virtual void ProcessMessages() = 0;

    virtual void ShowForm(TForm& form) = 0;  // visible and brought to the front
    virtual void HideForm(TForm& form) = 0;
    virtual void Terminate() = 0;            // the main window closed: the run ends
};

// The window system in use; headless until a shell installs another.
WindowSystem& Ws();
void SetWindowSystem(WindowSystem* ws);  // nullptr restores the headless default

}  // namespace vcl
