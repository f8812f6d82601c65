#include "Canvas.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace vcl {

void TCanvas::FillRect(const TRect& rect) const {
    if (Brush().Style == TBrushStyle::Clear) return;
    const int left = std::max(0, std::min(rect.Left, rect.Right));
    const int right = std::min(bmp_->Width(), std::max(rect.Left, rect.Right));
    const int top = std::max(0, std::min(rect.Top, rect.Bottom));
    const int bottom = std::min(bmp_->Height(), std::max(rect.Top, rect.Bottom));
    if (left >= right || top >= bottom) return;
    const TColor c = Brush().Color;
    const std::uint8_t b = GetBValue(c), g = GetGValue(c), r = GetRValue(c);
    for (int y = top; y < bottom; ++y) {
        std::uint8_t* p = bmp_->ScanLine(y) + std::size_t(left) * 3;
        for (int x = left; x < right; ++x, p += 3) {
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
    }
}

namespace {

// Maps destination offset i (0..|destExtent|-1) of one axis to the source span it covers,
// as [lo, hi) in source coordinates scaled by |destExtent| (fixed point, exact integers).
struct Axis {
    int destStart;    // first destination coordinate
    int destCount;    // |destExtent|
    int srcStart;     // lowest source coordinate
    int srcCount;     // |sourceExtent|
    bool mirrored;

    Axis(int d0, int d1, int s0, int s1) {
        destStart = std::min(d0, d1);
        destCount = std::abs(d1 - d0);
        srcStart = std::min(s0, s1);
        srcCount = std::abs(s1 - s0);
        mirrored = ((d1 - d0) < 0) != ((s1 - s0) < 0);
    }
    // Source index (offset from srcStart) for nearest-pixel sampling.
    int Nearest(int i) const {
        int s = int(std::int64_t(i) * srcCount / destCount);
        return mirrored ? srcCount - 1 - s : s;
    }
};

}  // namespace

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect) const {
    const Axis ax(dest.Left, dest.Right, sourceRect.Left, sourceRect.Right);
    const Axis ay(dest.Top, dest.Bottom, sourceRect.Top, sourceRect.Bottom);
    if (ax.destCount == 0 || ay.destCount == 0 || ax.srcCount == 0 || ay.srcCount == 0) return;
    const TBitmap& src = source.Bitmap();
    // Work from a snapshot so copying a canvas onto itself reads unchanged pixels.
    const TBitmap snapshot = src;
    const bool halftone = StretchMode() == TStretchMode::Halftone &&
                          (ax.destCount != ax.srcCount || ay.destCount != ay.srcCount);
    const int x0 = std::max(0, ax.destStart), x1 = std::min(bmp_->Width(), ax.destStart + ax.destCount);
    const int y0 = std::max(0, ay.destStart), y1 = std::min(bmp_->Height(), ay.destStart + ay.destCount);
    if (!halftone && ax.destCount == ax.srcCount && ay.destCount == ay.srcCount && !ax.mirrored && !ay.mirrored) {
        // Same extents, no mirror: source pixel = destination pixel shifted, so whole runs of
        // each row go at once (the threshold copies the feature pane this way on every step).
        const int dx = ax.srcStart - ax.destStart, dy = ay.srcStart - ay.destStart;
        const int cx0 = std::max(x0, -dx), cx1 = std::min(x1, snapshot.Width() - dx);
        const int cy0 = std::max(y0, -dy), cy1 = std::min(y1, snapshot.Height() - dy);
        for (int y = cy0; y < cy1 && cx0 < cx1; ++y)
            std::memcpy(bmp_->ScanLine(y) + std::size_t(cx0) * 3, snapshot.ScanLine(y + dy) + std::size_t(cx0 + dx) * 3,
                        std::size_t(cx1 - cx0) * 3);
        return;
    }
    for (int y = y0; y < y1; ++y) {
        const int iy = y - ay.destStart;
        for (int x = x0; x < x1; ++x) {
            const int ix = x - ax.destStart;
            if (!halftone) {
                const int sx = ax.srcStart + ax.Nearest(ix), sy = ay.srcStart + ay.Nearest(iy);
                if (snapshot.Contains(sx, sy)) bmp_->SetPixel(x, y, snapshot.GetPixel(sx, sy));
                continue;
            }
            // Area average: the destination pixel covers source span
            // [i*srcCount/destCount, (i+1)*srcCount/destCount) on each axis; weights in
            // units of 1/destCount so every sum stays an exact integer.
            std::int64_t sum[3] = {0, 0, 0}, total = 0;
            const std::int64_t ax0 = std::int64_t(ix) * ax.srcCount, ax1 = ax0 + ax.srcCount;
            const std::int64_t ay0 = std::int64_t(iy) * ay.srcCount, ay1 = ay0 + ay.srcCount;
            for (std::int64_t sy = ay0 / ay.destCount; sy * ay.destCount < ay1; ++sy) {
                const std::int64_t wy = std::min(ay1, (sy + 1) * ay.destCount) - std::max(ay0, sy * ay.destCount);
                const int py = ay.srcStart + int(ay.mirrored ? ay.srcCount - 1 - sy : sy);
                for (std::int64_t sx = ax0 / ax.destCount; sx * ax.destCount < ax1; ++sx) {
                    const std::int64_t wx = std::min(ax1, (sx + 1) * ax.destCount) - std::max(ax0, sx * ax.destCount);
                    const int px = ax.srcStart + int(ax.mirrored ? ax.srcCount - 1 - sx : sx);
                    if (!snapshot.Contains(px, py)) continue;
                    const TColor c = snapshot.GetPixel(px, py);
                    const std::int64_t w = wx * wy;
                    sum[0] += w * GetRValue(c);
                    sum[1] += w * GetGValue(c);
                    sum[2] += w * GetBValue(c);
                    total += w;
                }
            }
            if (total == 0) continue;
            bmp_->SetPixel(x, y,
                           RGBColor(std::uint8_t((sum[0] + total / 2) / total), std::uint8_t((sum[1] + total / 2) / total),
                                    std::uint8_t((sum[2] + total / 2) / total)));
        }
    }
}

void TCanvas::Draw(int x, int y, const TBitmap& picture) const {
    if (picture.Empty()) return;
    const bool transparent = picture.Transparent;
    const TColor key = picture.TransparentColor();
    const int x0 = std::max(0, x), x1 = std::min(bmp_->Width(), x + picture.Width());
    const int y0 = std::max(0, y), y1 = std::min(bmp_->Height(), y + picture.Height());
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            const TColor c = picture.GetPixel(px - x, py - y);
            if (transparent && c == key) continue;
            bmp_->SetPixel(px, py, c);
        }
    }
}

}  // namespace vcl
