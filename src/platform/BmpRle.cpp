#include "BmpRle.h"

#include <cstring>

#include "Errors.h"

namespace vcl::bmp::detail {

void DecodeRle(std::span<const std::uint8_t> file, const Layout& l, std::uint8_t* pixels, std::size_t rowBytes) {
    const bool four = l.encoding == Encoding::Rle4;
    const std::uint8_t* pal = l.palette.data();
    const unsigned count = unsigned(l.paletteCount);

    for (int row = 0; row < l.height; ++row) {
        std::uint8_t* dst = pixels + std::size_t(row) * rowBytes;
        for (int x = 0; x < l.width; ++x) std::memcpy(dst + std::size_t(x) * 3, pal, 3);
    }

    const std::uint8_t* f = file.data();
    const std::size_t end = file.size();
    std::size_t p = std::size_t(l.pixelOffset);
    // Cursor in stored order: y counts rows from the bottom. (0, height) is just past the last
    // row, where a final end-of-line leaves it; no other position outside the picture is allowed.
    std::int64_t x = 0;
    std::int64_t y = 0;
    const std::int64_t w = l.width;
    const std::int64_t h = l.height;

    auto rowAt = [&](std::int64_t storedRow) { return pixels + std::size_t(h - 1 - storedRow) * rowBytes; };
    auto put = [&](std::uint8_t* dst, unsigned index) {
        if (index >= count) RaiseInvalidBitmap();
        std::memcpy(dst, pal + index * 3, 3);
    };

    while (end - p >= 2) {
        const unsigned first = f[p];
        const unsigned second = f[p + 1];
        p += 2;
        if (first > 0) {
            // Encoded run: `first` pixels of one index (RLE4: two indices taking turns).
            if (y >= h || x + first > w) RaiseInvalidBitmap();
            std::uint8_t* dst = rowAt(y) + std::size_t(x) * 3;
            for (unsigned i = 0; i < first; ++i) {
                const unsigned index = !four ? second : (i & 1u) ? (second & 0x0Fu) : (second >> 4);
                put(dst + std::size_t(i) * 3, index);
            }
            x += first;
        } else if (second == 0) {  // end of line
            if (y >= h) RaiseInvalidBitmap();
            x = 0;
            ++y;
        } else if (second == 1) {  // end of bitmap
            return;
        } else if (second == 2) {  // delta: move right and up without painting
            if (end - p < 2) return;
            const std::int64_t nx = x + f[p];
            const std::int64_t ny = y + f[p + 1];
            p += 2;
            if (nx > w || ny > h || (ny == h && nx != 0)) RaiseInvalidBitmap();
            x = nx;
            y = ny;
        } else {
            // Absolute mode: `second` literal indices, padded to an even number of bytes.
            const unsigned n = second;
            if (y >= h || x + n > w) RaiseInvalidBitmap();
            const std::size_t bytes = four ? (n + 1) / 2 : n;
            const std::size_t avail = end - p;
            std::uint8_t* dst = rowAt(y) + std::size_t(x) * 3;
            for (unsigned i = 0; i < n; ++i) {
                const std::size_t at = four ? i / 2 : i;
                if (at >= avail) return;  // data ran out: the rest keeps entry 0
                const unsigned b = f[p + at];
                const unsigned index = !four ? b : (i & 1u) ? (b & 0x0Fu) : (b >> 4);
                put(dst + std::size_t(i) * 3, index);
            }
            const std::size_t advance = bytes + (bytes & 1u);
            p += advance < avail ? advance : avail;
            x += n;
        }
    }
}

}  // namespace vcl::bmp::detail
