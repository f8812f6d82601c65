#include "LumaPlane.h"

#include <cmath>
#include <cstring>

#include "image/Luma.h"

namespace qv {

int QuickLuma(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    constexpr double kMargin = 1e-9;
    const double sum = (0.299 * r + 0.587 * g) + 0.114 * b;
    const double whole = std::floor(sum);
    if (sum - whole > kMargin && whole + 1 - sum > kMargin) return int(whole);
    return Luma(r, g, b);
}

bool LumaPlane::Same(const vcl::TBitmap& picture) const {
    if (picture.Width() != width_ || picture.Height() != height_) return false;
    const std::size_t row = std::size_t(width_) * 3;
    for (int y = 0; y < height_; ++y)
        if (std::memcmp(picture.ScanLine(y), pixels_.data() + row * std::size_t(y), row) != 0) return false;
    return true;
}

const std::vector<std::uint8_t>& LumaPlane::Of(const vcl::TBitmap& picture) {
    if (Same(picture)) return luma_;
    width_ = picture.Width();
    height_ = picture.Height();
    const std::size_t row = std::size_t(width_) * 3;
    pixels_.resize(row * std::size_t(height_));
    luma_.resize(std::size_t(width_) * std::size_t(height_));
    std::uint8_t* out = luma_.data();
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* p = picture.ScanLine(y);
        std::memcpy(pixels_.data() + row * std::size_t(y), p, row);
        for (int x = 0; x < width_; ++x, p += 3) *out++ = std::uint8_t(QuickLuma(p[2], p[1], p[0]));
    }
    return luma_;
}

}  // namespace qv
