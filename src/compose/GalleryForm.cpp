/*
 * Builds the four part galleries on one shared form, where each derived constructor just hands
 * over a Layout. The base constructor makes the controls with an empty list; FormCreate has to be
 * called afterwards to read the folder into it.
 */
#include "GalleryForm.h"

#include "FolderScan.h"

namespace qv {

using namespace vcl;

TGalleryForm::TGalleryForm(const Layout& l)
    : TForm(l.name, l.caption, l.left, l.top, l.width, l.height),
      folder_(l.folder),
      tileWidth_(l.tileWidth),
      tileHeight_(l.tileHeight) {
    GroupBox1 = &Add<TGroupBox>("GroupBox1", nullptr, 8, 8, l.groupWidth, l.groupHeight);
    GroupBox1->SetCaption(l.groupCaption);
    GroupBox1->Hint = l.groupHint;
    ListView1 = &Add<TListView>("ListView1", GroupBox1, 8, 16, l.listWidth, l.listHeight);
    ListView1->LargeImages = &ImageList1;
    ImageList1.Width = l.tileWidth;
    ImageList1.Height = l.tileHeight;
}

void TGalleryForm::FormCreate() {
    ScanGalleryFolder(folder_, *ListView1, ImageList1, tileWidth_, tileHeight_);
}

// Eye tiles are 75 x 65, those of the other three galleries 92 x 69. Each folder must end with its
// backslash, because the scan appends file names directly to it.
TForm3::TForm3()
    : TGalleryForm({"Form3", "Form3", 283, 149, 415, 415, "眼睛圖庫", "eye gallery", 385, 361, 361, 337, "D:\\eye\\", 75, 65}) {}
TForm4::TForm4()
    : TGalleryForm(
          {"Form4", "Form4", 285, 147, 473, 414, "眉毛圖庫", "eyebrow gallery", 441, 361, 409, 329, "D:\\eyebrow\\", 92, 69}) {}
TForm5::TForm5()
    : TGalleryForm({"Form5", "Form5", 288, 150, 467, 411, "嘴巴圖庫", "mouth gallery", 433, 361, 409, 329, "D:\\mouth\\", 92, 69}) {}
TForm6::TForm6()
    : TGalleryForm({"Form6", "Form6", 360, 190, 462, 410, "身體圖庫", "body gallery", 433, 361, 409, 329, "D:\\body\\", 92, 69}) {}

}  // namespace qv
