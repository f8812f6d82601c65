#pragma once
#include <cstdint>
#include <vector>

#include "platform/Bitmap.h"

namespace qv {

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
