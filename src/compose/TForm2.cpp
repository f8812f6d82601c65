/*
 * Builds the composition window and connects its events to handlers that hand the work on. The
 * gallery buttons show the galleries given to SetGalleries, and a list item dragged from one of
 * those onto Image2 is loaded into Image3. A later mouse press on Image2 passes both images and
 * the position to StampPart, so Image3 carries the current part from the drop to the press. Menu
 * entries save Image2 through SavePictureDialog1 or close the window.
 */
#include "TForm2.h"

#include "Composition.h"

namespace qv {

using namespace vcl;

TForm2::TForm2() : TForm("Form2", "Verifying Extracted Facial Features ", 154, 141, 841, 468) {
    BuildLayout();
    Route();
}

void TForm2::BuildLayout() {
    // Every button made here shares one size, 65 by 25, and a null second argument to Add; only
    // names, texts, position and tab order differ.
    auto button = [this](const char* name, const char* caption, const char* hint, int l, int t, int tab) {
        TButton& b = Add<TButton>(name, nullptr, l, t, 65, 25);
        b.SetCaption(caption);
        b.Hint = hint;
        b.TabOrder = tab;
        return &b;
    };
    Button1 = button("Button1", "眼睛", "eyes", 552, 16, 0);
    Button2 = button("Button2", "眉毛", "eyebrows", 552, 56, 1);
    Button3 = button("Button3", "嘴巴", "mouth", 552, 96, 2);
    GroupBox1 = &Add<TGroupBox>("GroupBox1", nullptr, 8, 8, 257, 345);
    GroupBox1->SetCaption("前置結果");
    GroupBox1->Hint = "preliminary result";
    GroupBox1->TabOrder = 3;
    Image1 = &Add<TImage>("Image1", GroupBox1, 8, 16, 240, 320);
    GroupBox2 = &Add<TGroupBox>("GroupBox2", nullptr, 272, 8, 257, 345);
    GroupBox2->SetCaption("卡通化結果");
    GroupBox2->Hint = "cartoonised result";
    GroupBox2->TabOrder = 4;
    Image2 = &Add<TImage>("Image2", GroupBox2, 8, 16, 240, 320);
    Image2->Transparent = true;
    ScrollBox1 = &Add<TScrollBox>("ScrollBox1", nullptr, 584, 208, 201, 193);
    ScrollBox1->TabOrder = 5;
    Image3 = &Add<TImage>("Image3", ScrollBox1, 2, 2, 185, 177);
    Image3->AutoSize = true;
    Button4 = button("Button4", "身體", "body", 640, 16, 6);
    Button5 = button("Button5", "鼻子", "nose", 640, 56, 7);

    TMenuItem& bar = CreateMenu("MainMenu1");
    TMenuItem& file = bar.Add("File1", "檔案", "file");
    file.Add("SaveEachImage1", "儲存影像", "save image");
    file.Add("CloseThisWindow1", "關閉此視窗", "close this window");
}

void TForm2::Route() {
    // Adapts a handler without parameters to the event signature by dropping the event arguments.
    // Targets are plain strings, so they must stay identical to the names given in BuildLayout;
    // the compiler cannot catch a mismatch.
    auto click = [this](const char* target, void (TForm2::*handler)()) {
        On(target, TEventKind::Click, [this, handler](TEventArgs&) { (this->*handler)(); });
    };
    click("Button1", &TForm2::Button1Click);
    click("Button2", &TForm2::Button2Click);
    click("Button3", &TForm2::Button3Click);
    click("Button4", &TForm2::Button4Click);
    click("SaveEachImage1", &TForm2::SaveEachImage1Click);
    click("CloseThisWindow1", &TForm2::CloseThisWindow1Click);
    On("Image2", TEventKind::DragOver, [this](TEventArgs& a) { Image2DragOver(a.Source, a.X, a.Y, a.Accept); });
    On("Image2", TEventKind::DragDrop, [this](TEventArgs& a) { Image2DragDrop(a.Source, a.X, a.Y); });
    On("Image2", TEventKind::MouseDown, [this](TEventArgs& a) { Image2MouseDown(a.Button, a.Shift, a.X, a.Y); });
}

void TForm2::SetGalleries(TGalleryForm* eye, TGalleryForm* eyebrow, TGalleryForm* mouth, TGalleryForm* body) {
    // The order is a contract with Button1Click to Button4Click, which pass the positions 0 to 3.
    galleries_ = {eye, eyebrow, mouth, body};
}

TGalleryForm* TForm2::GalleryOf(const TControl* source) const {
    // Matching goes by the list control's address, not by its name or type, so a list outside
    // these galleries is refused. Until SetGalleries has run all entries are null and no source
    // matches.
    if (!source) return nullptr;
    for (TGalleryForm* g : galleries_)
        if (g && source == g->ListView1) return g;
    return nullptr;
}

void TForm2::ShowGallery(int index) {
    // The index is not range-checked and must be 0 to 3. A gallery that was not set makes the
    // button do nothing.
    if (TGalleryForm* g = galleries_[std::size_t(index)]) g->Show();
}

void TForm2::FormCreate() {
    // Both panes start as blank white pictures of their own size.
    Image1->Canvas();
    Image2->Canvas();
    DoubleBuffered = true;
}

void TForm2::Button1Click() { ShowGallery(0); }
void TForm2::Button2Click() { ShowGallery(1); }
void TForm2::Button3Click() { ShowGallery(2); }
void TForm2::Button4Click() { ShowGallery(3); }

void TForm2::Image2DragOver(TControl* source, int, int, bool& accept) { accept = GalleryOf(source) != nullptr; }

void TForm2::Image2DragDrop(TControl* source, int, int) {
    // The source is looked up again because the drop needs the gallery itself, for its folder and
    // selected item, while the drag-over test kept only a yes or no. The drop position is ignored,
    // since a drop changes just the preview.
    TGalleryForm* gallery = GalleryOf(source);
    if (!gallery) return;
    const TListItem* item = gallery->ListView1->SelectedItem();
    if (!item) return;
    LoadPart(*Image3, gallery->Folder(), item->Caption);
}

void TForm2::Image2MouseDown(TMouseButton, TShiftState, int x, int y) { StampPart(*Image2, *Image3, x, y); }

void TForm2::SaveEachImage1Click() { SaveCartoon(*Image2, SavePictureDialog1); }

void TForm2::CloseThisWindow1Click() { Close(); }

}  // namespace qv
