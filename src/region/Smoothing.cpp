#include "Smoothing.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "image/WorkFiles.h"

namespace qv {

namespace {

constexpr std::int32_t kRegion = 128;
constexpr std::int32_t kWhite = 255;
constexpr int kBorder = 2;  // the 5 x 5 square reaches two cells each way

// One grid column of the work window (y = 0..159) as a bit set, bit y for cell y.
constexpr int kWords = (kWorkHeight + 63) / 64;
using Column = std::array<std::uint64_t, kWords>;
using Columns = std::array<Column, kWorkWidth>;

Column ShiftUp(const Column& c) {  // bit y -> bit y + 1
    Column r{};
    for (int w = kWords - 1; w >= 0; --w) r[w] = c[w] << 1 | (w > 0 ? c[w - 1] >> 63 : 0);
    return r;
}

Column ShiftDown(const Column& c) {  // bit y -> bit y - 1
    Column r{};
    for (int w = 0; w < kWords; ++w) r[w] = c[w] >> 1 | (w + 1 < kWords ? c[w + 1] << 63 : 0);
    return r;
}

Column Or(const Column& a, const Column& b) {
    Column r;
    for (int w = 0; w < kWords; ++w) r[w] = a[w] | b[w];
    return r;
}

// Bit y set where some cell y - 2 .. y + 2 is set.
Column SpreadVertically(const Column& c) {
    const Column up1 = ShiftUp(c), down1 = ShiftDown(c);
    return Or(Or(c, Or(up1, ShiftUp(up1))), Or(down1, ShiftDown(down1)));
}

// Rows the passes may change: y = 2..157.
Column InnerRows() {
    Column r{};
    for (int y = kBorder; y < kWorkHeight - kBorder; ++y) r[y / 64] |= std::uint64_t(1) << (y % 64);
    return r;
}

// near[x] has bit y set where the 5 x 5 square around (x, y) holds a set bit of `from`, for the
// columns [lo, hi) of those the passes may change (x = 2..209).
void Neighbourhood(const Columns& from, Columns& near, int lo, int hi) {
    Columns spread;
    for (int x = lo - kBorder; x < hi + kBorder; ++x) spread[x] = SpreadVertically(from[x]);
    for (int x = lo; x < hi; ++x) {
        Column n = spread[x - 2];
        for (int dx = -1; dx <= 2; ++dx) n = Or(n, spread[x + dx]);
        near[x] = n;
    }
}

// Moves the cells of `from` that have a cell of `towards` in their square over to `towards`,
// inside the changeable window, in columns [lo, hi) (the only ones where a cell can move). Both
// sets are read as they were before the pass.
void Pass(Columns& from, Columns& towards, const Column& inner, int lo, int hi) {
    lo = std::max(lo, kBorder), hi = std::min(hi, kWorkWidth - kBorder);
    if (hi <= lo) return;
    Columns near;
    Neighbourhood(towards, near, lo, hi);
    for (int x = lo; x < hi; ++x) {
        for (int w = 0; w < kWords; ++w) {
            const std::uint64_t moving = from[x][w] & near[x][w] & inner[w];
            from[x][w] &= ~moving;
            towards[x][w] |= moving;
        }
    }
}

// The columns holding a set bit.
ColumnSpan SetColumns(const Columns& bits) {
    const auto any = [](const Column& c) { return std::any_of(c.begin(), c.end(), [](std::uint64_t w) { return w != 0; }); };
    int first = 0, last = kWorkWidth;
    while (first < last && !any(bits[first])) ++first;
    while (last > first && !any(bits[last - 1])) --last;
    return {first, last};
}

// Bit i set where cells[i] == value, for the n (a multiple of 16, at most 64) cells from cells.
std::uint64_t BitsEqual(const std::int32_t* cells, int n, std::int32_t value) {
    std::uint64_t bits = 0;
#if defined(__SSE2__)
    // Sixteen cells to one mask: the four comparisons are narrowed to bytes first, so the bits
    // come out in one step instead of a shift and an or per four cells.
    const __m128i want = _mm_set1_epi32(value);
    const auto equal = [&](int at) {
        return _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + at)), want);
    };
    for (int i = 0; i < n; i += 16) {
        const __m128i low = _mm_packs_epi32(equal(i), equal(i + 4)), high = _mm_packs_epi32(equal(i + 8), equal(i + 12));
        bits |= std::uint64_t(std::uint32_t(_mm_movemask_epi8(_mm_packs_epi16(low, high)))) << i;
    }
