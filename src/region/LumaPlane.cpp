/*
 * Computes a picture's luma once and returns the kept plane while the stamp and all four sizes
 * stay the same.
 */
#include "LumaPlane.h"

#include <algorithm>

#include "image/Luma.h"

namespace qv {

const std::uint8_t* LumaPlane::For(const vcl::TBitmap& source, int width, int height) {
    const std::uint64_t stamp = source.PixelStamp();
    // A stamp of 0 never matches, so such a picture is computed anew at each call.
    if (stamp != 0 && stamp == stamp_ && width == width_ && height == height_ && source.Width() == sourceW_ &&
        source.Height() == sourceH_)
        return luma_.data();
    luma_.resize(std::size_t(width) * std::size_t(height));
    const int cw = std::min(width, source.Width()), ch = std::min(height, source.Height());
    const std::uint8_t white = std::uint8_t(Luma(255, 255, 255));
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = luma_.data() + std::size_t(y) * std::size_t(width);
        int x = 0;
        if (y < ch) {
            const std::uint8_t* p = source.ScanLine(y);
            for (; x < cw; ++x, p += 3) out[x] = std::uint8_t(QuickLuma(p[2], p[1], p[0]));
        }
        // Starts where the picture ended: for a source 100 wide and a width of 212, columns 100 to
        // 211; below the picture, the whole row.
        std::fill(out + x, out + width, white);
    }
    stamp_ = stamp;
    width_ = width;
    height_ = height;
    sourceW_ = source.Width();
    sourceH_ = source.Height();
    return luma_.data();
}

}  // namespace qv
