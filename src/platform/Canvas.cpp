/*
 * Fills rectangles and copies pixels within the bitmap a canvas points to. Each operation first
 * clips its destination to that bitmap, so a rectangle partly or wholly outside is allowed.
 * CopyRect then takes one of three routes: row copies for equal unmirrored extents, area averaging
 * for halftone stretches, and a nearest-pixel loop for the rest. Draw copies one to one and can
 * leave out a key colour. The brush and stretch mode are read from the destination's state at each
 * call, so they must be set beforehand.
 */
#include "Canvas.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "AreaAverage.h"

namespace vcl {

void TCanvas::FillRect(const TRect& rect) const {
    if (Brush().Style == TBrushStyle::Clear) return;
    // Corners may come in either order, and the larger edge is excluded: Left 5 and Right 2 fill
    // columns 2, 3 and 4.
    const int left = std::max(0, std::min(rect.Left, rect.Right));
    const int right = std::min(bmp_->Width(), std::max(rect.Left, rect.Right));
    const int top = std::max(0, std::min(rect.Top, rect.Bottom));
    const int bottom = std::min(bmp_->Height(), std::max(rect.Top, rect.Bottom));
    if (left >= right || top >= bottom) return;
    const TColor c = Brush().Color;
    const std::uint8_t b = GetBValue(c), g = GetGValue(c), r = GetRValue(c);
    // The first row pixel by pixel, the others copied from it.
    std::uint8_t* bits = bmp_->Bits();
    const std::size_t rowBytes = bmp_->RowBytes(), runBytes = std::size_t(right - left) * 3;
    std::uint8_t* first = bits + std::size_t(top) * rowBytes + std::size_t(left) * 3;
    for (std::uint8_t* p = first; p < first + runBytes; p += 3) {
        p[0] = b;
        p[1] = g;
        p[2] = r;
    }
    // Only runBytes are copied per row, so pixels left and right of the rectangle keep their
    // values.
    for (int y = top + 1; y < bottom; ++y) std::memcpy(first + std::size_t(y - top) * rowBytes, first, runBytes);
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect) const {
    const CopyAxis ax(dest.Left, dest.Right, sourceRect.Left, sourceRect.Right);
    const CopyAxis ay(dest.Top, dest.Bottom, sourceRect.Top, sourceRect.Bottom);
    if (ax.destCount == 0 || ay.destCount == 0 || ax.srcCount == 0 || ay.srcCount == 0) return;
    const TBitmap& src = source.Bitmap();
    // Work from a snapshot so copying a canvas onto itself reads unchanged pixels.
    const TBitmap snapshot = src;
    // Averaging applies only when a size changes; a mirrored copy of equal size goes to the
    // nearest-pixel loop even in halftone mode.
    const bool halftone = StretchMode() == TStretchMode::Halftone &&
                          (ax.destCount != ax.srcCount || ay.destCount != ay.srcCount);
    // The destination pixels inside this picture; nothing outside it is visited.
    const int x0 = int(std::max<std::int64_t>(0, ax.destStart));
    const int x1 = int(std::min<std::int64_t>(bmp_->Width(), ax.destStart + ax.destCount));
    const int y0 = int(std::max<std::int64_t>(0, ay.destStart));
    const int y1 = int(std::min<std::int64_t>(bmp_->Height(), ay.destStart + ay.destCount));
    if (!halftone && ax.destCount == ax.srcCount && ay.destCount == ay.srcCount && !ax.mirrored && !ay.mirrored) {
        // Same extents, no mirror: source pixel = destination pixel shifted, so whole runs of
        // each row go at once (the threshold copies the feature pane this way on every step).
        const std::int64_t dx = ax.srcStart - ax.destStart, dy = ay.srcStart - ay.destStart;
        // Column x reads source column x + dx, which must lie in [0, snapshot width). With
        // destStart 10, srcStart 4 and a snapshot 20 wide, dx is -6, so x is limited to 6..25.
        const std::int64_t cx0 = std::max<std::int64_t>(x0, -dx), cx1 = std::min<std::int64_t>(x1, snapshot.Width() - dx);
        const std::int64_t cy0 = std::max<std::int64_t>(y0, -dy), cy1 = std::min<std::int64_t>(y1, snapshot.Height() - dy);
        // The cx0 < cx1 test keeps a negative run length from becoming a huge unsigned size in
        // memcpy.
        for (std::int64_t y = cy0; y < cy1 && cx0 < cx1; ++y)
            std::memcpy(bmp_->ScanLine(int(y)) + std::size_t(cx0) * 3,
                        snapshot.ScanLine(int(y + dy)) + std::size_t(cx0 + dx) * 3, std::size_t(cx1 - cx0) * 3);
        return;
    }
    if (halftone) {
        if (x0 < x1 && y0 < y1) AreaAverageCopy(*bmp_, snapshot, ax, ay, x0, x1, y0, y1);
        return;
    }
    for (int y = y0; y < y1; ++y) {
        // The row is looked up once per destination row; one outside the snapshot leaves that
        // whole row unchanged.
        const std::int64_t sy = ay.srcStart + ay.Nearest(y - ay.destStart);
        if (sy < 0 || sy >= snapshot.Height()) continue;
        for (int x = x0; x < x1; ++x) {
            const std::int64_t sx = ax.srcStart + ax.Nearest(x - ax.destStart);
            if (sx >= 0 && sx < snapshot.Width()) bmp_->SetPixel(x, y, snapshot.GetPixel(int(sx), int(sy)));
        }
    }
}

void TCanvas::Draw(int x, int y, const TBitmap& picture) const {
    if (picture.Empty()) return;
    const bool transparent = picture.Transparent;
    const TColor key = picture.TransparentColor();
    // 64-bit: a picture placed near the end of the coordinate range reaches past it.
    const std::int64_t x0 = std::max<std::int64_t>(0, x), x1 = std::min<std::int64_t>(bmp_->Width(), std::int64_t(x) + picture.Width());
    const std::int64_t y0 = std::max<std::int64_t>(0, y), y1 = std::min<std::int64_t>(bmp_->Height(), std::int64_t(y) + picture.Height());
    for (int py = int(y0); py < y1; ++py) {
        for (int px = int(x0); px < x1; ++px) {
            // Subtracting the origin gives the picture's own coordinates: with x = -5, canvas
            // column 0 shows picture column 5.
            const TColor c = picture.GetPixel(int(px - std::int64_t(x)), int(py - std::int64_t(y)));
            if (transparent && c == key) continue;
            bmp_->SetPixel(px, py, c);
        }
    }
}

}  // namespace vcl
