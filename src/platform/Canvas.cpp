#include "Canvas.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

using Wide = __int128;

// Maps destination offset i (0..|destExtent|-1) of one axis to the source span it covers,
// as [lo, hi) in source coordinates scaled by |destExtent| (fixed point, exact integers).
// Extents of 32-bit corners reach 2^32 - 1, so counts are 64-bit.
struct Axis {
    std::int64_t destStart;  // first destination coordinate
    std::int64_t destCount;  // |destExtent|
    std::int64_t srcStart;   // lowest source coordinate
    std::int64_t srcCount;   // |sourceExtent|
    bool mirrored;

    Axis(int d0, int d1, int s0, int s1) {
        destStart = std::min(d0, d1);
        destCount = std::llabs(std::int64_t(d1) - d0);
        srcStart = std::min(s0, s1);
        srcCount = std::llabs(std::int64_t(s1) - s0);
        mirrored = (d1 < d0) != (s1 < s0);
    }
    // Source index (offset from srcStart) for nearest-pixel sampling, 0 <= i < destCount.
    std::int64_t Nearest(std::int64_t i) const {
        const std::int64_t s = std::int64_t(std::uint64_t(i) * std::uint64_t(srcCount) / std::uint64_t(destCount));
        return mirrored ? srcCount - 1 - s : s;
    }
};

// The area-average taps of one axis for destination coordinates first..last-1: for each,
// the source pixels it covers (inside 0..srcLimit-1) and their weights in units of
// 1/destCount, so every sum stays an exact integer.
struct AreaTaps {
    std::vector<int> start;  // taps of destination i: [start[i], start[i + 1])
    std::vector<int> pixel;
    std::vector<std::int64_t> weight;

    AreaTaps(const Axis& a, int first, int last, int srcLimit) {
        // Source offsets s whose pixel lies inside the picture; the others have no taps, so a
        // span far beyond the picture costs nothing.
        const std::int64_t insideLo = a.mirrored ? a.srcStart + a.srcCount - srcLimit : -a.srcStart;
        const std::int64_t insideHi = a.mirrored ? a.srcStart + a.srcCount : srcLimit - a.srcStart;
        for (int d = first; d < last; ++d) {
            start.push_back(int(pixel.size()));
            const Wide lo = Wide(d - a.destStart) * a.srcCount, hi = lo + a.srcCount;
            // The offsets covered: lo / destCount up to the last s with s * destCount < hi.
            const Wide sFirst = std::max<Wide>(lo / a.destCount, insideLo);
            const Wide sEnd = std::min<Wide>((hi + a.destCount - 1) / a.destCount, insideHi);
            for (Wide s = sFirst; s < sEnd; ++s) {
                const std::int64_t w = std::int64_t(std::min(hi, (s + 1) * a.destCount) - std::max(lo, s * a.destCount));
                pixel.push_back(int(a.srcStart + (a.mirrored ? a.srcCount - 1 - std::int64_t(s) : std::int64_t(s))));
                weight.push_back(w);
            }
        }
        start.push_back(int(pixel.size()));
    }
};

// acc[k] += w * row[k] over the longest prefix of the run done in 16-byte blocks; returns its
// length. 32-bit sums with a weight below 65536 go through SSE2; anything else is left to the
// caller's plain loop.
template <class Acc>
std::size_t AddWeightedRun(Acc* acc, const std::uint8_t* row, std::size_t span, Acc w) {
#if defined(__SSE2__)
    if constexpr (sizeof(Acc) == 4) {
        if (w >= 65536) return 0;
        const __m128i zero = _mm_setzero_si128();
        const __m128i weight = _mm_set1_epi16(static_cast<short>(static_cast<std::uint16_t>(w)));
        std::size_t k = 0;
        for (; k + 16 <= span; k += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + k));
            const __m128i halves[2] = {_mm_unpacklo_epi8(bytes, zero), _mm_unpackhi_epi8(bytes, zero)};
            for (int h = 0; h < 2; ++h) {
                // 16 x 16 -> 32-bit products from their low and high halves.
                const __m128i lo = _mm_mullo_epi16(halves[h], weight), hi = _mm_mulhi_epu16(halves[h], weight);
                __m128i* out = reinterpret_cast<__m128i*>(acc + k + std::size_t(h) * 8);
                _mm_storeu_si128(out, _mm_add_epi32(_mm_loadu_si128(out), _mm_unpacklo_epi16(lo, hi)));
                _mm_storeu_si128(out + 1, _mm_add_epi32(_mm_loadu_si128(out + 1), _mm_unpackhi_epi16(lo, hi)));
            }
        }
        return k;
    }
#endif
    (void)acc;
    (void)row;
    (void)span;
    (void)w;
    return 0;
}

