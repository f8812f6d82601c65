/*
 * Runs a script against the program's forms, one line at a time, and stops at the first line that
 * fails. RunScript pulls lines from a LineReader and hands each to Runner::Line, which picks a
 * handler by the first word; the handler checks its word count, resolves FORM.CONTROL through the
 * target's findForm, and then fires an event, sets a control or prints a value. Failures travel as
 * ScriptError up to RunScript, which adds the line number. The runner keeps nothing between lines,
 * so a script's lasting effects lie in the forms, the queued answers and the files it writes.
 */
#include "Runner.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <utility>
#include <vector>

#include "LineReader.h"
#include "Words.h"
#include "image/SharedState.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Picture.h"

namespace qv::script {

using namespace vcl;

namespace {

// Accepts a word only if stoi uses all of it: "12px" stops after 2 of 4 characters and is refused.
// Text without digits and values beyond int raise invalid_argument and out_of_range, both
// logic_errors, and so end in the same message.
int ToInt(const std::string& s) {
    try {
        std::size_t used = 0;
        const int v = std::stoi(s, &used);
        if (used != s.size()) throw ScriptError("not a number: " + s);
        return v;
    } catch (const std::logic_error&) {
        throw ScriptError("not a number: " + s);
    }
}

class Runner {
public:
    Runner(std::ostream& out, const ScriptTarget& target) : out_(out), target_(target) {}

    void Line(const std::string& line) {
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') return;
        // type takes the rest of its line as it stands: no splitting into quoted words.
        const auto verbEnd = line.find_first_of(" \t", first);
        // The compared range is the whole verb, so "typed" does not pass for type. With no blank
        // after the verb the range runs to the end of the line, and Type then reports the lack of
        // a control.
        if (line.compare(first, verbEnd == std::string::npos ? std::string::npos : verbEnd - first, "type") == 0)
            return Type(line, verbEnd);
        const auto words = SplitWords(line);
        // Blank and comment lines have already returned, so there is a verb to take.
        const std::string& verb = words[0];
        if (verb == "answer") return Answer(words);
        if (verb == "click") return Click(words);
        if (verb == "scroll") return Scroll(words);
        if (verb == "enter") return Enter(words);
        if (verb == "mouse") return Mouse(words);
        if (verb == "drag") return Drag(words);
        if (verb == "show" || verb == "close") return ShowClose(words);
        if (verb == "export") return Export(words);
        if (verb == "print") return Print(words);
        throw ScriptError("unknown command: " + verb);
    }

private:
    // The bounds count the verb itself: click with its one argument is 2 words.
    static void Need(const std::vector<std::string>& w, std::size_t lo, std::size_t hi) {
        if (w.size() < lo || w.size() > hi) throw ScriptError("wrong number of words for " + w[0]);
    }

    TForm& FormNamed(const std::string& name) {
        TForm* f = target_.findForm(name);
        if (!f) throw ScriptError("no window " + name);
        return *f;
    }

    // FORM.CONTROL -> form and the name after the dot.
    std::pair<TForm*, std::string> Target(const std::string& ref) {
        // Splits at the first dot, so "Main.a.b" means the control "a.b" on form Main.
        const auto dot = ref.find('.');
        if (dot == std::string::npos) throw ScriptError("expected FORM.CONTROL: " + ref);
        return {&FormNamed(ref.substr(0, dot)), ref.substr(dot + 1)};
    }

    template <class T>
    T& ControlOf(const std::string& ref) {
        auto [form, name] = Target(ref);
        // A cast of a null pointer gives null, so an unknown name and a control of another type
        // both end in the error below.
        T* c = dynamic_cast<T*>(form->FindControl(name));
        if (!c) throw ScriptError("no such control: " + ref);
        return *c;
    }

    // A file's name ends at a NUL byte for the system: a path holding one names another file.
    static const std::string& PathWord(const std::string& word) {
        if (word.find('\0') != std::string::npos) throw ScriptError("a path cannot hold a NUL byte");
        return word;
    }

    void Answer(const std::vector<std::string>& w) {
        Need(w, 2, 2);
        PathWord(w[1]);
        // The bare word cancel is taken as the verb's keyword, so a file of that name has to be
        // given with a folder, as in ./cancel.
        if (w[1] == "cancel") target_.queueAnswer(std::nullopt);
        else target_.queueAnswer(w[1]);
    }

    void Click(const std::vector<std::string>& w) {
        Need(w, 2, 2);
        auto [form, name] = Target(w[1]);
        // Checked before firing, so that a mistyped name stops the script with the reference as it
        // was written.
        if (!form->FindMenuItem(name) && !dynamic_cast<TButton*>(form->FindControl(name)))
            throw ScriptError("no menu item or button " + w[1]);
        form->Fire(name, TEventKind::Click);
    }

