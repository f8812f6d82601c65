#include <cstring>

#include "BmpCodec.h"
#include "Errors.h"

namespace vcl::bmp {

namespace {
std::uint32_t Get16(const std::uint8_t* p) { return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8; }
std::uint32_t Get32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
}  // namespace

TBitmap Decode(std::span<const std::uint8_t> file) {
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') RaiseInvalidBitmap();
    const std::uint8_t* f = file.data();
    const std::uint64_t offBits = Get32(f + 10);
    const std::uint32_t headerSize = Get32(f + 14);
    if (headerSize < 40) RaiseInvalidBitmap();
    const std::int64_t width = std::int32_t(Get32(f + 18));
    std::int64_t height = std::int32_t(Get32(f + 22));
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (Get16(f + 28) != 24 || Get32(f + 30) != 0) RaiseInvalidBitmap();
    if (width <= 0 || height <= 0 || width * height > kMaxPixels) RaiseInvalidBitmap();
    const std::uint64_t rowSize = ((std::uint64_t(width) * 24 + 31) / 32) * 4;
    if (offBits > file.size() || rowSize * std::uint64_t(height) > file.size() - offBits) RaiseInvalidBitmap();

    TBitmap bitmap(static_cast<int>(width), static_cast<int>(height));
    std::uint8_t* dst = bitmap.Bits();
    const std::size_t rowBytes = bitmap.RowBytes();
    for (std::int64_t stored = 0; stored < height; ++stored) {
        const std::int64_t row = topDown ? stored : height - 1 - stored;
        std::memcpy(dst + std::size_t(row) * rowBytes, f + offBits + std::uint64_t(stored) * rowSize, rowBytes);
    }
    return bitmap;
}

}  // namespace vcl::bmp
