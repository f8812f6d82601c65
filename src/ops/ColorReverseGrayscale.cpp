#include "ColorReverseGrayscale.h"

#include "WorkCopy.h"
#include "image/Luma.h"

namespace qv {

namespace {

// Applies fn(bytes of one pixel: blue, green, red) in place to a copy of the work image, row by
// row, and gives the copy to the feature pane.
template <class Fn>
void MapWorkImage(vcl::TImage& work, vcl::TImage& feature, Fn fn) {
    vcl::TBitmap copy = CopyOfPicture(work);
    const int w = copy.Width();
    const int h = copy.Height();
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = copy.ScanLine(y);
        for (int x = 0; x < w; ++x) fn(row + 3 * x);
    }
    feature.SetPicture(copy);
}

}  // namespace

void ColorReverse(vcl::TImage& work, vcl::TImage& feature) {
    MapWorkImage(work, feature, [](std::uint8_t* p) {
        p[0] = std::uint8_t(255 - p[0]);
        p[1] = std::uint8_t(255 - p[1]);
        p[2] = std::uint8_t(255 - p[2]);
    });
}

void Grayscale(vcl::TImage& work, vcl::TImage& feature) {
    MapWorkImage(work, feature, [](std::uint8_t* p) {
        const auto v = std::uint8_t(Luma(p[2], p[1], p[0]));
        p[0] = p[1] = p[2] = v;
    });
}

}  // namespace qv
