#pragma once
#include <array>

#include "GalleryForm.h"
#include "platform/Form.h"

namespace qv {

// The composition window: preliminary and cartoon panes, the part preview, gallery buttons.
class TForm2 : public vcl::TForm {
public:
    TForm2();

    // The four galleries (eye, eyebrow, mouth, body): the buttons show them and the cartoon
    // pane accepts drags only from their lists. Set once all windows exist.
    void SetGalleries(TGalleryForm* eye, TGalleryForm* eyebrow, TGalleryForm* mouth, TGalleryForm* body);

    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Image2DragOver(vcl::TControl* source, int x, int y, bool& accept);
    void Image2DragDrop(vcl::TControl* source, int x, int y);
    void Image2MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
    void SaveEachImage1Click();
    void CloseThisWindow1Click();

    vcl::TButton *Button1, *Button2, *Button3, *Button4, *Button5;
    vcl::TGroupBox *GroupBox1, *GroupBox2;
    vcl::TImage *Image1, *Image2, *Image3;
    vcl::TScrollBox* ScrollBox1;
    vcl::TSavePictureDialog SavePictureDialog1;

private:
    void BuildLayout();
    void Route();
    void ShowGallery(int index);
    // The gallery whose list is source, or nullptr.
    TGalleryForm* GalleryOf(const vcl::TControl* source) const;

    std::array<TGalleryForm*, 4> galleries_{};
};

}  // namespace qv
