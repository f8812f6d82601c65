#include "Smoothing.h"

#include <array>
#include <cstdint>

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

// near[x] has bit y set where the 5 x 5 square around (x, y) holds a set bit of `from`; only
// the columns the passes may change (x = 2..209) are filled in.
void Neighbourhood(const Columns& from, Columns& near) {
    Columns spread;
    for (int x = 0; x < kWorkWidth; ++x) spread[x] = SpreadVertically(from[x]);
    for (int x = kBorder; x < kWorkWidth - kBorder; ++x) {
        Column n = spread[x - 2];
        for (int dx = -1; dx <= 2; ++dx) n = Or(n, spread[x + dx]);
        near[x] = n;
    }
}

// Moves the cells of `from` that have a cell of `towards` in their square over to `towards`,
// inside the changeable window. Both sets are read as they were before the pass.
void Pass(Columns& from, Columns& towards, const Column& inner) {
    Columns near{};
    Neighbourhood(towards, near);
    for (int x = kBorder; x < kWorkWidth - kBorder; ++x) {
        for (int w = 0; w < kWords; ++w) {
            const std::uint64_t moving = from[x][w] & near[x][w] & inner[w];
            from[x][w] &= ~moving;
            towards[x][w] |= moving;
        }
    }
}

bool Has(const Column& c, int y) { return (c[y / 64] >> (y % 64) & 1) != 0; }

// Labels 128/255 of the window as they stand in `region` and `white`; other cells as in grid.
void WriteWindow(const Grid& grid, Grid& target, const Columns& region, const Columns& white) {
    for (int x = 0; x < kWorkWidth; ++x) {
        for (int y = 0; y < kWorkHeight; ++y) {
            std::int32_t v = grid[x][y];
            if (Has(region[x], y)) v = kRegion;
            else if (Has(white[x], y)) v = kWhite;
            target[x][y] = v;
        }
    }
}

}  // namespace

// Works on the two labels as bit sets, one column at a time: a pass is then a handful of word
// operations per column instead of 25 cell reads per cell, with the same outcome, since every
// pass sees only the labels as they stood before it and cells of other values never change.
void SmoothRegion(Grid& region, Grid& scratch, int rounds) {
    if (rounds <= 0) return;
    Columns inRegion{}, white{};
    for (int x = 0; x < kWorkWidth; ++x) {
        for (int y = 0; y < kWorkHeight; ++y) {
            const std::int32_t v = region[x][y];
            if (v == kRegion) inRegion[x][y / 64] |= std::uint64_t(1) << (y % 64);
            else if (v == kWhite) white[x][y / 64] |= std::uint64_t(1) << (y % 64);
        }
    }
    const Column inner = InnerRows();
    Columns beforeLastDilation{}, whiteBeforeLastDilation{};
    for (int round = 0; round < rounds; ++round) {
        Pass(inRegion, white, inner);  // erosion
        if (round == rounds - 1) {
            beforeLastDilation = inRegion;
            whiteBeforeLastDilation = white;
        }
        Pass(white, inRegion, inner);  // dilation
    }
    WriteWindow(region, scratch, beforeLastDilation, whiteBeforeLastDilation);
    WriteWindow(region, region, inRegion, white);
}

}  // namespace qv
