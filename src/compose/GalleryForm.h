#pragma once
#include <string>

#include "platform/Form.h"

namespace qv {

// A part gallery: the pictures of one fixed folder as thumbnail tiles.
class TGalleryForm : public vcl::TForm {
public:
    struct Layout {
        const char* name;
        const char* caption;
        int left, top, width, height;
        const char* groupCaption;
        const char* groupHint;
        int groupWidth, groupHeight;
        int listWidth, listHeight;
        const char* folder;  // fixed path, ends with a backslash
        int tileWidth, tileHeight;
    };

    explicit TGalleryForm(const Layout& layout);
    // Fills the gallery from its folder (once, at start-up).
    void FormCreate();

    const std::string& Folder() const { return folder_; }

    vcl::TGroupBox* GroupBox1;
    vcl::TListView* ListView1;
    vcl::TImageList ImageList1;

private:
    std::string folder_;
    int tileWidth_, tileHeight_;
};

class TForm3 : public TGalleryForm {
public:
    TForm3();
};
class TForm4 : public TGalleryForm {
public:
    TForm4();
};
class TForm5 : public TGalleryForm {
public:
    TForm5();
};
class TForm6 : public TGalleryForm {
public:
    TForm6();
};

}  // namespace qv
