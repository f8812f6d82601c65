#include "SeedFill.h"

#include <algorithm>
#include <bit>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv {

namespace {

constexpr std::int32_t kRegion = 128;

// The first cell from `from` on, before `end`, that is open (0); `end` when none is. Most cells
// looked at beside a run are already in the region: they are passed over four at a time.
int FirstOpen(const std::int32_t* cells, int from, int end) {
#if defined(__SSE2__)
    const __m128i open = _mm_setzero_si128();
    for (; from + 4 <= end; from += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + from));
        if (const int mask = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(four, open))); mask != 0)
            return from + std::countr_zero(unsigned(mask));
    }
#endif
    while (from < end && cells[from] != 0) ++from;
    return from;
}

}  // namespace

// Fills a run of a grid column at a time (a column's cells lie side by side in memory). A cell
// may step to y - 1 and x - 1 while those are in the grid, but to y + 1 and x + 1 only from
// inside the mask: a seed outside it reaches only what lies towards the origin.
ColumnSpan SeedFill(Grid& grid, int x, int y, int maskWidth, int maskHeight) {
    // A mask wider than the grid cannot arise; if it did, the grid is the last bound.
    const int lastX = std::min(maskWidth, kGridWidth) - 1;
    const int lastY = std::min(maskHeight, kGridHeight) - 1;

    struct Cell {
        int x, y;
    };
    // Cells are labelled when pushed, so each enters the stack at most once.
    std::vector<Cell> stack;
    stack.reserve(256);
    grid[std::size_t(x)][std::size_t(y)] = kRegion;
    stack.push_back({x, y});
    ColumnSpan labelled{x, x + 1};
    // The open cells of column nx beside the run lo..hi: the first of each stretch is pushed,
    // the rest are reached from it going up, except above lastY, where going up is not allowed.
    const auto besides = [&](int nx, int lo, int hi) {
        std::int32_t* column = grid[std::size_t(nx)].data();
        int cy = lo;
        for (;;) {
            cy = FirstOpen(column, cy, hi + 1);
            if (cy > hi) return;
            column[cy] = kRegion;
            stack.push_back({nx, cy});
            ++cy;
            while (cy <= hi && cy <= lastY && column[cy] == 0) ++cy;
        }
    };
    while (!stack.empty()) {
        const Cell c = stack.back();
        stack.pop_back();
        labelled.first = std::min(labelled.first, c.x), labelled.last = std::max(labelled.last, c.x + 1);
        auto& column = grid[std::size_t(c.x)];
        int lo = c.y, hi = c.y;
        while (lo >= 1 && column[std::size_t(lo - 1)] == 0) column[std::size_t(--lo)] = kRegion;
        while (hi < lastY && column[std::size_t(hi + 1)] == 0) column[std::size_t(++hi)] = kRegion;
        if (c.x >= 1) besides(c.x - 1, lo, hi);
        if (c.x < lastX) besides(c.x + 1, lo, hi);
    }
    return labelled;
}

}  // namespace qv
