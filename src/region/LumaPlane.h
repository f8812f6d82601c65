#pragma once
#include <cstdint>
#include <vector>

#include "platform/Bitmap.h"

namespace qv {

// The integer luma of one channel triple, exactly Luma(r, g, b), mostly in double precision:
// the double sum lies within 1e-12 of the extended one, so wherever it is further than a margin
// from a whole number its floor is the same; only sums that close (exact grays, for instance)
// take the extended sum.
int QuickLuma(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// The integer luma of every pixel of a 24-bit picture, kept with a copy of the picture's
// pixels: moving the threshold binarises the same picture again and again, and then the luma
// is looked up rather than computed, so a pixel is white exactly when its entry exceeds the
// threshold. A picture whose size or any byte differs from the last one is computed afresh.
class LumaPlane {
public:
    // Row-major, one entry a pixel; valid until the next call.
    const std::vector<std::uint8_t>& Of(const vcl::TBitmap& picture);

private:
    bool Same(const vcl::TBitmap& picture) const;

    int width_ = -1, height_ = -1;
    std::vector<std::uint8_t> pixels_;  // the picture's rows, packed
    std::vector<std::uint8_t> luma_;
};

}  // namespace qv
