#include "SeedFill.h"

#include <algorithm>
#include <vector>

namespace qv {

namespace {
constexpr std::int32_t kRegion = 128;
}  // namespace

void SeedFill(Grid& grid, int x, int y, int maskWidth, int maskHeight) {
    // A mask wider than the grid cannot arise; if it did, the grid is the last bound.
    const int lastX = std::min(maskWidth, kGridWidth) - 1;
    const int lastY = std::min(maskHeight, kGridHeight) - 1;

    struct Cell {
        int x, y;
    };
    // Cells are labelled when pushed, so each enters the stack at most once.
    std::vector<Cell> stack;
    stack.reserve(1024);
    grid[std::size_t(x)][std::size_t(y)] = kRegion;
    stack.push_back({x, y});
    const auto visit = [&](int cx, int cy) {
        auto& cell = grid[std::size_t(cx)][std::size_t(cy)];
        if (cell != 0) return;
        cell = kRegion;
        stack.push_back({cx, cy});
    };
    while (!stack.empty()) {
        const Cell c = stack.back();
        stack.pop_back();
        if (c.x >= 1) visit(c.x - 1, c.y);
        if (c.x < lastX) visit(c.x + 1, c.y);
        if (c.y >= 1) visit(c.x, c.y - 1);
        if (c.y < lastY) visit(c.x, c.y + 1);
    }
}

}  // namespace qv
