/*
 * Turns the events reported by the form dispatch into undo steps, recorded lines and a status
 * text. BeforeEvent pushes a Context and begins a history step; while the handler runs, Answered,
 * ShowError and ShowMessage write into the top Context; AfterEvent pops it, ends the step, passes
 * the event to the recorder and words outcome_. A press can hold a further step open across
 * events, described by the open_ fields, and EndOpenStep must run before unrelated work begins.
 */
#include "Session.h"

#include <fstream>
#include <sstream>

#include "CommandName.h"
#include "StatusWords.h"
#include "RoadHint.h"
#include "app/WindowSet.h"
#include "image/SharedState.h"
#include "platform/Errors.h"
#include "script/Runner.h"

namespace qv {

using namespace vcl;

namespace {

constexpr const char* kScriptFilter = "Session scripts (*.qvb);;All files (*)";

// Change is in the list because a dragged scroll bar thumb reports its positions that way between
// press and release; without it the first position would end the step.
bool ContinuesPress(TEventKind open, TEventKind kind) {
    return open == TEventKind::MouseDown &&
           (kind == TEventKind::MouseMove || kind == TEventKind::MouseUp || kind == TEventKind::Change);
}

bool IsThumb(const TForm& form, const std::string& target, TEventKind kind) {
    return (kind == TEventKind::MouseDown || kind == TEventKind::MouseUp) &&
           dynamic_cast<const TScrollBar*>(form.FindControl(target));
}

// The panes the save commands write, each named by its form, pane and command; the cartoon first.
constexpr struct {
    const char* form;
    const char* pane;
    const char* command;
} kSavedPanes[] = {{"Form2", "Image2", "SaveEachImage1"}, {"Form1", "Image3", "Save1"}, {"Form1", "Image4", "N1"}};

// A pane counts as changed when either counter has moved: (3, 7) differs from (3, 8) and from (4,
// 7).
std::pair<std::uint64_t, std::uint64_t> Mark(const TImage& pane) {
    return {pane.Picture().Generation(), pane.Revision()};
}

}  // namespace

// The base takes Ws() before SetWindowSystem(this) replaces it, so Inner() is the shell's system;
// in the other order this object would forward to itself.
Session::Session(WindowSet& windows, std::size_t undoByteLimit)
    : ForwardingWindowSystem(Ws()), windows_(windows), history_(windows, undoByteLimit) {
    SetWindowSystem(this);
    otherWatcher_ = Answers().Watch([this](const std::optional<std::string>& answer) { Answered(answer); });
    SetEventObserver(this);
    windows_.AttachSession(this);
    for (const auto& p : kSavedPanes)
        if (const TForm* form = windows_.Find(p.form))
            if (auto* pane = dynamic_cast<const TImage*>(form->FindControl(p.pane)))
                saved_.push_back({std::string(p.form) + "." + p.command, pane, Mark(*pane)});
    UpdateMenu();
}

bool Session::SavedPane::Changed() const { return Mark(*pane) != mark; }

bool Session::UnsavedWork() const {
    for (const SavedPane& p : saved_)
        if (p.Changed()) return true;
    return false;
}

// The command is checked too, since the constructor skips a missing form or pane and the first
// entry may then be another picture.
bool Session::CartoonUnsaved() const {
    return !saved_.empty() && saved_.front().saveCommand == "Form2.SaveEachImage1" && saved_.front().Changed();
}

// Judges the save by two signs. Inside another event the probe collects the answer and any error.
// Outermost, BeforeEvent pushes a Context above the probe, which stays empty; AfterEvent then
// renews the mark through NoteSaved, and the cartoon going from unsaved to saved is the sign.
bool Session::SaveCartoon() {
    TForm* composition = windows_.Find("Form2");
    if (!composition) return false;
    const bool wasUnsaved = CartoonUnsaved();
    // Inside another event the observer is not told of this one: its answer and errors are
    // noted here. (Outermost, the observer notes them itself.)
    Context probe;
    // Keeps Answered from passing this dialog's answer to the recorder, which gets those of
    // Command events.
    probe.role = Role::Session;
    stack_.push_back(probe);
    TEventArgs args;
    composition->Fire("SaveEachImage1", TEventKind::Click, args);
    probe = std::move(stack_.back());
    stack_.pop_back();
    const bool written = probe.error.empty() && !probe.answer.empty();
    if (written) {
        NoteSaved(*composition, "SaveEachImage1");
        outcome_ = Words("Saved %1 as %2", {SavedWhat(*composition, "SaveEachImage1"), Verbatim(probe.answer)});
    }
    // A cartoon left as it was is no sign of a save: only a binarised or face picture may have
    // changed, and a cancelled dialog must not lose it. (Outermost, the noted save tells.)
    return written || (wasUnsaved && !CartoonUnsaved());
}

// Renews the mark of the pane this command writes: Form1 and Save1 match the entry Form1.Save1.
// Other targets match nothing, so AfterEvent can call it for any answered click.
void Session::NoteSaved(const TForm& form, const std::string& target) {
    for (SavedPane& p : saved_)
        if (p.saveCommand == form.Name() + "." + target) p.mark = Mark(*p.pane);
}

// The attached session, the observer and the window system are taken back where they are still
// this object, so one installed later stays in place.
Session::~Session() {
    EndRecording();
    if (TForm1* main = windows_.Main(); main && main->AttachedSession() == this)
        windows_.AttachSession(nullptr);
    if (CurrentEventObserver() == this) SetEventObserver(nullptr);
    Answers().Watch(std::move(otherWatcher_));
    if (&Ws() == this) SetWindowSystem(&Inner());
}

// The thumb test comes first because it holds on any form. Undo, Redo and Session events begin no
// history step, so undoing is not itself a step that could be undone.
Session::Role Session::RoleOf(const TForm& form, const std::string& target, TEventKind kind) const {
    if (IsThumb(form, target, kind)) return Role::Thumb;
    if (kind != TEventKind::Click || form.Name() != "Form1") return Role::Command;
    if (target == "EditUndo1") return Role::Undo;
    if (target == "EditRedo1") return Role::Redo;
    if (target == "RecordSession1" || target == "StopRecording1" || target == "RunScript1") return Role::Session;
    return Role::Command;
}

void Session::BeginStep(const std::string& label) {
    EndOpenStep();
    history_.Begin(label);
}

void Session::EndStep() {
    history_.End();
    UpdateMenu();
}

// Begins a step without ending it; the matching End comes from EndOpenStep, at the release or at
// the next event that does not continue the press.
void Session::OpenPress(const TForm& form, const std::string& target, TEventKind kind, const std::string& label) {
    EndOpenStep();
    open_ = true;
    openForm_ = form.Name();
    openTarget_ = target;
    openKind_ = kind;
    history_.Begin(label);
}

void Session::EndOpenStep() {
    if (!open_) return;
    open_ = false;
    history_.End();
}

// Ends an open press first, so that its changes form a step of their own that can be undone. The
// label is read before the undo moves on to another step.
void Session::Undo() {
    EndOpenStep();
    const std::string label = history_.UndoLabel();
    const MenuUpdate update{*this};  // also when a work file could not be put back
    outcome_ = history_.Undo() ? Words("Undone: %1", {Words(label)}) : Words("Nothing to undo");
}

void Session::Redo() {
    EndOpenStep();
    const std::string label = history_.RedoLabel();
    const MenuUpdate update{*this};
    outcome_ = history_.Redo() ? Words("Redone: %1", {Words(label)}) : Words("Nothing to redo");
}

void Session::UpdateMenu() {
    TForm* form1 = windows_.Main();
    if (!form1) return;
    // The items are looked up once for each menu the window is given (this runs after every event).
    if (menu_.root != form1->Menu()) {
        menu_.root = form1->Menu();
        const char* names[] = {"EditUndo1", "EditRedo1", "RecordSession1", "StopRecording1"};
        for (std::size_t i = 0; i < menu_.items.size(); ++i) menu_.items[i] = form1->FindMenuItem(names[i]);
    }
    // Same order as the names above. open_ makes undo available during a press, because Undo ends
    // that step before it turns to the history.
    const bool on[] = {history_.CanUndo() || open_, history_.CanRedo(), !Recording(), Recording()};
    for (std::size_t i = 0; i < menu_.items.size(); ++i)
        if (menu_.items[i]) menu_.items[i]->Enabled = on[i];
}

void Session::StartRecording(std::unique_ptr<std::ostream> out) {
    StopRecording();
    recorder_ = std::make_unique<SessionRecorder>(std::move(out));
    UpdateMenu();
}

void Session::StopRecording() {
    EndRecording();
    UpdateMenu();
}

// The recorder writes what it holds and releases its stream before the file is finished. Without a
// file, as when StartRecording was given a bare stream, the result is true.
bool Session::EndRecording() {
    if (recorder_) recorder_->Finish();
    recorder_.reset();
    const std::unique_ptr<RecordingFile> file = std::move(recordingFile_);
    return !file || file->Finish();
}

void Session::RunScript(std::istream& script, std::ostream& out) {
    // Answers the script leaves unused must not answer a person's dialog.
    const DialogAnswers::Round round(Answers());
    OutermostEvents outermost;
    // A count, so that a script run within another leaves MayEnd true until the outer one is done;
    // Done lowers it on a throw too.
    ++scripting_;
    struct Done {
        int& scripting;
        ~Done() { --scripting; }
    } done{scripting_};
    const script::ScriptTarget target{[this](const std::string& name) { return windows_.Find(name); },
                                      [this](std::optional<std::string> a) { Answers().Queue(std::move(a)); }};
    std::ostringstream problem;
    if (!script::RunScript(script, out, problem, target)) {
        std::string text = problem.str();
        if (!text.empty() && text.back() == '\n') text.pop_back();
        throw EPlatformError(text);
    }
}

void Session::RecordSessionCommand() {
    const auto path = Ws().SavePictureDialog(kScriptFilter);
    if (!path) {
        outcome_ = Words("Record session: cancelled");
        return;
    }
    // As quorvale-batch --record writes: the file is replaced only when the recording ends whole.
    std::string problem;
    std::unique_ptr<RecordingFile> file = RecordingFile::Open(*path, "", problem);
    if (!file) throw EPlatformError("Cannot create file " + *path);
    StartRecording(file->Stream());
    // Set after StartRecording, which ends the former recording and would otherwise finish this
    // new file at once.
    recordingFile_ = std::move(file);
    outcome_ = Words("Recording the session to %1", {Verbatim(*path)});
}

void Session::StopRecordingCommand() {
    // Read before EndRecording, which clears the recorder and the file.
    const bool was = Recording();
    const std::string out = recordingFile_ ? recordingFile_->Out() : "";
    const bool written = EndRecording();
    UpdateMenu();
    if (!written) throw EPlatformError("Cannot create file " + out);
    outcome_ = was ? Words("Recording stopped") : Words("Stop recording: nothing was being recorded");
}

void Session::RunScriptCommand() {
    const auto path = Ws().OpenPictureDialog(kScriptFilter, "");
    if (!path) {
        outcome_ = Words("Run script: cancelled");
        return;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in) throw EPlatformError("Cannot open file " + *path);
    std::ostringstream printed;
    outcome_ = {};
    RunScript(in, printed);
    // Set after the run, because commands in the script write outcome_ themselves and the last of
    // them would be left standing.
    outcome_ = Words("Ran the script %1", {Verbatim(*path)});
}

std::string Session::Hint() const {
    const TForm1* f1 = windows_.Main();
    const auto* f2 = dynamic_cast<const TForm2*>(windows_.Find("Form2"));
    if (!f1 || !f2) return "";
    return RoadHint(*f1, *f2, f1->State().Read());
}

std::string Session::Outcome() const { return Render(outcome_); }

std::string Session::StatusLine() const {
    const std::string hint = Hint();
    const std::string outcome = Outcome();
    if (outcome.empty()) return hint;
    if (hint.empty()) return outcome;
    return Render(Words("%1  \u2014  Next: %2", {Verbatim(outcome), Verbatim(hint)}));
}

// Nothing a hover's handler does opens or ends a press, so this reads the same after it as before.
bool Session::IsHover(const TForm& form, const std::string& target, TEventKind kind) const {
    return kind == TEventKind::MouseMove && !(open_ && form.Name() == openForm_ && target == openTarget_);
}

// Pushes one Context for each event that is not a hover; AfterEvent pops by the same IsHover test,
// so the two must agree.
void Session::BeforeEvent(TForm& form, const std::string& target, TEventKind kind, const TEventArgs& args) {
    // A hover is not a step of its own: what it changes joins the baseline when it ends.
    if (IsHover(form, target, kind)) {
        hovering_ = true;
        return;
    }
    Context ctx;
    ctx.commits = history_.Commits();
    ctx.role = RoleOf(form, target, kind);
    if (ctx.role == Role::Thumb) {
        // The press begins the step and the Change events nest in it as commands: press, three
        // positions and release make one step.
        if (kind == TEventKind::MouseDown) OpenPress(form, target, kind, CommandName(form, target, kind, args));
    } else if (ctx.role == Role::Command) {
        const bool continues =
            open_ && form.Name() == openForm_ && target == openTarget_ && ContinuesPress(openKind_, kind);
        if (!continues) EndOpenStep();
        const std::string name = CommandName(form, target, kind, args);
        // For a press with a release handler, Begin runs twice, in OpenPress and below. AfterEvent
        // ends the second, which leaves the first open until the release.
        if (!open_ && kind == TEventKind::MouseDown && form.Handles(target, TEventKind::MouseUp))
            OpenPress(form, target, kind, name);
        history_.Begin(name, kind == TEventKind::Text ? form.Name() + "." + target : "");
    } else {
        EndOpenStep();
    }
    stack_.push_back(std::move(ctx));
}

void Session::AfterEvent(TForm& form, const std::string& target, TEventKind kind, const TEventArgs& args) {
    if (IsHover(form, target, kind)) {
        // The pointer passing by: the readout changed, rarely anything a person can undo.
        hovering_ = false;
        const std::size_t commits = history_.Commits();
        history_.Absorb();
        if (recorder_ && recordHoverMoves) recorder_->Event(form, target, kind, args);
        if (history_.Commits() != commits) UpdateMenu();
        return;
    }
    if (stack_.empty()) return;
    const Context ctx = std::move(stack_.back());
    stack_.pop_back();
    // Worked out before EndOpenStep clears open_, as the branches below must still know that the
    // release belongs to the press.
    const bool inPress = open_ && openKind_ == TEventKind::MouseDown && form.Name() == openForm_ && target == openTarget_;
    const bool hover = kind == TEventKind::MouseMove && !inPress;
    if (ctx.role == Role::Command) {
        if (ctx.error.empty()) history_.End();
        else history_.EndRefused();
        if (inPress && kind == TEventKind::MouseUp) EndOpenStep();
    } else if (ctx.role == Role::Thumb && inPress && kind == TEventKind::MouseUp) {
        EndOpenStep();
    }
    // A thumb's release is left out of recordings: on replay the next event ends the step the
    // press opened, as it ends a typing step.
    const bool release = ctx.role == Role::Thumb && kind == TEventKind::MouseUp;
    // Runs after the handler, so answers given during it have already reached the recorder.
    // Session commands are left out: a script's events are recorded one by one, and a recorded
    // start of the script would run them twice on replay.
    if (recorder_ && ctx.role != Role::Session && !release && !(hover && !recordHoverMoves))
        recorder_->Event(form, target, kind, args);

    if (ctx.role == Role::Command && kind == TEventKind::Click && ctx.error.empty() && !ctx.answer.empty())
        NoteSaved(form, target);
    // Showing or hiding a window leaves the status line as it was, unless it went wrong.
    const bool windowOnly = OnlyShowsOrHides(form, target, kind) && ctx.error.empty() && ctx.message.empty() &&
                            history_.Commits() == ctx.commits;
    if (ctx.role == Role::Command && !hover && kind != TEventKind::DragOver && !windowOnly) {
        outcome_ = CommandOutcome(form, target, kind, args, ctx);
    } else if (ctx.role == Role::Session && !ctx.error.empty()) {
        outcome_ = Words("%1 stopped: %2", {CommandPhrase(form, target, kind, args), Said(ctx.error)});
    }
    UpdateMenu();
}

// The first test that holds is reported, in the order error, message, change, cancelled dialog,
// save, and last a reason why nothing changed.
Phrase Session::CommandOutcome(const TForm& form, const std::string& target, TEventKind kind, const TEventArgs& args,
                              const Context& ctx) const {
    const Phrase name = CommandPhrase(form, target, kind, args);
    if (!ctx.error.empty()) return Words("%1 stopped: %2", {name, Said(ctx.error)});
    if (!ctx.message.empty()) return Words("%1: %2", {name, Said(ctx.message)});
    const TForm1* f1 = windows_.Main();
    // Inside an open press or a BeginStep group the commit may still be to come, so a depth above
    // 0 is taken as a change: a press that finds the count at 4 and leaves it at 4 is reported as
    // done.
    if (history_.Commits() != ctx.commits || history_.Depth() > 0) {
        const Phrase nothing = f1 ? FoundNothing(form, target, kind, *f1) : Phrase{};
        return nothing.Empty() ? Words("%1: done", {name}) : Words("%1: %2", {name, nothing});
    }
    if (ctx.cancelled) return Words("%1: cancelled, nothing changed", {name});
    // A save changes nothing the history keeps: say what went where.
    if (const Phrase what = SavedWhat(form, target); !what.Empty() && !ctx.answer.empty())
        return Words("Saved %1 as %2", {what, Verbatim(ctx.answer)});
    const Phrase why = f1 ? WhyNothingChanged(form, target, kind, *f1, f1->State().Read()) : Phrase{};
    return why.Empty() ? Words("%1: nothing changed", {name}) : Words("%1: nothing changed (%2)", {name, why});
}

// A hover has no Context, so its answers must not land in the one beneath. No value means the
// dialog was cancelled. With several dialogs in one event the last file is kept, and so is an
// earlier cancel.
void Session::Answered(const std::optional<std::string>& answer) {
    if (stack_.empty() || hovering_) return;
    if (!answer) stack_.back().cancelled = true;
    else stack_.back().answer = *answer;
    if (recorder_ && stack_.back().role == Role::Command) recorder_->Answer(answer);
}

// The text kept here makes AfterEvent end the step with EndRefused and word the outcome as
// stopped; a message, below, leaves the step to end normally.
void Session::ShowError(const std::string& title, const std::string& text) {
    if (!stack_.empty() && !hovering_) stack_.back().error = text;
    Inner().ShowError(title, text);
}

void Session::ShowMessage(const std::string& title, const std::string& text) {
    if (!stack_.empty() && !hovering_) stack_.back().message = text;
    Inner().ShowMessage(title, text);
}

}  // namespace qv
