#include "TForm2.h"

namespace qv {

using namespace vcl;

TForm2::TForm2() : TForm("Form2", "Verifying Extracted Facial Features ", 154, 141, 841, 468) { BuildLayout(); }

void TForm2::BuildLayout() {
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

void TForm2::FormCreate() {}

}  // namespace qv
