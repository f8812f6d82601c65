/*
 * Smooths a picture with a 3 x 3 box mean, using the shared filter grid as the unfiltered input.
 * LowPassFilter copies the work picture, checks its size, loads the blue bytes into the grid and
 * then overwrites the copy with the means. The grid keeps the unfiltered values afterwards.
 */
#include "LowPassFilter.h"

#include <string>

#include "WorkCopy.h"
#include "platform/Errors.h"

namespace qv {

int GridMean3x3(const Grid& grid, int width, int height, int x, int y) {
    int sum = 0;
    for (int dx = -1; dx <= 1; ++dx) {
        const int cx = x + dx;
        if (cx < 0 || cx >= width) continue;
        for (int dy = -1; dy <= 1; ++dy) {
            const int cy = y + dy;
            if (cy < 0 || cy >= height) continue;
            sum += grid[std::size_t(cx)][std::size_t(cy)];
        }
    }
    // Division drops the remainder. In a flat picture of 90 a corner sums four cells, 360 / 9 =
    // 40, and an edge six, 540 / 9 = 60.
    return sum / 9;
}

void LowPassFilter(vcl::TImage& work, vcl::TImage& source, StateStore& state, int& gridWidth, int& gridHeight) {
    vcl::TBitmap copy = CopyOfPicture(work);
    const int w = copy.Width();
    const int h = copy.Height();
    // WriteGrid clamps only the box it notes, so this check is what keeps x and y below inside the
    // grid.
    if (w > kGridWidth || h > kGridHeight)
        throw vcl::EPlatformError("The low-pass filter takes pictures of at most " + std::to_string(kGridWidth) +
                                  " x " + std::to_string(kGridHeight) + " pixels; this one is " +
                                  std::to_string(w) + " x " + std::to_string(h));

    Grid& grid = state.WriteGrid(GridName::Filter, w, h);
    const vcl::TBitmap& unfiltered = copy;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = unfiltered.ScanLine(y);
        for (int x = 0; x < w; ++x) grid[std::size_t(x)][std::size_t(y)] = row[3 * x];
    }
    gridWidth = w;
    gridHeight = h;

    // The grid stays as filled, so every mean is over unfiltered values.
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = copy.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            const auto m = std::uint8_t(GridMean3x3(grid, w, h, x, y));
            row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = m;
        }
    }
    source.SetPicture(copy);
}

}  // namespace qv
