#pragma once
// Panes shaped like the main window's source, feature and work panes, on a form of their own.
#include <cstdint>
#include <vector>

#include "platform/Form.h"

namespace qv::test {

struct OpsPanes {
    vcl::TForm form{"OpsTest", "ops", 0, 0, 1024, 768};
    vcl::TImage& source = Pane("Image1", 119, 111, false);
    vcl::TImage& feature = Pane("Image2", 240, 320, false);
    vcl::TImage& work = Pane("Image5", 240, 320, true);

    vcl::TImage& Pane(const char* name, int w, int h, bool transparent) {
        auto& p = form.Add<vcl::TImage>(name, nullptr, 0, 0, w, h);
        p.AutoSize = true;
        p.Transparent = transparent;
        return p;
    }
    const vcl::TBitmap& Bmp(vcl::TImage& pane) { return pane.Picture().Bitmap(); }
};

// A one-row picture: pixel x has colour colours[x].
inline vcl::TBitmap RowPicture(const std::vector<vcl::TColor>& colours) {
    vcl::TBitmap b(int(colours.size()), 1);
    for (int x = 0; x < int(colours.size()); ++x) b.SetPixel(x, 0, colours[std::size_t(x)]);
    return b;
}

inline vcl::TColor Gray(int v) { return vcl::RGBColor(std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)); }

}  // namespace qv::test
