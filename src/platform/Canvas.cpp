#include "Canvas.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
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
    // The first row pixel by pixel, the others copied from it.
    std::uint8_t* bits = bmp_->Bits();
    const std::size_t rowBytes = bmp_->RowBytes(), runBytes = std::size_t(right - left) * 3;
    std::uint8_t* first = bits + std::size_t(top) * rowBytes + std::size_t(left) * 3;
    for (std::uint8_t* p = first; p < first + runBytes; p += 3) {
        p[0] = b;
        p[1] = g;
        p[2] = r;
    }
    for (int y = top + 1; y < bottom; ++y) std::memcpy(first + std::size_t(y - top) * rowBytes, first, runBytes);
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

// The source rows one destination row covers, summed down with their weights over a run of
// span bytes: acc[k] = sum of weights[j] x rows[j][k]. 32-bit sums with every weight below 32768
// go through SSE2 sixteen bytes at a time, two rows a step (pmaddwd: w1 x a + w2 x b in one go,
// at most 2 x 32767 x 255, well inside a signed 32-bit lane), summed in registers and stored
// once; the rest of the run, and every other case, in the plain loop.
template <class Acc>
void SumDown(Acc* __restrict acc, const std::uint8_t* const* rows, const Acc* weights, std::size_t count, std::size_t span) {
    std::size_t k = 0;
#if defined(__SSE2__)
    if constexpr (sizeof(Acc) == 4) {
        bool narrow = true;
        for (std::size_t j = 0; j < count; ++j) narrow = narrow && weights[j] < 32768;
        if (narrow && span >= 16) {
            const __m128i zero = _mm_setzero_si128();
            const auto pairOf = [](Acc w1, Acc w2) { return _mm_set1_epi32(int(w1 | (w2 << 16))); };
            for (std::size_t at = 0;; at += 16) {
                // The last block ends at the run's end, storing the same sums again where it
                // overlaps the one before.
                at = std::min(at, span - 16);
                __m128i s0 = zero, s1 = zero, s2 = zero, s3 = zero;
                for (std::size_t j = 0; j < count; j += 2) {
                    const bool single = j + 1 == count;
                    const __m128i w = pairOf(weights[j], single ? 0 : weights[j + 1]);
                    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[j] + at));
                    const __m128i b = single ? zero : _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[j + 1] + at));
                    const __m128i aLo = _mm_unpacklo_epi8(a, zero), aHi = _mm_unpackhi_epi8(a, zero);
                    const __m128i bLo = _mm_unpacklo_epi8(b, zero), bHi = _mm_unpackhi_epi8(b, zero);
                    s0 = _mm_add_epi32(s0, _mm_madd_epi16(_mm_unpacklo_epi16(aLo, bLo), w));
                    s1 = _mm_add_epi32(s1, _mm_madd_epi16(_mm_unpackhi_epi16(aLo, bLo), w));
                    s2 = _mm_add_epi32(s2, _mm_madd_epi16(_mm_unpacklo_epi16(aHi, bHi), w));
                    s3 = _mm_add_epi32(s3, _mm_madd_epi16(_mm_unpackhi_epi16(aHi, bHi), w));
                }
                __m128i* out = reinterpret_cast<__m128i*>(acc + at);
                _mm_storeu_si128(out, s0);
                _mm_storeu_si128(out + 1, s1);
                _mm_storeu_si128(out + 2, s2);
                _mm_storeu_si128(out + 3, s3);
                if (at + 16 == span) break;
            }
            k = span;
        }
    }
#endif
    std::fill(acc + k, acc + span, Acc(0));
    for (std::size_t j = 0; j < count; ++j) {
        const Acc w = weights[j];
        const std::uint8_t* __restrict row = rows[j];
        for (std::size_t r = k; r < span; ++r) acc[r] += w * row[r];
    }
}

// The across pass's view of the column taps. A column's taps are neighbouring source pixels;
// each column gets the same number of them (the most any has), from its leftmost one, those
// past its own taps weighing 0, so the inner loop runs a fixed count over one stretch of the
// run. The run needs Slack() zero elements past its end for the padding to read.
template <class Acc>
struct ColumnTaps {
    int colLo = 0;          // the leftmost source pixel any column takes
    std::size_t span = 0;   // the run's length in elements: the pixels any column takes, x 3
    std::size_t perColumn = 0;
    std::vector<std::size_t> first;  // element offset of the leftmost tap in the run
    std::vector<Acc> weight;         // perColumn a column, leftmost first
    std::vector<Acc> weightX;        // each column's weights added up