    void Scroll(const std::vector<std::string>& w) {
        Need(w, 3, 3);
        ControlOf<TScrollBar>(w[1]).SetPosition(ToInt(w[2]));
    }

    // Enter pressed in an edit box: what it does is the box's own (nothing when it has no use for it).
    void Enter(const std::vector<std::string>& w) {
        Need(w, 2, 2);
        TEdit& edit = ControlOf<TEdit>(w[1]);
        edit.Owner().Fire(edit.Name(), TEventKind::Enter);
    }

    // type FORM.CONTROL TEXT, the verb ending at verbEnd: see TypedText.
    void Type(const std::string& line, std::size_t verbEnd) {
        // Searching from npos finds nothing and gives npos, so a line holding just the verb is
        // caught by the test below.
        const auto refStart = line.find_first_not_of(" \t", verbEnd);
        if (verbEnd == std::string::npos || refStart == std::string::npos) throw ScriptError("type needs FORM.CONTROL");
        const auto refEnd = std::min(line.find_first_of(" \t", refStart), line.size());
        const std::string ref = line.substr(refStart, refEnd - refStart);
        // Exactly one blank is dropped after the reference. Further blanks belong to the text:
        // with two blanks before "x", the text handed to TypedText is " x". With nothing after the
        // reference it is empty.
        const std::string rest = refEnd < line.size() ? line.substr(refEnd + 1) : std::string();
        TEdit& edit = ControlOf<TEdit>(ref);
        TEventArgs args;
        args.Text = TypedText(rest);
        // The action captures args and edit by reference and sets whatever args.Text holds when it
        // runs, so it must not be kept beyond this call.
        edit.Owner().Perform(edit.Name(), TEventKind::Text, args, [&] { edit.SetText(args.Text); });
    }

    static TMouseButton ButtonOf(const std::string& s) {
        if (s == "left") return TMouseButton::Left;
        if (s == "right") return TMouseButton::Right;
        if (s == "middle") return TMouseButton::Middle;
        throw ScriptError("unknown mouse button " + s);
    }

    void Mouse(const std::vector<std::string>& w) {
        Need(w, 5, 6);
        TEventKind kind;
        if (w[1] == "down") kind = TEventKind::MouseDown;
        else if (w[1] == "move") kind = TEventKind::MouseMove;
        else if (w[1] == "up") kind = TEventKind::MouseUp;
        else throw ScriptError("mouse down, move or up expected");
        auto [form, name] = Target(w[2]);
        if (!form->FindControl(name)) throw ScriptError("no such control: " + w[2]);
        TEventArgs args;
        args.X = ToInt(w[3]);
        args.Y = ToInt(w[4]);
        // Without a sixth word, Button keeps the default of TEventArgs.
        if (w.size() == 6) args.Button = ButtonOf(w[5]);
        form->Fire(name, kind, args);
    }

    void Drag(const std::vector<std::string>& w) {
        Need(w, 6, 6);
        TListView& source = ControlOf<TListView>(w[1]);
        const int index = source.IndexOf(w[2]);
        if (index < 0) throw ScriptError("no item " + w[2] + " in " + w[1]);
        // The item is selected before the drop target and the coordinates are checked, so a drag
        // that fails on those leaves the selection changed.
        source.Select(index);
        auto [form, name] = Target(w[3]);
        if (!form->FindControl(name)) throw ScriptError("no such control: " + w[3]);
        TEventArgs args;
        args.Source = &source;
        args.X = ToInt(w[4]);
        args.Y = ToInt(w[5]);
        // The same args serve both events: the drop follows only if Accept is set once DragOver
        // has been fired, and a refused drag ends quietly, without a script error.
        form->Fire(name, TEventKind::DragOver, args);
        if (args.Accept) form->Fire(name, TEventKind::DragDrop, args);
    }

    void ShowClose(const std::vector<std::string>& w) {
        Need(w, 2, 2);
        TForm& f = FormNamed(w[1]);
        const bool show = w[0] == "show";
        TEventArgs args;
        // The empty name stands where a control's name would, since the event concerns the form as
        // a whole.
        f.Perform("", show ? TEventKind::Show : TEventKind::Close, args, [&] {
            if (show) f.Show();
            else f.Close();
        });
    }

    void Export(const std::vector<std::string>& w) {
        Need(w, 3, 3);
        TImage& pane = ControlOf<TImage>(w[1]);
        const TBitmap* bmp = pane.Picture().BitmapOrNull();
        if (!bmp || bmp->Empty()) throw ScriptError("pane has no picture: " + w[1]);
        const std::string& path = PathWord(w[2]);
        Application().Run([&] { SavePictureFile(*bmp, path); });
    }

