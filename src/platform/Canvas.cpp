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

// The area-average taps of one axis for destination coordinates first..last-1: for each,
// the source pixels it covers (inside 0..srcLimit-1) and their weights in units of
// 1/destCount, so every sum stays an exact integer.
struct AreaTaps {
    std::vector<int> start;  // taps of destination i: [start[i], start[i + 1])
    std::vector<int> pixel;
    std::vector<std::int64_t> weight;

    AreaTaps(const Axis& a, int first, int last, int srcLimit) {
        for (int d = first; d < last; ++d) {
            start.push_back(int(pixel.size()));
            const std::int64_t lo = std::int64_t(d - a.destStart) * a.srcCount, hi = lo + a.srcCount;
            for (std::int64_t s = lo / a.destCount; s * a.destCount < hi; ++s) {
                const std::int64_t w = std::min(hi, (s + 1) * a.destCount) - std::max(lo, s * a.destCount);
                const int p = a.srcStart + int(a.mirrored ? a.srcCount - 1 - s : s);
                if (p < 0 || p >= srcLimit) continue;
                pixel.push_back(p);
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
    if (halftone) {
        // Area average: each destination pixel covers the source span
        // [i*srcCount/destCount, (i+1)*srcCount/destCount) on each axis.
        if (x0 >= x1 || y0 >= y1) return;
        const AreaTaps tx(ax, x0, x1, snapshot.Width()), ty(ay, y0, y1, snapshot.Height());
        // Sums reach 255 x srcCountX x srcCountY: 32 bits hold them for all but huge sources.
        if (std::int64_t(ax.srcCount) * ay.srcCount < (std::int64_t(1) << 24))
            AreaAverage<std::uint32_t>(*bmp_, snapshot, tx, ty, x0, x1, y0, y1);
        else
            AreaAverage<std::uint64_t>(*bmp_, snapshot, tx, ty, x0, x1, y0, y1);
        return;
    }
    for (int y = y0; y < y1; ++y) {
        const int iy = y - ay.destStart;
        for (int x = x0; x < x1; ++x) {
            const int sx = ax.srcStart + ax.Nearest(x - ax.destStart), sy = ay.srcStart + ay.Nearest(iy);
            if (snapshot.Contains(sx, sy)) bmp_->SetPixel(x, y, snapshot.GetPixel(sx, sy));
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
