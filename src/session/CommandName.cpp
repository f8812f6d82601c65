#include "CommandName.h"

#include <map>

#include "platform/Controls.h"

namespace qv {

using namespace vcl;

std::string CommandName(const TForm& form, const std::string& target, TEventKind kind, const TEventArgs& args) {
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
    };
    const std::string ref = form.Name() + "." + target;
    const std::string at = " at (" + std::to_string(args.X) + ", " + std::to_string(args.Y) + ")";
    switch (kind) {
        case TEventKind::Click: {
            const auto it = names.find(ref);
            if (it != names.end()) return it->second;
            if (const TMenuItem* item = form.FindMenuItem(target); item && !item->Hint.empty()) return item->Hint;
            return ref;
        }
        case TEventKind::Change:
            if (auto* bar = dynamic_cast<const TScrollBar*>(form.FindControl(target)))
                return "Threshold " + std::to_string(bar->Position());
            return ref;
        case TEventKind::MouseDown:
            if (dynamic_cast<const TScrollBar*>(form.FindControl(target))) return "Threshold";
            if (ref == "Form1.Image3") return "Seed" + at;
            if (ref == "Form1.Image2") return "Outline point" + at;
            if (ref == "Form1.Image1") return "Crop";
            if (ref == "Form2.Image2") return "Stamp" + at;
            return "Click on " + ref + at;
        case TEventKind::MouseMove:
        case TEventKind::MouseUp:
            if (dynamic_cast<const TScrollBar*>(form.FindControl(target))) return "Threshold";
            return ref == "Form1.Image1" ? "Crop" : "Mouse on " + ref;
        case TEventKind::DragOver:
        case TEventKind::DragDrop: return "Part dropped on the cartoon";
        case TEventKind::Text: return "Typing in " + ref;
        case TEventKind::Show: return "Show " + form.Name();
        case TEventKind::Close: return "Close " + form.Name();
    }
    return ref;
}

}  // namespace qv