    ColumnTaps(const AreaTaps& tx, int outW) : first(std::size_t(outW), 0), weightX(std::size_t(outW), 0) {
        if (tx.pixel.empty()) return;
        const auto [lo, hi] = std::minmax_element(tx.pixel.begin(), tx.pixel.end());
        colLo = *lo;
        span = std::size_t(*hi - colLo + 1) * 3;
        for (int rx = 0; rx < outW; ++rx)
            perColumn = std::max(perColumn, std::size_t(tx.start[rx + 1] - tx.start[rx]));
        weight.assign(std::size_t(outW) * perColumn, Acc(0));
        for (int rx = 0; rx < outW; ++rx) {
            const int b = tx.start[rx], e = tx.start[rx + 1];
            if (b == e) continue;
            const int left = *std::min_element(tx.pixel.begin() + b, tx.pixel.begin() + e);
            first[std::size_t(rx)] = std::size_t(left - colLo) * 3;
            for (int i = b; i < e; ++i) {
                const Acc w = Acc(tx.weight[std::size_t(i)]);
                weight[std::size_t(rx) * perColumn + std::size_t(tx.pixel[std::size_t(i)] - left)] = w;
                weightX[std::size_t(rx)] += w;
            }
        }
    }
    std::size_t Slack() const { return perColumn * 3; }
};

// The taps of the last halftone copy, one axis: the gallery fits hundreds of parts of one size
// into tiles of one size, and the taps are the same for every one of them.
class RecentTaps {
public:
    const AreaTaps& Get(const Axis& a, int first, int last, int srcLimit) {
        const Key key{a.destStart, a.destCount, a.srcStart, a.srcCount, a.mirrored, first, last, srcLimit};
        if (!taps_ || !(key == key_)) {
            taps_.reset();  // a throwing constructor leaves nothing stale behind
            columns_.reset();
            taps_ = std::make_unique<AreaTaps>(a, first, last, srcLimit);
            key_ = key;
        }
        return *taps_;
    }
    // The across pass's view of the taps last given, for 32-bit sums; outW as given then.
    const ColumnTaps<std::uint32_t>& Columns32(int outW) {
        if (!columns_) columns_ = std::make_unique<ColumnTaps<std::uint32_t>>(*taps_, outW);
        return *columns_;
    }

private:
    struct Key {
        std::int64_t destStart, destCount, srcStart, srcCount;
        bool mirrored;
        int first, last, srcLimit;
        bool operator==(const Key&) const = default;
    };
    Key key_{};
    std::unique_ptr<AreaTaps> taps_;
    std::unique_ptr<ColumnTaps<std::uint32_t>> columns_;
};

// floor(n / d) for n < 256 d, as (n x m) >> shift with m = ceil(2^shift / d): writing
// m = (2^shift + e) / d with e < d, the excess n e / 2^shift stays below 1 once 2^shift reaches
// 256 d^2, so it never carries into the quotient; the product fits 64 bits while d < 2^23.
class ByteQuotient {
public:
    static constexpr std::uint64_t kLimit = std::uint64_t(1) << 23;
    explicit ByteQuotient(std::uint64_t d) {
        shift_ = 8 + 2 * int(std::bit_width(d));
        m_ = ((std::uint64_t(1) << shift_) + d - 1) / d;
    }
    std::uint8_t operator()(std::uint64_t n) const { return std::uint8_t((n * m_) >> shift_); }

private:
    std::uint64_t m_ = 0;
    int shift_ = 0;
};

// The quotient for the last total asked for: the same for every column and row but the
// clipped edges.
class QuotientFor {
public:
    const ByteQuotient& operator()(std::uint64_t total) {
        if (total != total_) {
            total_ = total;
            quotient_ = ByteQuotient(total);
        }
        return quotient_;
    }

private:
    std::uint64_t total_ = 1;
    ByteQuotient quotient_{1};
};

