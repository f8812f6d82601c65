/*
 * Holds 24-bit pictures whose copies share one pixel block until a write. Writable access goes
 * through Detach, which gives a shared bitmap its own block or restamps one it owns alone, and
 * bumps the revision. SetSize instead builds a fresh block, so bitmaps sharing the old one keep
 * their picture.
 */
#include "Bitmap.h"

#include <algorithm>
#include <cstring>

#include "Canvas.h"
#include "Errors.h"

namespace vcl {

namespace {
std::shared_ptr<PixelMemory> NewPixels(int width, int height) {
    // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 and pass the limit.
    // Negative sizes must go before the casts to size_t.
    if (width < 0 || height < 0 || std::int64_t(width) * height > kMaxPixels)
        throw EPlatformError(msg::kInvalidBitmap);
    return std::make_shared<PixelMemory>(std::size_t(width) * std::size_t(height) * 3);
}
std::shared_ptr<PixelMemory> WhitePixels(int width, int height) {
    auto pixels = NewPixels(width, height);
    if (pixels->Size() > 0) std::memset(pixels->Data(), 255, pixels->Size());
    return pixels;
}
}  // namespace

TBitmap::TBitmap(int width, int height) { SetSize(width, height); }

TBitmap TBitmap::Unfilled(int width, int height) {
    TBitmap b;
    b.pixels_ = NewPixels(width, height);
    b.width_ = width;
    b.height_ = height;
    return b;
}

// Shares the pixels but leaves state_ at its defaults, so a copy starts with a fresh pen and
// brush; the move constructor carries state_ over.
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
        // state_ is left alone: the target keeps its own drawing settings.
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
    // The source has lost its pixels, so its size must drop to 0 for Contains and Empty to stay
    // true to it.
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
    // Allocated before any member changes, so a size that throws leaves the bitmap as it was.
    auto fresh = WhitePixels(width, height);
    if (pixels_) {
        const int rows = std::min(height, height_);
        const std::size_t bytes = std::size_t(std::min(width, width_)) * 3;
        // Row by row, as the strides differ: from 4x3 to 2x5, three rows of 6 bytes move from
        // offsets 0, 12, 24 to 0, 6, 12.
        for (int r = 0; r < rows; ++r)
            std::memcpy(fresh->Data() + std::size_t(r) * width * 3, pixels_->Data() + std::size_t(r) * width_ * 3, bytes);
    }
    pixels_ = std::move(fresh);
    width_ = width;
    height_ = height;
    ++revision_;
}

// May move the pixels to a new block, so pointers taken earlier can still point at the shared one.
void TBitmap::Detach() {
    if (pixels_ && pixels_.use_count() > 1) {
        auto own = std::make_shared<PixelMemory>(pixels_->Size());
        if (own->Size() > 0) std::memcpy(own->Data(), pixels_->Data(), own->Size());
        pixels_ = std::move(own);
    } else if (pixels_) {
        pixels_->Restamp();
    }
    ++revision_;
}

const std::uint8_t* TBitmap::ScanLine(int row) const { return pixels_->Data() + std::size_t(row) * RowBytes(); }

std::uint8_t* TBitmap::ScanLine(int row) {
    Detach();
    return pixels_->Data() + std::size_t(row) * RowBytes();
}

const std::uint8_t* TBitmap::Bits() const { return pixels_ ? pixels_->Data() : nullptr; }

std::uint8_t* TBitmap::Bits() {
    if (!pixels_) return nullptr;
    Detach();
    return pixels_->Data();
}

TColor TBitmap::GetPixel(int x, int y) const {
    if (!Contains(x, y)) return kInvalidColor;
    const std::uint8_t* p = pixels_->Data() + (std::size_t(y) * width_ + x) * 3;
    return RGBColor(p[2], p[1], p[0]);
}

void TBitmap::SetPixel(int x, int y, TColor color) {
    if (!Contains(x, y)) return;
    Detach();
    std::uint8_t* p = pixels_->Data() + (std::size_t(y) * width_ + x) * 3;
    p[0] = GetBValue(color);
    p[1] = GetGValue(color);
    p[2] = GetRValue(color);
}

// On an empty bitmap no pixel is there, and GetPixel gives kInvalidColor.
TColor TBitmap::TransparentColor() const { return GetPixel(0, height_ - 1); }

TCanvas TBitmap::Canvas() { return TCanvas(*this); }

bool SamePixels(const TBitmap& a, const TBitmap& b) {
    if (a.width_ != b.width_ || a.height_ != b.height_) return false;
    // Must come before the pixels are read: an empty bitmap may have no block at all.
    if (a.Empty()) return true;
    if (a.pixels_ == b.pixels_) return true;
    return std::memcmp(a.pixels_->Data(), b.pixels_->Data(), a.pixels_->Size()) == 0;
}

}  // namespace vcl
