/*
 * Copies what some windows' panes, edit boxes, list boxes and scroll bars hold, and later writes
 * the copies back into the same controls. Take walks the forms' controls and fills two lists;
 * Bring replays the lists and leaves them unchanged, so one Take can serve several Brings. The
 * lists point to controls the forms own, so the forms must outlive the last Bring.
 */
#include "FreshStart.h"

namespace qv {

using namespace vcl;

void FreshStart::Take(const std::vector<TForm*>& forms) {
    // A second Take replaces the first instead of adding to it.
    panes_.clear();
    boxes_.clear();
    for (TForm* form : forms)
        for (const auto& c : form->Controls()) {
            if (auto* pane = dynamic_cast<TImage*>(c.get())) {
                const TBitmap* b = pane->Picture().BitmapOrNull();
                // A pane without a bitmap gets a default canvas state and false, which Bring reads
                // only for a bitmap.
                panes_.push_back({pane, pane->Picture(), b ? b->State() : TCanvasState{}, b && b->Transparent,
                                  pane->Left(), pane->Top(), pane->Width(), pane->Height()});
            } else if (auto* edit = dynamic_cast<TEdit*>(c.get())) {
                boxes_.push_back({edit, edit->Text(), {}, 0});
            } else if (auto* list = dynamic_cast<TListBox*>(c.get())) {
                boxes_.push_back({list, "", list->Items(), 0});
            } else if (auto* bar = dynamic_cast<TScrollBar*>(c.get())) {
                boxes_.push_back({bar, "", {}, bar->Position()});
            }
        }
}

void FreshStart::Bring() const {
    for (const Pane& p : panes_) {
        TPicture& picture = p.pane->Picture();
        // Replaced rather than copied over, so that whoever watches the pane sees a new picture.
        switch (p.picture.GetKind()) {
            case TPicture::Kind::Empty: picture.Clear(); break;
            case TPicture::Kind::Other:
                picture.AssignOther(p.picture.OtherKind(), p.picture.Width(), p.picture.Height());
                break;
            case TPicture::Kind::Bitmap: {
                picture.Assign(*p.picture.BitmapOrNull());
                TBitmap& b = picture.Bitmap();
                // Set after Assign, on the bitmap the pane now holds.
                b.State() = p.canvas;
                b.Transparent = p.transparent;
                break;
            }
        }
        // Bounds follow the picture, so a size the pane took on with it does not last.
        p.pane->SetBounds(p.left, p.top, p.width, p.height);
    }
    for (const Box& b : boxes_) {
        if (auto* edit = dynamic_cast<TEdit*>(b.control)) edit->SetText(b.text);
        else if (auto* list = dynamic_cast<TListBox*>(b.control)) list->SetItems(b.items);
        else if (auto* bar = dynamic_cast<TScrollBar*>(b.control)) bar->RestorePosition(b.position);
    }
}

}  // namespace qv
