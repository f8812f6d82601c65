#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "RecordingFile.h"
#include "SessionRecorder.h"
#include "StatusWords.h"
#include "UndoHistory.h"
#include "app/SessionCommands.h"
#include "platform/Form.h"
#include "platform/WindowSystem.h"

namespace qv {

class WindowSet;

// What a person's session adds beside the commands: undo and redo, the session recorder, and
// the status line (what the last command did, what to do next). Fed from the form dispatch:
// it watches every outermost event, whichever shell fired it, every file dialog's answer, and the
// message boxes through a window system that stands in front of the shell's own.
//
// Steps: every outermost event is one undo step when it changed anything. A press on a pane
// that has a release handler (the crop) lasts until that release; key after key typed into one
// edit box makes one step; so do the positions a scroll bar's thumb passes between its press
// and release. BeginStep / EndStep group more.
class Session : public vcl::EventObserver, public vcl::ForwardingWindowSystem, public SessionCommands {
public:
    explicit Session(WindowSet& windows, std::size_t undoByteLimit = UndoHistory::kDefaultByteLimit);
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    UndoHistory& History() { return history_; }

    void BeginStep(const std::string& label);
    void EndStep();
    void Undo() override;
    void Redo() override;

    // Recording: every event from now on goes to out, as quorvale-batch lines.
    void StartRecording(std::unique_ptr<std::ostream> out);
    void StopRecording();
    bool Recording() const { return recorder_ != nullptr; }
    // Mouse moves without a button on panes change only the inspector labels; a window shell
    // leaves them out of recordings (a script driver records every line it runs).
    bool recordHoverMoves = true;

    // Runs a script in these windows, its events one by one as a person's; its `answer` lines
    // answer the dialogs before any real one opens. A malformed line stops the script with an
    // error naming it.
    void RunScript(std::istream& script, std::ostream& out);

    // File menu and Edit menu handlers.
    void RecordSessionCommand() override;
    void StopRecordingCommand() override;
    void RunScriptCommand() override;

    // Whether the cartoon, or the binarised or face picture that can be saved beside it, changed
    // since it was last saved (or since the start, when it never was); and the cartoon alone.
    bool UnsavedWork() const;
    bool CartoonUnsaved() const;
    // Runs the composition window's save (its dialog, its errors) from inside another event, as
    // closing the main window does; true when the cartoon was written.
    bool SaveCartoon();

    // The status line: what the last command did or why it did nothing, and the next step.
    std::string Outcome() const;
    std::string Hint() const;
    std::string StatusLine() const;

    // vcl::EventObserver
    void BeforeEvent(vcl::TForm& form, const std::string& target, vcl::TEventKind kind,
                     const vcl::TEventArgs& args) override;
    void AfterEvent(vcl::TForm& form, const std::string& target, vcl::TEventKind kind,
                    const vcl::TEventArgs& args) override;

    // vcl::WindowSystem: forwards to the shell's, noting message boxes.
    void ShowError(const std::string& title, const std::string& text) override;
    void ShowMessage(const std::string& title, const std::string& text) override;
    // A script ends the run without asking anyone.
    bool MayEnd() override { return scripting_ > 0 || Inner().MayEnd(); }

private:
    // Thumb: the press or release of a scroll bar's thumb, which frames one step.
    enum class Role { Command, Undo, Redo, Session, Thumb };
    Role RoleOf(const vcl::TForm& form, const std::string& target, vcl::TEventKind kind) const;
    bool IsHover(const vcl::TForm& form, const std::string& target, vcl::TEventKind kind) const;
    // A press that lasts until its release: one step from here to there.
    void OpenPress(const vcl::TForm& form, const std::string& target, vcl::TEventKind kind, const std::string& label);
    void EndOpenStep();
    void UpdateMenu();
    struct MenuUpdate {  // brings the menu up to date when it goes out of scope
        Session& session;
        ~MenuUpdate() { session.UpdateMenu(); }
    };
    // Ends a recording; false when its file could not be written whole.
    bool EndRecording();
    void Answered(const std::optional<std::string>& answer);

    WindowSet& windows_;
    UndoHistory history_;
    struct MenuItems {
        const vcl::TMenuItem* root = nullptr;
        std::array<vcl::TMenuItem*, 4> items{};  // undo, redo, record, stop recording
    } menu_;
    std::unique_ptr<SessionRecorder> recorder_;
    vcl::DialogAnswers::Seen otherWatcher_;  // the watcher before this session's, given back at its end
    std::unique_ptr<RecordingFile> recordingFile_;  // where File > Record session writes

    // The step a press or typing left open, closed by the next event that does not go on with it.
    std::string openForm_, openTarget_;
    vcl::TEventKind openKind_ = vcl::TEventKind::Click;
    bool open_ = false;

    // The events now running: one, or a script command and the event of its script now running.
    struct Context {
        Role role = Role::Command;
        std::size_t commits = 0;
        bool cancelled = false;
        std::string error, message;
        std::string answer;  // the file a dialog of the event was answered with
    };
    Phrase CommandOutcome(const vcl::TForm& form, const std::string& target, vcl::TEventKind kind,
                          const vcl::TEventArgs& args, const Context& ctx) const;
    std::vector<Context> stack_;
    bool hovering_ = false;  // a pointer move is running: it has no context of its own
    Phrase outcome_;
    int scripting_ = 0;  // scripts running now

    // A pane that can be saved, as it was when last saved: its picture's generation and revision.
    struct SavedPane {
        std::string saveCommand;  // FORM.ITEM
        const vcl::TImage* pane = nullptr;
        std::pair<std::uint64_t, std::uint64_t> mark;
        bool Changed() const;
    };
    std::vector<SavedPane> saved_;  // the cartoon first
    void NoteSaved(const vcl::TForm& form, const std::string& target);
};

}  // namespace qv