// Area average over the taps, separably: for each destination row the source rows it covers
// are summed down (whole runs of bytes at once), then the columns are summed across. Acc must
// hold 255 x srcCountX x srcCountY.
template <class Acc>
void AreaAverage(TBitmap& dst, const TBitmap& src, const AreaTaps& tx, const AreaTaps& ty, int x0, int x1, int y0, int y1) {
    if (ty.pixel.empty() || tx.pixel.empty()) return;
    const auto [colLoIt, colHiIt] = std::minmax_element(tx.pixel.begin(), tx.pixel.end());
    const int colLo = *colLoIt;
    const std::size_t span = std::size_t(*colHiIt - colLo + 1) * 3;
    const int outW = x1 - x0;
    std::vector<Acc> weightX(std::size_t(outW), 0);
    for (int rx = 0; rx < outW; ++rx)
        for (int i = tx.start[rx]; i < tx.start[rx + 1]; ++i) weightX[std::size_t(rx)] += Acc(tx.weight[i]);
    std::vector<Acc> down(span);
    for (int y = y0; y < y1; ++y) {
        const int ry = y - y0;
        if (ty.start[ry] == ty.start[ry + 1]) continue;
        Acc* __restrict acc = down.data();
        std::fill(down.begin(), down.end(), Acc(0));
        Acc weightY = 0;
        for (int j = ty.start[ry]; j < ty.start[ry + 1]; ++j) {
            const Acc w = Acc(ty.weight[j]);
            const std::uint8_t* __restrict row = src.ScanLine(ty.pixel[j]) + std::size_t(colLo) * 3;
            const std::size_t k = AddWeightedRun(acc, row, span, w);
            for (std::size_t r = k; r < span; ++r) acc[r] += w * row[r];
            weightY += w;
        }
        std::uint8_t* out = dst.ScanLine(y) + std::size_t(x0) * 3;
        Acc lastTotal = 0;
        std::uint64_t reciprocal = 0;
        for (int rx = 0; rx < outW; ++rx, out += 3) {
            const Acc total = weightX[std::size_t(rx)] * weightY;
            if (total == 0) continue;
            Acc sum[3] = {0, 0, 0};
            for (int i = tx.start[rx]; i < tx.start[rx + 1]; ++i) {
                const Acc* c = acc + std::size_t(tx.pixel[i] - colLo) * 3;
                const Acc w = Acc(tx.weight[i]);
                sum[0] += w * c[0];
                sum[1] += w * c[1];
                sum[2] += w * c[2];
            }
            if constexpr (sizeof(Acc) == 4) {
                // n / total for n < 2^32 as the high half of n x ceil(2^64 / total): exact, and
                // total is the same for every column but the clipped edges.
                if (total != lastTotal) {
                    lastTotal = total;
                    reciprocal = total == 1 ? 0 : ~std::uint64_t(0) / total + 1;
                }
                for (int c = 0; c < 3; ++c) {
                    const std::uint64_t n = std::uint64_t(sum[c]) + total / 2;
                    const std::uint64_t q =
                        total == 1 ? n : std::uint64_t((static_cast<unsigned __int128>(n) * reciprocal) >> 64);
                    out[c] = std::uint8_t(q);
                }
            } else {
                for (int c = 0; c < 3; ++c) out[c] = std::uint8_t((sum[c] + total / 2) / total);
            }
        }
    }
}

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
    // The destination pixels inside this picture; nothing outside it is visited.
    const int x0 = int(std::max<std::int64_t>(0, ax.destStart));
    const int x1 = int(std::min<std::int64_t>(bmp_->Width(), ax.destStart + ax.destCount));
    const int y0 = int(std::max<std::int64_t>(0, ay.destStart));
    const int y1 = int(std::min<std::int64_t>(bmp_->Height(), ay.destStart + ay.destCount));
    if (!halftone && ax.destCount == ax.srcCount && ay.destCount == ay.srcCount && !ax.mirrored && !ay.mirrored) {
        // Same extents, no mirror: source pixel = destination pixel shifted, so whole runs of
        // each row go at once (the threshold copies the feature pane this way on every step).
        const std::int64_t dx = ax.srcStart - ax.destStart, dy = ay.srcStart - ay.destStart;
        const std::int64_t cx0 = std::max<std::int64_t>(x0, -dx), cx1 = std::min<std::int64_t>(x1, snapshot.Width() - dx);
        const std::int64_t cy0 = std::max<std::int64_t>(y0, -dy), cy1 = std::min<std::int64_t>(y1, snapshot.Height() - dy);
        for (std::int64_t y = cy0; y < cy1 && cx0 < cx1; ++y)
            std::memcpy(bmp_->ScanLine(int(y)) + std::size_t(cx0) * 3,
                        snapshot.ScanLine(int(y + dy)) + std::size_t(cx0 + dx) * 3, std::size_t(cx1 - cx0) * 3);
        return;
    }
    if (halftone) {
        // Area average: each destination pixel covers the source span
        // [i*srcCount/destCount, (i+1)*srcCount/destCount) on each axis.
        if (x0 >= x1 || y0 >= y1) return;
        const AreaTaps tx(ax, x0, x1, snapshot.Width()), ty(ay, y0, y1, snapshot.Height());
        // Sums reach 255 x srcCountX x srcCountY: 32 bits hold them for all but huge sources,
        // 64 bits for all but extents near the 32-bit coordinate range.
        const Wide area = Wide(ax.srcCount) * ay.srcCount;
        if (area < (Wide(1) << 24))
            AreaAverage<std::uint32_t>(*bmp_, snapshot, tx, ty, x0, x1, y0, y1);
        else if (area < (Wide(1) << 56))
            AreaAverage<std::uint64_t>(*bmp_, snapshot, tx, ty, x0, x1, y0, y1);
        else
            AreaAverage<unsigned __int128>(*bmp_, snapshot, tx, ty, x0, x1, y0, y1);
        return;
    }
    for (int y = y0; y < y1; ++y) {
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
            const TColor c = picture.GetPixel(int(px - std::int64_t(x)), int(py - std::int64_t(y)));
            if (transparent && c == key) continue;
            bmp_->SetPixel(px, py, c);
        }
    }
}

}  // namespace vcl
