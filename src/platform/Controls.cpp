/*
 * Changes the state of controls and reports it through Changed(), which bumps the revision that
 * views compare and, for controls holding a value, counts an edit. Setters of bounds, captions and
 * scroll positions return early when the value is the same, so they cause no repaint. Image panes
 * send a replaced picture through PictureChanged(), and the file dialogs take their path from the
 * window system.
 */
#include "Controls.h"

#include "Errors.h"
#include "Form.h"
#include "WindowSystem.h"

namespace vcl {

TControl::TControl(TForm& owner, std::string name, TControl* parent, int left, int top, int width, int height)
    : owner_(&owner), name_(std::move(name)), parent_(parent), left_(left), top_(top), width_(width), height_(height) {}

void TControl::SetBounds(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Changed();
}

void TControl::SetCaption(const std::string& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    Changed();
}

void TListBox::Add(const std::string& line) {
    items_.push_back(line);
    Changed();
}

void TListBox::Clear() {
    items_.clear();
    Changed();
}

void TListBox::SetItems(std::vector<std::string> items) {
    items_ = std::move(items);
    Changed();
}

// Clamping comes before the comparison: with Max 100 and the position at 100, a request for 150
// becomes 100 and fires nothing. The new position is stored before the event, so a handler reads
// it.
void TScrollBar::SetPosition(int position) {
    if (position < Min) position = Min;
    if (position > Max) position = Max;
    if (position == position_) return;
    position_ = position;
    Changed();
    Owner().Fire(Name(), TEventKind::Change);
}

void TScrollBar::RestorePosition(int position) {
    if (position == position_) return;
    position_ = position;
    Changed();
}

TCanvas TImage::Canvas() {
    CountEdit();  // taken for writing
    if (picture_.IsEmpty()) {
        TBitmap& bmp = picture_.Bitmap();
        bmp.SetSize(Width(), Height());
        PictureChanged();
    }
    // An empty pane has its bitmap by now, so only a graphic of another kind fails here.
    if (!picture_.HasBitmap()) throw EPlatformError(msg::kNotABitmap);
    return picture_.Bitmap().Canvas();
}

TBitmap& TImage::PictureBitmap() {
    CountEdit();  // taken for writing
    // Read before Bitmap(), which drops another kind of graphic and would hide the change.
    const bool changesKind = !picture_.HasBitmap();
    TBitmap& bmp = picture_.Bitmap();
    if (changesKind) PictureChanged();
    return bmp;
}

void TImage::SetPicture(const TBitmap& bitmap) {
    picture_.Assign(bitmap);
    PictureChanged();
}

void TImage::LoadFromFile(const std::string& hostPath) {
    picture_.LoadFromFile(hostPath);
    PictureChanged();
}

void TImage::PictureChanged() {
    // A pane sets its own transparency on every picture it receives, either way.
    if (picture_.HasBitmap()) picture_.Bitmap().Transparent = Transparent;
    // An empty picture keeps the pane's size, so the pane does not collapse to 0 by 0.
    if (AutoSize && picture_.Width() > 0 && picture_.Height() > 0) SetSize(picture_.Width(), picture_.Height());
    Changed();
}

// The reference points into a vector: a later AddItem or ClearItems can invalidate it.
TListItem& TListView::AddItem(const std::string& caption) {
    items_.push_back(TListItem{caption, -1});
    Changed();
    return items_.back();
}

void TListView::SetImageIndex(int item, int imageIndex) {
    // A negative item turns into a huge index, so at() throws for it as well.
    items_.at(std::size_t(item)).ImageIndex = imageIndex;
    Changed();
}

void TListView::ClearItems() {
    items_.clear();
    selected_ = -1;
    Changed();
}

const TListItem* TListView::SelectedItem() const {
    if (selected_ < 0 || selected_ >= int(items_.size())) return nullptr;
    return &items_[std::size_t(selected_)];
}

void TListView::Select(int index) {
    // An index outside the list clears the selection.
    selected_ = (index >= 0 && index < int(items_.size())) ? index : -1;
    Changed();
}

int TListView::IndexOf(const std::string& caption) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].Caption == caption) return int(i);
    return -1;
}

void TListView::EndUpdate() {
    if (updating_ > 0) --updating_;
    Changed();
}

std::uint64_t TListView::Revision() const {
    // Adding the image list's revision makes a changed thumbnail repaint the view though no item
    // changed.
    return TControl::Revision() + (LargeImages ? LargeImages->Revision() : 0);
}

bool TOpenPictureDialog::Execute() {
    const std::optional<std::string> chosen = Ws().OpenPictureDialog(PictureFilter(), StartAt.empty() ? FileName : StartAt);
    // Cancelling keeps the previous FileName.
    if (!chosen) return false;
    FileName = *chosen;
    return true;
}

bool TSavePictureDialog::Execute() {
    auto chosen = Ws().SavePictureDialog(SavePictureFilter());
    if (!chosen) return false;
    FileName = *chosen;
    return true;
}

}  // namespace vcl