#else
    for (int i = 0; i < n; ++i) bits |= std::uint64_t(cells[i] == value) << i;
#endif
    return bits;
}

// The cells of one column as bit sets: those labelled region and those labelled white.
void ToBits(const std::array<std::int32_t, kGridHeight>& cells, Column& region, Column& white) {
    static_assert(kWorkHeight % 16 == 0);
    for (int w = 0; w < kWords; ++w) {
        const int y0 = w * 64, n = std::min(kWorkHeight, y0 + 64) - y0;
        region[w] = BitsEqual(cells.data() + y0, n, kRegion);
        white[w] = BitsEqual(cells.data() + y0, n, kWhite);
    }
}

// Sets cells of the column to value where bits has a bit set.
void SetWhere(std::array<std::int32_t, kGridHeight>& cells, const Column& bits, std::int32_t value) {
    for (int w = 0; w < kWords; ++w)
        for (std::uint64_t b = bits[w]; b != 0; b &= b - 1)
            cells[std::size_t(w * 64 + std::countr_zero(b))] = value;
}

}  // namespace

// Works on the two labels as bit sets, one column at a time: a pass is then a handful of word
// operations per column instead of 25 cell reads per cell, with the same outcome, since every
// pass sees only the labels as they stood before it and cells of other values never change.
// Only region cells erode and only white cells within two columns of the region dilate, so a
// round looks only at the columns round the region it starts from.
ColumnSpan SmoothRegion(Grid& region, Grid& scratch, int rounds) {
    if (rounds <= 0) return {};
    Columns inRegion{}, white{};
    for (int x = 0; x < kWorkWidth; ++x) ToBits(region[std::size_t(x)], inRegion[x], white[x]);
    const Columns before = inRegion;
    const Column inner = InnerRows();
    Columns beforeLastDilation{};
    for (int round = 0; round < rounds; ++round) {
        const Columns startRegion = inRegion, startWhite = white;
        const ColumnSpan span = SetColumns(inRegion);
        Pass(inRegion, white, inner, span.first, span.last);  // erosion
        beforeLastDilation = inRegion;
        Pass(white, inRegion, inner, span.first - kBorder, span.last + kBorder);  // dilation
        // A round that changed nothing is what every later round does again: a round depends
        // only on the labels it starts from.
        if (inRegion == startRegion && white == startWhite) break;
    }
    // Cells only ever move between the two labels, so a cell changes exactly where its region
    // bit flipped; the scratch grid, the labels before the last dilation, differs from the
    // result only where that dilation took white cells into the region.
    ColumnSpan changed;
    for (int x = 0; x < kWorkWidth; ++x) {
        auto& column = region[std::size_t(x)];
        Column joined, left, dilated;
        bool flippedAny = false;
        for (int w = 0; w < kWords; ++w) {
            const std::uint64_t flipped = inRegion[x][w] ^ before[x][w];
            flippedAny |= flipped != 0;
            joined[w] = flipped & inRegion[x][w];
            left[w] = flipped & ~inRegion[x][w];
            dilated[w] = inRegion[x][w] & ~beforeLastDilation[x][w];
        }
        if (flippedAny) changed = changed.Joined({x, x + 1});
        SetWhere(column, joined, kRegion);
        SetWhere(column, left, kWhite);
        auto& copy = scratch[std::size_t(x)];
        std::copy(column.begin(), column.begin() + kWorkHeight, copy.begin());
        SetWhere(copy, dilated, kWhite);
    }
    return changed;
}

}  // namespace qv