// One destination row summed across from the summed-down run, K taps a column (0: as many as
// the taps say).
template <class Acc, std::size_t K>
void SumAcross(const Acc* __restrict acc, const ColumnTaps<Acc>& columns, Acc weightY, QuotientFor& quotientFor,
               std::uint8_t* __restrict out) {
    const std::size_t perColumn = K ? K : columns.perColumn;
    const Acc* __restrict weight = columns.weight.data();
    const Acc* __restrict weightX = columns.weightX.data();
    const std::size_t* __restrict first = columns.first.data();
    const std::size_t outW = columns.weightX.size();
    for (std::size_t rx = 0; rx < outW; ++rx, out += 3, weight += perColumn) {
        const Acc total = weightX[rx] * weightY;
        if (total == 0) continue;
        const Acc* c = acc + first[rx];
        Acc blue = 0, green = 0, red = 0;
        if constexpr (sizeof(Acc) == 4) {
            // Blue and green at once in one 64-bit sum: every sum of a column stays below 2^32
            // (Acc's bound), so the low half never carries into the high one.
            std::uint64_t pair = 0;
#pragma GCC unroll 8
            for (std::size_t i = 0; i < perColumn; ++i, c += 3) {
                std::uint64_t bg;
                std::memcpy(&bg, c, sizeof bg);
                pair += std::uint64_t(weight[i]) * bg;
                red += weight[i] * c[2];
            }
            blue = Acc(pair);
            green = Acc(pair >> 32);
        } else {
            for (std::size_t i = 0; i < perColumn; ++i, c += 3) {
                blue += weight[i] * c[0];
                green += weight[i] * c[1];
                red += weight[i] * c[2];
            }
        }
        if (sizeof(Acc) <= 8 && total < ByteQuotient::kLimit) {
            const ByteQuotient& quotient = quotientFor(std::uint64_t(total));
            const std::uint64_t half = std::uint64_t(total / 2);
            out[0] = quotient(std::uint64_t(blue) + half);
            out[1] = quotient(std::uint64_t(green) + half);
            out[2] = quotient(std::uint64_t(red) + half);
        } else {
            out[0] = std::uint8_t((blue + total / 2) / total);
            out[1] = std::uint8_t((green + total / 2) / total);
            out[2] = std::uint8_t((red + total / 2) / total);
        }
    }
}

// Area average over the taps, separably: for each destination row the source rows it covers
// are summed down (whole runs of bytes at once), then the columns are summed across. Acc must
// hold 255 x srcCountX x srcCountY.
template <class Acc>
void AreaAverage(TBitmap& dst, const TBitmap& src, const AreaTaps& ty, const ColumnTaps<Acc>& columns, int x0, int y0, int y1) {
    if (ty.pixel.empty() || columns.span == 0) return;
    auto across = &SumAcross<Acc, 0>;
    switch (columns.perColumn) {
        case 1: across = &SumAcross<Acc, 1>; break;
        case 2: across = &SumAcross<Acc, 2>; break;
        case 3: across = &SumAcross<Acc, 3>; break;
        case 4: across = &SumAcross<Acc, 4>; break;
        case 5: across = &SumAcross<Acc, 5>; break;
        default: break;
    }
    const std::size_t span = columns.span;
    std::vector<Acc> down(span + columns.Slack(), Acc(0));
    const std::vector<Acc> weightsY(ty.weight.begin(), ty.weight.end());
    std::vector<const std::uint8_t*> rows;
    QuotientFor quotientFor;
    // Taken on the first row written, so a copy that writes nothing detaches nothing.
    std::uint8_t* bits = nullptr;
    for (int y = y0; y < y1; ++y) {
        const int ry = y - y0;
        const int b = ty.start[ry], e = ty.start[ry + 1];
        if (b == e) continue;
        rows.clear();
        Acc weightY = 0;
        for (int j = b; j < e; ++j) {
            rows.push_back(src.ScanLine(ty.pixel[std::size_t(j)]) + std::size_t(columns.colLo) * 3);
            weightY += weightsY[std::size_t(j)];
        }
        SumDown(down.data(), rows.data(), weightsY.data() + b, rows.size(), span);
        if (!bits) bits = dst.Bits();
        across(down.data(), columns, weightY, quotientFor, bits + std::size_t(y) * dst.RowBytes() + std::size_t(x0) * 3);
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
        thread_local RecentTaps recentX, recentY;
        const AreaTaps& tx = recentX.Get(ax, x0, x1, snapshot.Width());
        const AreaTaps& ty = recentY.Get(ay, y0, y1, snapshot.Height());
        // Sums reach 255 x srcCountX x srcCountY: 32 bits hold them for all but huge sources,
        // 64 bits for all but extents near the 32-bit coordinate range.
        const Wide area = Wide(ax.srcCount) * ay.srcCount;
        if (area < (Wide(1) << 24))
            AreaAverage<std::uint32_t>(*bmp_, snapshot, ty, recentX.Columns32(x1 - x0), x0, y0, y1);
        else if (area < (Wide(1) << 56))
            AreaAverage<std::uint64_t>(*bmp_, snapshot, ty, ColumnTaps<std::uint64_t>(tx, x1 - x0), x0, y0, y1);
        else
            AreaAverage<unsigned __int128>(*bmp_, snapshot, ty, ColumnTaps<unsigned __int128>(tx, x1 - x0), x0, y0, y1);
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
