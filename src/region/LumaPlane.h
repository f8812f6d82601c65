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

// The integer luma of every pixel the binarisation looks at, kept for the picture it came from:
// a pixel turns white exactly when its luma exceeds the threshold, so moving the threshold only
// compares bytes. Pixels beyond the picture (a width x height larger than it) count as white,
// as the copy onto a white bitmap leaves them. The picture is known by its pixel stamp, which
// changes with every write to its pixels.
class LumaPlane {
public:
    // Row-major, width x height entries; valid until the next call.
    const std::uint8_t* For(const vcl::TBitmap& source, int width, int height);

private:
    std::vector<std::uint8_t> luma_;
    std::uint64_t stamp_ = 0;
    int width_ = -1, height_ = -1, sourceW_ = -1, sourceH_ = -1;
};

}  // namespace qv
