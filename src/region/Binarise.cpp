#include "Binarise.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "region/LumaPlane.h"

namespace qv {

using vcl::TBitmap;

namespace {

LumaPlane& LastLuma() {
    static LumaPlane kept;
    return kept;
}

// Black and white pixels for a pattern of eight pixels (bit i set: pixel i white), three bytes
// each.
using EightPixels = std::array<std::array<std::uint8_t, 24>, 256>;
const EightPixels& EightPixelPatterns() {
    static const EightPixels patterns = [] {
        EightPixels p{};
        for (std::size_t bits = 0; bits < 256; ++bits)
            for (std::size_t i = 0; i < 8; ++i)
                if ((bits >> i) & 1) p[bits][3 * i] = p[bits][3 * i + 1] = p[bits][3 * i + 2] = 255;
        return p;
    }();
    return patterns;
}

// One row: white where the luma is above t (-1..255), black elsewhere. Sixteen pixels a step
// are compared at once and their 48 bytes copied from the patterns.
void BinariseRow(const std::uint8_t* luma, int width, int t, std::uint8_t* out) {
    int x = 0;
#if defined(__SSE2__)
    if (t >= 0) {
        const EightPixels& patterns = EightPixelPatterns();
        const __m128i threshold = _mm_set1_epi8(char(t));
        const __m128i zero = _mm_setzero_si128();
        for (; x + 16 <= width; x += 16, out += 48) {
            // luma > t exactly where luma - t, saturated at 0, is not 0.
            const __m128i above = _mm_subs_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(luma + x)), threshold);
            const unsigned white = ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(above, zero))) & 0xFFFFu;
            std::memcpy(out, patterns[white & 0xFF].data(), 24);
            std::memcpy(out + 24, patterns[white >> 8].data(), 24);
        }
    }
#endif
    for (; x < width; ++x, out += 3) out[0] = out[1] = out[2] = luma[x] > t ? 255 : 0;
}

}  // namespace

TBitmap Binarise(const TBitmap& source, int width, int height, int threshold, Grid& grid, TBitmap room) {
    TBitmap work = (room.Width() == width && room.Height() == height && room.SoleOwner()) ? std::move(room)
                                                                                          : TBitmap::Unfilled(width, height);
    if (work.Empty()) work = TBitmap(width, height);
    const std::uint8_t* luma = LastLuma().For(source, width, height);

    const std::size_t rowBytes = std::size_t(width) * 3;
    const int t = std::clamp(threshold, -1, 255);
    std::uint8_t* bits = work.Bits();
    for (int y = 0; y < height; ++y)
        BinariseRow(luma + std::size_t(y) * std::size_t(width), width, t, bits + std::size_t(y) * rowBytes);
    // The grid is kept by columns: sixteen of them at a time, so the luma is read along its rows.
    const int gw = std::min(width, kGridWidth), gh = std::min(height, kGridHeight);
    for (int x0 = 0; x0 < gw; x0 += 16) {
        const int x1 = std::min(gw, x0 + 16);
        for (int y = 0; y < gh; ++y) {
            const std::uint8_t* l = luma + std::size_t(y) * std::size_t(width);
            for (int x = x0; x < x1; ++x) grid[std::size_t(x)][std::size_t(y)] = l[x] > t ? 255 : 0;
        }
    }
    return work;
}

}  // namespace qv
