/*
 * Turns an event on a form into the words a person knows the command by. CommandPhrase joins form
 * name and target into a reference such as Form1.Button2, then picks the words by event kind,
 * looking at the live controls where a threshold is involved; CommandName is the same phrase
 * passed through English. OnlyShowsOrHides works from the same references but on its own, without
 * looking at the phrase. Nothing here changes a form.
 */
#include "CommandName.h"

#include <map>

#include "platform/Controls.h"
#include "region/ThresholdBox.h"

namespace qv {

using namespace vcl;

namespace {

const std::map<std::string, std::string>& CommandNames() {
    // Keys must match the form's name and the target exactly, since they are looked up whole.
    // Identifiers can mislead: Form1.Undo1 is shown as Reload, while Undo belongs to
    // Form1.EditUndo1.
    static const std::map<std::string, std::string> names = {
        {"Form1.Open1", "Open"},
        {"Form1.Save1", "Save binarisation"},
        {"Form1.Exit1", "Exit"},
        {"Form1.N1", "Save selection"},
        {"Form1.ColorReverse1", "Colour reverse"},
        {"Form1.GrayScale1", "Grayscale"},
        {"Form1.LPF1", "Low-pass filter"},
        {"Form1.Undo1", "Reload"},
        {"Form1.N3", "Skin fill"},
        {"Form1.SkinColorSegmentation1", "Skin separation (HSV)"},
        {"Form1.YCbCr1", "Skin separation (YCbCr)"},
        {"Form1.SobelsEdgeSetection1", "Sobel edges"},
        {"Form1.OpenForm", "Composition window"},
        {"Form1.N2", "Bezier outline"},
        {"Form1.N4", "Face with hair"},
        {"Form1.Button1", "Clear outline"},
        {"Form1.Button2", "Region Grow"},
        {"Form1.Button3", "Close outline"},
        {"Form1.EditUndo1", "Undo"},
        {"Form1.EditRedo1", "Redo"},
        {"Form1.RecordSession1", "Record session"},
        {"Form1.StopRecording1", "Stop recording"},
        {"Form1.RunScript1", "Run script"},
        {"Form2.SaveEachImage1", "Save cartoon"},
        {"Form2.CloseThisWindow1", "Close composition window"},
        {"Form2.Button1", "Eye gallery"},
        {"Form2.Button2", "Eyebrow gallery"},
        {"Form2.Button3", "Mouth gallery"},
        {"Form2.Button4", "Body gallery"},
        {"Form1.AutoFrame1", "Open framed on the face"},
        {"Form1.AutoThreshold1", "Assistant threshold"},
        {"Form1.AutoSeed1", "Assistant seed"},
        {"Form1.AutoOutline1", "Assistant outline"},
        {"Form1.AutoParts1", "Assistant parts"},
        {"Form1.AutoCartoon1", "Cartoon in one step"},
    };
    return names;
}

}  // namespace

Phrase CommandPhrase(const TForm& form, const std::string& target, TEventKind kind, const TEventArgs& args) {
    const std::string ref = form.Name() + "." + target;
    const Phrase x = Verbatim(std::to_string(args.X)), y = Verbatim(std::to_string(args.Y));
    switch (kind) {
        case TEventKind::Click: {
            // The table wins, then the menu item's Hint, then the bare reference. A menu item with
            // a Hint therefore gets a readable name without an entry in the table, while a target
            // with neither shows up as something like Form1.Button9.
            const auto it = CommandNames().find(ref);
            if (it != CommandNames().end()) return Words(it->second);
            if (const TMenuItem* item = form.FindMenuItem(target); item && !item->Hint.empty()) return Words(item->Hint);
            return Verbatim(ref);
        }
        case TEventKind::Change:
            // The number is the bar's position at the moment of the call, not a value from args,
            // so calling before or after the bar moves can give different names.
            if (auto* bar = dynamic_cast<const TScrollBar*>(form.FindControl(target)))
                return Words("Threshold %1", {Verbatim(std::to_string(bar->Position()))});
            return Verbatim(ref);
        case TEventKind::MouseDown:
            // No position is given here, unlike for Change: the press, the moves and the release
            // of one drag all read Threshold, just as they all read Crop on Form1.Image1.
            if (dynamic_cast<const TScrollBar*>(form.FindControl(target))) return Words("Threshold");
            if (ref == "Form1.Image3") return Words("Seed at (%1, %2)", {x, y});
            if (ref == "Form1.Image2") return Words("Outline point at (%1, %2)", {x, y});
            if (ref == "Form1.Image1") return Words("Crop");
            if (ref == "Form2.Image2") return Words("Stamp at (%1, %2)", {x, y});
            return Words("Click on %1 at (%2, %3)", {Verbatim(ref), x, y});
        case TEventKind::MouseMove:
        case TEventKind::MouseUp:
            if (dynamic_cast<const TScrollBar*>(form.FindControl(target))) return Words("Threshold");
            return ref == "Form1.Image1" ? Words("Crop") : Words("Mouse on %1", {Verbatim(ref)});
        case TEventKind::DragOver:
        case TEventKind::DragDrop: return Words("Part dropped on the cartoon");
        case TEventKind::Text: return Words("Typing in %1", {Verbatim(ref)});
        case TEventKind::Enter: {
            // Named after where the threshold goes, the same before the event and after it.
            auto* box = dynamic_cast<const TEdit*>(form.FindControl(target));
            auto* bar = dynamic_cast<const TScrollBar*>(form.FindControl("ScrollBar1"));
            // ThresholdAfterEnter needs both the box's text and the bar, so if either control is
            // absent or of another type the reference is used instead.
            if (ref == "Form1.Edit1" && box && bar)
                return Words("Threshold %1", {Verbatim(std::to_string(ThresholdAfterEnter(box->Text(), *bar)))});
            return Verbatim(ref);
        }
        case TEventKind::Show: return Words("Show %1", {Verbatim(form.Name())});
        case TEventKind::Close: return Words("Close %1", {Verbatim(form.Name())});
    }
    // Reached only by a kind that has no case above.
    return Verbatim(ref);
}

std::string CommandName(const TForm& form, const std::string& target, TEventKind kind, const TEventArgs& args) {
    return English(CommandPhrase(form, target, kind, args));
}

}  // namespace qv

namespace qv {

bool OnlyShowsOrHides(const TForm& form, const std::string& target, TEventKind kind) {
    if (kind == TEventKind::Show || kind == TEventKind::Close) return true;
    if (kind != TEventKind::Click) return false;
    // Show and Close count for any form, but a click counts only for the references listed below.
    // They are also keys of CommandNames, so renaming one of these controls means changing both
    // places.
    const std::string ref = form.Name() + "." + target;
    for (const char* window : {"Form1.OpenForm", "Form2.CloseThisWindow1", "Form2.Button1", "Form2.Button2",
                               "Form2.Button3", "Form2.Button4"})
        if (ref == window) return true;
    return false;
}

}  // namespace qv