    void Print(const std::vector<std::string>& w) {
        // The range lets 3 words through as well; that count fits neither form of the command and
        // is refused further down.
        Need(w, 2, 4);
        // Tested before Target, which would refuse "state" for having no dot.
        if (w.size() == 2 && w[1] == "state") {
            const SharedState& s = ReadState();
            out_ << "state: OutlineCount=" << s.OutlineCount << " MaskWidth=" << s.MaskWidth
                 << " MaskHeight=" << s.MaskHeight << " SelectionRect=" << s.SelectionRect.Left << ','
                 << s.SelectionRect.Top << ',' << s.SelectionRect.Right << ',' << s.SelectionRect.Bottom << '\n';
            return;
        }
        auto [form, name] = Target(w[1]);
        // May be null here: the pane cast then fails with its own message, while ValueOf goes on
        // to look for a menu item.
        TControl* c = form->FindControl(name);
        if (w.size() == 4) {
            TImage* pane = dynamic_cast<TImage*>(c);
            if (!pane) throw ScriptError("not an image pane: " + w[1]);
            const TBitmap* bmp = pane->Picture().BitmapOrNull();
            if (!bmp || bmp->Empty()) throw ScriptError("pane has no picture: " + w[1]);
            const int x = ToInt(w[2]), y = ToInt(w[3]);
            // The platform answers an invalid colour there, which would read as white.
            if (x < 0 || y < 0 || x >= bmp->Width() || y >= bmp->Height())
                throw ScriptError(w[2] + " " + w[3] + " lies outside the " + std::to_string(bmp->Width()) + "x" +
                                  std::to_string(bmp->Height()) + " picture of " + w[1]);
            const TColor col = bmp->GetPixel(x, y);
            // The coordinates are echoed as typed, and the casts make the channels print as
            // numbers even if they come as byte-sized characters.
            out_ << w[1] << ' ' << w[2] << ' ' << w[3] << " = " << int(GetRValue(col)) << ' ' << int(GetGValue(col))
                 << ' ' << int(GetBValue(col)) << '\n';
            return;
        }
        if (w.size() != 2) throw ScriptError("print FORM.CONTROL [X Y]");
        const std::string value = ValueOf(*form, name, c);  // nothing printed for a control that is not there
        out_ << w[1] << " = " << value << '\n';
    }

    // Controls take precedence over menu items of the same name. A pane gives its picture's size,
    // such as 212x160, not its own; a type not tested for here falls through to its caption.
    static std::string ValueOf(TForm& form, const std::string& name, TControl* c) {
        if (!c) {
            if (TMenuItem* m = form.FindMenuItem(name)) return m->Caption;
            throw ScriptError("no such control: " + form.Name() + "." + name);
        }
        if (auto* pane = dynamic_cast<TImage*>(c))
            return std::to_string(pane->Picture().Width()) + "x" + std::to_string(pane->Picture().Height());
        if (auto* bar = dynamic_cast<TScrollBar*>(c)) return std::to_string(bar->Position());
        if (auto* list = dynamic_cast<TListBox*>(c)) return Join(list->Items());
        if (auto* view = dynamic_cast<TListView*>(c)) {
            std::vector<std::string> captions;
            for (const auto& item : view->Items()) captions.push_back(item.Caption);
            return Join(captions);
        }
        return c->Caption();
    }

    static std::string Join(const std::vector<std::string>& items) {
        std::string s;
        // The separator goes before each item but the first: "a" and "b" give "a | b", and an
        // empty list gives an empty string.
        for (std::size_t i = 0; i < items.size(); ++i) s += (i ? " | " : "") + items[i];
        return s;
    }

    std::ostream& out_;
    // Held by reference, like the stream, so both must outlive the runner.
    const ScriptTarget& target_;
};

}  // namespace

// Returns false after a ScriptError, with the effects of earlier lines left in place; exceptions
// of other types pass through to the caller. Termination is tested before each read, so once a
// command ends the application no further line is read and the result is true.
bool RunScript(std::istream& script, std::ostream& out, std::ostream& err, const ScriptTarget& target) {
    Runner runner(out, target);
    LineReader lines(script);
    std::string line;
    try {
        while (!Application().Terminated() && lines.Next(line)) runner.Line(line);
    } catch (const ScriptError& e) {
        // Next counts a line before reading it, so the number is right whether the reading or the
        // running failed. Blank and comment lines count too.
        err << "script line " << lines.Number() << ": " << e.what() << '\n';
        return false;
    }
    return true;
}

}  // namespace qv::script
