/*
 * Counts colours in a flat array of cells and averages the fullest one.
 */
#include "ColourHistogram.h"

namespace qv {

// A step of 64 gives 4 cells a side and 64 in all; colour (200,100,10) falls in cells 3, 1, 0, at
// index (3 * 4 + 1) * 4 + 0 = 52.
ColourHistogram::ColourHistogram(int step)
    : step_(step), side_(256 / step), cells_(std::size_t(side_) * std::size_t(side_) * std::size_t(side_)) {}

void ColourHistogram::Add(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Cell& c = cells_[std::size_t((CellOf(r) * side_ + CellOf(g)) * side_ + CellOf(b))];
    ++c.n, c.r += r, c.g += g, c.b += b;
    ++total_;
}

long ColourHistogram::Count(int r, int g, int b) const {
    if (r < 0 || r >= side_ || g < 0 || g >= side_ || b < 0 || b >= side_) return 0;
    return cells_[std::size_t((r * side_ + g) * side_ + b)].n;
}

std::optional<vcl::TColor> ColourHistogram::MostCommon() const {
    const Cell* best = nullptr;
    for (const Cell& c : cells_)
        if (c.n > 0 && (!best || c.n > best->n)) best = &c;
    // Past this point best->n is at least 1, so the divisions are defined.
    if (!best) return std::nullopt;
    return vcl::RGBColor(std::uint8_t(best->r / best->n), std::uint8_t(best->g / best->n), std::uint8_t(best->b / best->n));
}

}  // namespace qv
