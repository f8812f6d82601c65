#include "Bitmap.h"

#include <algorithm>
#include <cstring>

#include "Canvas.h"
#include "Errors.h"

namespace vcl {

namespace {
std::shared_ptr<std::vector<std::uint8_t>> WhitePixels(int width, int height) {
    if (width < 0 || height < 0 || std::int64_t(width) * height > kMaxPixels)
        throw EPlatformError(msg::kInvalidBitmap);
    return std::make_shared<std::vector<std::uint8_t>>(std::size_t(width) * height * 3, std::uint8_t(255));
}
}  // namespace

TBitmap::TBitmap(int width, int height) { SetSize(width, height); }

TBitmap::TBitmap(const TBitmap& other)
    : Transparent(other.Transparent),
      width_(other.width_),
      height_(other.height_),
      pixels_(other.pixels_),
      revision_(other.revision_ + 1) {}

TBitmap& TBitmap::operator=(const TBitmap& other) {
    if (this != &other) {
        width_ = other.width_;
        height_ = other.height_;
        pixels_ = other.pixels_;
        Transparent = other.Transparent;
        ++revision_;
    }
    return *this;
}

TBitmap::TBitmap(TBitmap&& other) noexcept
    : Transparent(other.Transparent),
      width_(other.width_),
      height_(other.height_),
      pixels_(std::move(other.pixels_)),
      state_(other.state_),
      revision_(other.revision_ + 1) {
    other.width_ = other.height_ = 0;
}

TBitmap& TBitmap::operator=(TBitmap&& other) noexcept {
    if (this != &other) {
        width_ = other.width_;
        height_ = other.height_;
        pixels_ = std::move(other.pixels_);
        Transparent = other.Transparent;
        other.width_ = other.height_ = 0;
        ++revision_;
    }
    return *this;
}

void TBitmap::SetSize(int width, int height) {
    if (width == width_ && height == height_) return;
    auto fresh = WhitePixels(width, height);
    if (pixels_) {
        const int rows = std::min(height, height_);
        const std::size_t bytes = std::size_t(std::min(width, width_)) * 3;
        for (int r = 0; r < rows; ++r)
            std::memcpy(fresh->data() + std::size_t(r) * width * 3, pixels_->data() + std::size_t(r) * width_ * 3, bytes);
    }
    pixels_ = std::move(fresh);
    width_ = width;
    height_ = height;
    ++revision_;
}

void TBitmap::Detach() {
    if (pixels_ && pixels_.use_count() > 1) pixels_ = std::make_shared<std::vector<std::uint8_t>>(*pixels_);
    ++revision_;
}

const std::uint8_t* TBitmap::ScanLine(int row) const { return pixels_->data() + std::size_t(row) * RowBytes(); }

std::uint8_t* TBitmap::ScanLine(int row) {
    Detach();
    return pixels_->data() + std::size_t(row) * RowBytes();
}

const std::uint8_t* TBitmap::Bits() const { return pixels_ ? pixels_->data() : nullptr; }

std::uint8_t* TBitmap::Bits() {
    if (!pixels_) return nullptr;
    Detach();
    return pixels_->data();
}

TColor TBitmap::GetPixel(int x, int y) const {
    if (!Contains(x, y)) return kInvalidColor;
    const std::uint8_t* p = pixels_->data() + (std::size_t(y) * width_ + x) * 3;
    return RGBColor(p[2], p[1], p[0]);
}

void TBitmap::SetPixel(int x, int y, TColor color) {
    if (!Contains(x, y)) return;
    Detach();
    std::uint8_t* p = pixels_->data() + (std::size_t(y) * width_ + x) * 3;
    p[0] = GetBValue(color);
    p[1] = GetGValue(color);
    p[2] = GetRValue(color);
}

TColor TBitmap::TransparentColor() const { return GetPixel(0, height_ - 1); }

TCanvas TBitmap::Canvas() { return TCanvas(*this); }

bool SamePixels(const TBitmap& a, const TBitmap& b) {
    if (a.width_ != b.width_ || a.height_ != b.height_) return false;
    if (a.Empty()) return true;
    return *a.pixels_ == *b.pixels_;
}

}  // namespace vcl
