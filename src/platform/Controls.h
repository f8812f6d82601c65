#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Color.h"
#include "Edits.h"
#include "Picture.h"

namespace vcl {

class TForm;

enum class TMouseButton { Left, Right, Middle };
using TShiftState = unsigned;  // modifier keys; the handlers of this system ignore them

struct TFont {
    std::string Name = "MS Sans Serif";
    int Size = 8;  // points; height -11 at 96 pixels per inch
    TColor Color = 0xFF000008u;  // system colour: window text
};

// Model of a control: what a view draws and what handlers read and write. Every change bumps
// the revision, so a view repaints only controls that changed.
class TControl {
public:
    TControl(TForm& owner, std::string name, TControl* parent, int left, int top, int width, int height);
    virtual ~TControl() = default;
    virtual const char* Kind() const = 0;
    virtual bool IsContainer() const { return false; }

    TForm& Owner() const { return *owner_; }
    const std::string& Name() const { return name_; }
    TControl* Parent() const { return parent_; }

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetBounds(int left, int top, int width, int height);
    void SetSize(int width, int height) { SetBounds(left_, top_, width, height); }

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

    int TabOrder = -1;  // -1: takes no focus
    std::string Hint;   // English gloss of a Chinese caption
    TFont Font;
    TColor Color = clBtnFace;
    bool Visible = true;

    virtual std::uint64_t Revision() const { return revision_; }

protected:
    void Changed() {
        ++revision_;
        if (HoldsValue()) CountEdit();
    }
    // A pane, box, list or scroll bar: what a person can undo (see Edits.h).
    virtual bool HoldsValue() const { return false; }

private:
    TForm* owner_;
    std::string name_;
    TControl* parent_;
    int left_, top_, width_, height_;
    std::string caption_;
    std::uint64_t revision_ = 0;
};

class TLabel : public TControl {
public:
    using TControl::TControl;
    const char* Kind() const override { return "label"; }
};

class TButton : public TControl {
public:
    using TControl::TControl;
    const char* Kind() const override { return "button"; }
};

class TGroupBox : public TControl {
public:
    using TControl::TControl;
    const char* Kind() const override { return "groupbox"; }
    bool IsContainer() const override { return true; }
};

class TScrollBox : public TControl {
public:
    using TControl::TControl;
    const char* Kind() const override { return "scrollbox"; }
    bool IsContainer() const override { return true; }
};

// An edit box: its text is the caption.
class TEdit : public TControl {
public:
    using TControl::TControl;
    const char* Kind() const override { return "edit"; }
    bool HoldsValue() const override { return true; }
    const std::string& Text() const { return Caption(); }
    void SetText(const std::string& text) { SetCaption(text); }
};

class TListBox : public TControl {
public:
    using TControl::TControl;
    const char* Kind() const override { return "listbox"; }
    bool HoldsValue() const override { return true; }
    const std::vector<std::string>& Items() const { return items_; }
    void Add(const std::string& line);
    void Clear();
    void SetItems(std::vector<std::string> items);
    int ItemHeight = 13;

private:
    std::vector<std::string> items_;
};

class TScrollBar : public TControl {
public:
    using TControl::TControl;
    const char* Kind() const override { return "scrollbar"; }
    bool HoldsValue() const override { return true; }
    int Min = 0;
    int Max = 100;
    int PageSize = 0;
    int SmallChange = 1;
    int LargeChange = 1;
    int Position() const { return position_; }
    // Clamps to Min..Max; a new position fires the change event once.
    void SetPosition(int position);
    // Puts back a position held before (undo) without firing the change event.
    void RestorePosition(int position);

private:
    int position_ = 0;
};

// An image pane. The picture is drawn unscaled at the top-left; AutoSize panes take the size of
// every non-empty picture; transparent panes mark every picture they receive as transparent.
class TImage : public TControl {
public:
    using TControl::TControl;
    const char* Kind() const override { return "image"; }
    bool HoldsValue() const override { return true; }
    bool AutoSize = false;
    bool Transparent = false;

    TPicture& Picture() {
        CountEdit();  // taken for writing
        return picture_;
    }
    const TPicture& Picture() const { return picture_; }

    // The canvas of the pane: an empty pane first gets a white bitmap of its own size; a pane
    // holding another kind of graphic fails with "Can only modify an image if it contains a bitmap".
    TCanvas Canvas();
    // The bitmap of the picture (dropping a graphic that is not one).
    TBitmap& PictureBitmap();
    // Gives the pane a copy of the bitmap.
    void SetPicture(const TBitmap& bitmap);
    void LoadFromFile(const std::string& hostPath);
    // Marks the current picture and re-applies AutoSize after the picture changed in place.
    void PictureChanged();

    std::uint64_t Revision() const override { return TControl::Revision() + picture_.Revision(); }

private:
    TPicture picture_;
};

// Thumbnail tiles of a fixed size.
class TImageList {
public:
    int Width = 16;
    int Height = 16;
    void Clear() { images_.clear(); ++revision_; }
    int Add(const TBitmap& tile) {
        images_.push_back(tile);
        ++revision_;
        return int(images_.size()) - 1;
    }
    int Count() const { return int(images_.size()); }
    const TBitmap& Image(int index) const { return images_.at(std::size_t(index)); }
    std::uint64_t Revision() const { return revision_; }

private:
    std::vector<TBitmap> images_;
    std::uint64_t revision_ = 0;
};

struct TListItem {
    std::string Caption;
    int ImageIndex = -1;
};

// A large-icon list view with automatic drag.
class TListView : public TControl {
public:
    using TControl::TControl;
    const char* Kind() const override { return "listview"; }
    TImageList* LargeImages = nullptr;
    bool AutoDrag = true;

    const std::vector<TListItem>& Items() const { return items_; }
    TListItem& AddItem(const std::string& caption);
    void SetImageIndex(int item, int imageIndex);
    void ClearItems();
    int Selected() const { return selected_; }  // -1: none
    const TListItem* SelectedItem() const;
    void Select(int index);
    int IndexOf(const std::string& caption) const;

    void BeginUpdate() { ++updating_; }
    void EndUpdate();
    bool Updating() const { return updating_ > 0; }

    std::uint64_t Revision() const override;

private:
    std::vector<TListItem> items_;
    int selected_ = -1;
    int updating_ = 0;
};

class TMenuItem {
public:
    TMenuItem(std::string name, std::string caption, std::string hint = "")
        : Name(std::move(name)), Caption(std::move(caption)), Hint(std::move(hint)) {}
    std::string Name;
    std::string Caption;
    std::string Hint;
    bool Enabled = true;
    std::vector<std::unique_ptr<TMenuItem>> Items;
    TMenuItem& Add(std::string name, std::string caption, std::string hint = "") {
        Items.push_back(std::make_unique<TMenuItem>(std::move(name), std::move(caption), std::move(hint)));
        return *Items.back();
    }
};

class TOpenPictureDialog {
public:
    std::string FileName;  // the last name chosen successfully; empty until then
    std::string StartAt;   // where the dialog opens when set (FileName otherwise)
    bool Execute();        // true when the user chose a file
};

class TSavePictureDialog {
public:
    std::string FileName;
    bool Execute();
};

}  // namespace vcl
