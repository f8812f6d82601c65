#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Color.h"

namespace qv {

// Pixel colours counted in cubic cells of `step` levels a channel (a power of two from 1 to
// 128): how many pixels fell in each cell, and the sums of their channels.
class ColourHistogram {
public:
    explicit ColourHistogram(int step);
    void Add(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    // Pixels added.
    long Total() const { return total_; }
    // Cells along one channel: 256 / step.
    int Side() const { return side_; }
    // The cell of a channel level.
    int CellOf(std::uint8_t level) const { return level / step_; }
    // Pixels in the cell at red, green and blue cell positions r, g, b; 0 outside the cube.
    long Count(int r, int g, int b) const;
    // The mean colour of the fullest cell (of equals the one first in red, then green, then
    // blue order), each channel's mean truncated; none when nothing was added.
    std::optional<vcl::TColor> MostCommon() const;

private:
    struct Cell {
        long n = 0, r = 0, g = 0, b = 0;
    };
    int step_;
    int side_;
    std::vector<Cell> cells_;  // red-major, then green, then blue
    long total_ = 0;
};

}  // namespace qv
