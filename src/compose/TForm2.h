#pragma once
#include "platform/Form.h"

namespace qv {

// The composition window: preliminary and cartoon panes, the part preview, gallery buttons.
class TForm2 : public vcl::TForm {
public:
    TForm2();
    void FormCreate();

    vcl::TButton *Button1, *Button2, *Button3, *Button4, *Button5;
    vcl::TGroupBox *GroupBox1, *GroupBox2;
    vcl::TImage *Image1, *Image2, *Image3;
    vcl::TScrollBox* ScrollBox1;
    vcl::TSavePictureDialog SavePictureDialog1;

private:
    void BuildLayout();
};

}  // namespace qv
