#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Color.h"
#include "PixelMemory.h"
#include "Types.h"

namespace vcl {

class TCanvas;

enum class TPenMode { Copy, Xor };
enum class TPenStyle { Solid, Dot };
enum class TBrushStyle { Solid, Clear };
enum class TStretchMode { Plain, Halftone };
enum class TFillStyle { Border, Surface };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenMode Mode = TPenMode::Copy;
    TPenStyle Style = TPenStyle::Solid;
    friend bool operator==(const TPen&, const TPen&) = default;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::Solid;
    friend bool operator==(const TBrush&, const TBrush&) = default;
};

// Drawing state that belongs to one bitmap: a new picture starts with fresh settings.
struct TCanvasState {
    TPen Pen;
    TBrush Brush;
    TPoint PenPos;
    TStretchMode StretchMode = TStretchMode::Plain;
    friend bool operator==(const TCanvasState&, const TCanvasState&) = default;
};

// Largest picture any reader opens, whatever its format (64 megapixels, 8192 x 8192: 192 MB as
// 24 bits): every decoder checks the size its header claims against it before allocating, so a
// small compressed file cannot claim a picture that takes gigabytes. msg::kTooLarge beyond it.
inline constexpr std::int64_t kMaxPixels = std::int64_t(1) << 26;

// A 24-bit picture: rows of blue, green, red bytes, row 0 at the top, no padding in memory.
// Copies share pixels until one side writes (copy-on-write), so a copy never sees later changes.
class TBitmap {
public:
    TBitmap() = default;
    TBitmap(int width, int height);  // all pixels white
    // A bitmap whose pixel bytes are left undefined, for a writer that sets every one of them
    // (a decoder): no fill to pay for. "Bitmap image is not valid" beyond kMaxPixels.
    static TBitmap Unfilled(int width, int height);
    TBitmap(const TBitmap& other);
    TBitmap& operator=(const TBitmap& other);
    TBitmap(TBitmap&& other) noexcept;
    TBitmap& operator=(TBitmap&& other) noexcept;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    // Resizes; pixels that stay inside keep their colour, new ones are white.
    void SetSize(int width, int height);

    // Pixel format conversion: every bitmap here is already 24-bit, so this keeps the picture.
    void ConvertTo24Bit() {}

    std::size_t RowBytes() const { return std::size_t(width_) * 3; }
    const std::uint8_t* ScanLine(int row) const;
    std::uint8_t* ScanLine(int row);  // writable: detaches a shared copy
    const std::uint8_t* Bits() const;
    std::uint8_t* Bits();

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    TColor GetPixel(int x, int y) const;          // kInvalidColor outside
    void SetPixel(int x, int y, TColor color);    // ignored outside

    // Transparent drawing leaves out the colour of the bottom-left pixel.
    bool Transparent = false;
    TColor TransparentColor() const;

    TCanvasState& State() { return state_; }
    const TCanvasState& State() const { return state_; }
    TCanvas Canvas();

    // Bumped on every change of size or pixels; lets a view repaint only what changed.
    std::uint64_t Revision() const { return revision_; }
    void Touch() { ++revision_; }

    // Identifies the pixel content: it changes with every writable access to the pixels, and
    // copies share it until one of them writes. 0 for a bitmap without pixels.
    std::uint64_t PixelStamp() const { return pixels_ ? pixels_->Stamp() : 0; }
    // True when no copy shares the pixels, so writing them copies nothing.
    bool SoleOwner() const { return !pixels_ || pixels_.use_count() == 1; }

    friend bool SamePixels(const TBitmap& a, const TBitmap& b);

private:
    void Detach();

    int width_ = 0;
    int height_ = 0;
    std::shared_ptr<PixelMemory> pixels_;
    TCanvasState state_;
    std::uint64_t revision_ = 0;
};

bool SamePixels(const TBitmap& a, const TBitmap& b);

}  // namespace vcl
