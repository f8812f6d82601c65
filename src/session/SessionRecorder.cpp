#include "SessionRecorder.h"

#include <ostream>

namespace qv {

using namespace vcl;

namespace {

// A word the batch reader takes back as it was: in double quotes when it holds blanks.
std::string Word(const std::string& s) {
    if (s.empty() || s.find_first_of(" \t") != std::string::npos || s.front() == '"') return '"' + s + '"';
    return s;
}

const char* ButtonWord(TMouseButton b) {
    switch (b) {
        case TMouseButton::Right: return " right";
        case TMouseButton::Middle: return " middle";
        default: return "";
    }
}

}  // namespace

SessionRecorder::SessionRecorder(std::unique_ptr<std::ostream> out) : out_(std::move(out)) {
    Write("# quorvale session");
}

SessionRecorder::~SessionRecorder() { Finish(); }

std::string SessionRecorder::AnswerLine(const std::optional<std::string>& path) {
    if (!path) return "answer cancel";
    // A file called "cancel" is named with its folder, so it is not read as a cancel.
    if (*path == "cancel") return "answer ./cancel";
    return "answer " + Word(*path);
}

std::optional<std::string> SessionRecorder::LineOf(const TForm& form, const std::string& target, TEventKind kind,
                                                   const TEventArgs& args) {
    const std::string ref = form.Name() + "." + target;
    const auto mouse = [&](const char* what) {
        return "mouse " + std::string(what) + " " + ref + " " + std::to_string(args.X) + " " + std::to_string(args.Y) +
               ButtonWord(args.Button);
    };
    switch (kind) {
        case TEventKind::Click: return "click " + ref;
        case TEventKind::Change: {
            if (auto* bar = dynamic_cast<const TScrollBar*>(form.FindControl(target)))
                return "scroll " + ref + " " + std::to_string(bar->Position());
            return std::nullopt;
        }
        case TEventKind::MouseDown: return mouse("down");
        case TEventKind::MouseMove: return mouse("move");
        case TEventKind::MouseUp: return mouse("up");
        case TEventKind::DragOver: return std::nullopt;
        case TEventKind::DragDrop: {
            auto* list = dynamic_cast<const TListView*>(args.Source);
            const TListItem* item = list ? list->SelectedItem() : nullptr;
            if (!item) return std::nullopt;
            return "drag " + list->Owner().Name() + "." + list->Name() + " " + Word(item->Caption) + " " + ref + " " +
                   std::to_string(args.X) + " " + std::to_string(args.Y);
        }
        case TEventKind::Text: {
            // Text in double quotes would be read without them: quote it, quotes doubled.
            const std::string& t = args.Text;
            if (t.size() < 2 || t.front() != '"' || t.back() != '"') return "type " + ref + " " + t;
            std::string quoted = "\"";
            for (char c : t) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
            return "type " + ref + " " + quoted + "\"";
        }
        case TEventKind::Show: return "show " + form.Name();
        case TEventKind::Close: return "close " + form.Name();
    }
    return std::nullopt;
}

void SessionRecorder::Answer(const std::optional<std::string>& path) { answers_ += AnswerLine(path) + "\n"; }

void SessionRecorder::Event(const TForm& form, const std::string& target, TEventKind kind, const TEventArgs& args) {
    const auto line = LineOf(form, target, kind, args);
    const std::string ref = form.Name() + "." + target;
    if (kind == TEventKind::Text && answers_.empty()) {
        if (typingTarget_ != ref) FlushTyping();
        typingTarget_ = ref;
        typingLine_ = *line;
        return;
    }
    FlushTyping();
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
    if (!out_) return;
    FlushTyping();
    if (!answers_.empty()) *out_ << answers_;
    answers_.clear();
    out_->flush();
    out_.reset();
}

}  // namespace qv
