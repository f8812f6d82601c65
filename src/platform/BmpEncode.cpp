/*
 * Serialises a bitmap as an uncompressed 24-bit BMP: a 54-byte header, then the rows from bottom
 * to top, each zero-padded to a multiple of four bytes. EncodeInto replaces whatever the caller's
 * vector held, and Encode wraps it with a fresh one. Both size limits are checked before the
 * vector is touched, so a rejected bitmap leaves it as it was.
 */
#include <cstring>

#include "BmpCodec.h"
#include "Errors.h"

namespace vcl::bmp {

namespace {
void Put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}
}  // namespace

void EncodeInto(const TBitmap& bitmap, std::vector<std::uint8_t>& out) {
    if (bitmap.Empty() || bitmap.Bits() == nullptr) RaiseInvalidBitmap();
    const std::uint64_t width = std::uint64_t(bitmap.Width());
    const std::uint64_t height = std::uint64_t(bitmap.Height());
    // Rounds up to whole 32-bit units: width 3 gives 72 bits, (72 + 31) / 32 = 3 units, so 12
    // bytes.
    const std::uint64_t rowSize = ((width * 24 + 31) / 32) * 4;
    const std::uint64_t imageSize = rowSize * height;
    constexpr std::uint32_t kHeader = 54;
    // The file size field is 32 bits; kMaxPixels keeps real pictures well below it.
    if (imageSize + kHeader > 0xFFFFFFFFull) RaiseInvalidBitmap();

    // Built by appending: a vector sized first would clear every byte the rows then overwrite.
    out.assign(kHeader, 0);
    out.reserve(std::size_t(kHeader + imageSize));
    // Taken after reserve, which may move the storage.
    std::uint8_t* h = out.data();
    h[0] = 'B';
    h[1] = 'M';
    Put32(h + 2, std::uint32_t(kHeader + imageSize));
    Put32(h + 10, kHeader);
    Put32(h + 14, 40);
    Put32(h + 18, std::uint32_t(width));
    Put32(h + 22, std::uint32_t(height));
    Put16(h + 26, 1);
    Put16(h + 28, 24);
    Put32(h + 30, 0);
    Put32(h + 34, std::uint32_t(imageSize));

    const std::size_t rowBytes = bitmap.RowBytes();
    const std::uint8_t* src = bitmap.Bits();
    // RowBytes must not exceed rowSize, or this unsigned subtraction wraps.
    const std::size_t padding = std::size_t(rowSize) - rowBytes;
    for (std::uint64_t stored = 0; stored < height; ++stored) {
        const std::uint8_t* row = src + (height - 1 - stored) * rowBytes;  // bottom row first
        out.insert(out.end(), row, row + rowBytes);
        out.insert(out.end(), padding, 0);
    }
}

std::vector<std::uint8_t> Encode(const TBitmap& bitmap) {
    std::vector<std::uint8_t> out;
    EncodeInto(bitmap, out);
    return out;
}

}  // namespace vcl::bmp
