#pragma once
// Input filters shared by the fuzz targets.
#include <cstddef>
#include <cstdint>

#include "platform/Bitmap.h"

namespace fuzz {

inline std::uint32_t Get32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// RLE streams can declare pictures up to the decoder's 2^28-pixel limit from a few bytes.
// Those are legal and take the same code paths as small ones, but filling hundreds of
// megabytes per run would starve the search, so such inputs are skipped. Beyond the
// decoder's own limit the refusal is cheap and worth exploring.
inline bool BmpDeclaresHugePicture(const std::uint8_t* data, std::size_t size) {
    constexpr std::int64_t kFuzzMaxPixels = std::int64_t(1) << 22;
    if (size < 26) return false;
    std::int64_t w = 0;
    std::int64_t h = 0;
    if (Get32(data + 14) == 12) {
        w = data[18] | data[19] << 8;
        h = data[20] | data[21] << 8;
    } else {
        w = std::int32_t(Get32(data + 18));
        h = std::int32_t(Get32(data + 22));
    }
    if (w < 0) w = -w;
    if (h < 0) h = -h;
    return w * h > kFuzzMaxPixels && w * h <= vcl::kMaxPixels;
}

}  // namespace fuzz
