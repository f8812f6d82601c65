/*
 * Writes events as script lines to a stream it owns. Event gets each line from LineOf but holds
 * back typed text, so that a run of typing into one target leaves its latest text, and puts dialog
 * answers ahead of the event they were given in. Finish writes what is still held and releases the
 * stream.
 */
#include "SessionRecorder.h"

#include <ostream>

#include "script/Writer.h"

namespace qv {

using namespace vcl;

SessionRecorder::SessionRecorder(std::unique_ptr<std::ostream> out) : out_(std::move(out)) {
    Write("# quorvale session");
}

SessionRecorder::~SessionRecorder() { Finish(); }

std::optional<std::string> SessionRecorder::LineOf(const TForm& form, const std::string& target, TEventKind kind,
                                                   const TEventArgs& args) {
    const std::string ref = form.Name() + "." + target;
    switch (kind) {
        case TEventKind::Click: return script::ClickLine(ref);
        // Only scroll bars have a line for a change; for other controls nothing is written.
        case TEventKind::Change: {
            if (auto* bar = dynamic_cast<const TScrollBar*>(form.FindControl(target)))
                return script::ScrollLine(ref, bar->Position());
            return std::nullopt;
        }
        case TEventKind::MouseDown: return script::MouseLine("down", ref, args.X, args.Y, args.Button);
        case TEventKind::MouseMove: return script::MouseLine("move", ref, args.X, args.Y, args.Button);
        case TEventKind::MouseUp: return script::MouseLine("up", ref, args.X, args.Y, args.Button);
        case TEventKind::DragOver: return std::nullopt;
        case TEventKind::DragDrop: {
            auto* list = dynamic_cast<const TListView*>(args.Source);
            // The dragged item is taken from the list's selection, so a drop without one gives no
            // line.
            const TListItem* item = list ? list->SelectedItem() : nullptr;
            if (!item) return std::nullopt;
            return script::DragLine(list->Owner().Name() + "." + list->Name(), item->Caption, ref, args.X, args.Y);
        }
        case TEventKind::Text: return script::TypeLine(ref, args.Text);
        case TEventKind::Show: return script::ShowLine(form.Name());
        case TEventKind::Close: return script::CloseLine(form.Name());
        case TEventKind::Enter: return script::EnterLine(ref);
    }
    return std::nullopt;
}

void SessionRecorder::Answer(const std::optional<std::string>& path) { answers_ += script::AnswerLine(path) + "\n"; }

void SessionRecorder::Event(const TForm& form, const std::string& target, TEventKind kind, const TEventArgs& args) {
    const auto line = LineOf(form, target, kind, args);
    const std::string ref = form.Name() + "." + target;
    // Texts 1, 12 and 120 sent in turn to one box leave just the line for 120.
    if (kind == TEventKind::Text && answers_.empty()) {
        if (typingTarget_ != ref) FlushTyping();
        typingTarget_ = ref;
        typingLine_ = *line;
        return;
    }
    FlushTyping();
    // Answers go first, since on replay they must be queued before the event opens its dialog.
    if (!answers_.empty()) {
        *out_ << answers_;
        answers_.clear();
    }
    if (line) Write(*line);
}

void SessionRecorder::FlushTyping() {
    if (typingTarget_.empty()) return;
    Write(typingLine_);
    typingTarget_.clear();
    typingLine_.clear();
}

void SessionRecorder::Write(const std::string& line) {
    *out_ << line << '\n';
    out_->flush();
}

void SessionRecorder::Finish() {
    // A second call does nothing, so the destructor may follow an explicit Finish.
    if (!out_) return;
    FlushTyping();
    if (!answers_.empty()) *out_ << answers_;
    answers_.clear();
    out_->flush();
    out_.reset();
}

}  // namespace qv
