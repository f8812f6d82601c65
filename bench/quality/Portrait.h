#pragma once
// A test portrait with its hand-drawn hair and skin masks, and the variations of it the
// quality table scores (crop, scale, mirror, lighter and darker, other backgrounds).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Bitmap.h"

namespace quality {

// A picture of 0 / 1 cells.
struct Mask {
    int w = 0, h = 0;
    std::vector<std::uint8_t> on;
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && on[std::size_t(y) * w + x]; }
    bool Empty() const;
};

// Cells of a picture whose green is over half way.
Mask MaskOf(const vcl::TBitmap& b);
// Every cell within r cells (a square) of a cell of the mask.
Mask Widened(const Mask& m, int r);
// Only the cells whose square of r cells round them lies wholly in the mask.
Mask Narrowed(const Mask& m, int r);

struct Portrait {
    vcl::TBitmap photo;
    Mask hair, skin;
};

struct Variation {
    std::string name;
    std::function<Portrait(const Portrait&)> make;
};
std::vector<Variation> Variations();

}  // namespace quality
