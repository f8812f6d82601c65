#pragma once
// The mask steps of the region grow written out cell by cell, as plainly as they are defined,
// to check the real ones against: the recursive seed visit (its recursion kept on an explicit
// stack of frames, each resuming at its next neighbour test) and the 25-cell erosion and
// dilation passes over a copy of the work window.
#include <memory>
#include <vector>

#include "image/SharedState.h"

namespace qv::test {

inline std::unique_ptr<Grid> NewGrid(std::int32_t fill = 0) {
    auto g = std::make_unique<Grid>();
    for (auto& column : *g) column.fill(fill);
    return g;
}

inline void ReferenceSeedFill(Grid& g, int x, int y, int maskWidth, int maskHeight) {
    struct Frame {
        int x, y, next;
    };
    std::vector<Frame> frames;
    g[x][y] = 128;
    frames.push_back({x, y, 0});
    while (!frames.empty()) {
        Frame& f = frames.back();
        const int cx = f.x, cy = f.y, test = f.next++;
        if (test == 4) {
            frames.pop_back();
            continue;
        }
        int nx = cx, ny = cy;
        bool inBounds = false;
        switch (test) {
            case 0: inBounds = cx >= 1; nx = cx - 1; break;
            case 1: inBounds = cx < maskWidth - 1; nx = cx + 1; break;
            case 2: inBounds = cy >= 1; ny = cy - 1; break;
            case 3: inBounds = cy < maskHeight - 1; ny = cy + 1; break;
        }
        if (inBounds && g[nx][ny] == 0) {
            g[nx][ny] = 128;
            frames.push_back({nx, ny, 0});  // invalidates f; it is not used again
        }
    }
}

inline void ReferenceSmooth(Grid& region, Grid& scratch, int rounds) {
    const auto copyWindow = [&] {
        for (int x = 0; x <= 211; ++x)
            for (int y = 0; y <= 159; ++y) scratch[x][y] = region[x][y];
    };
    const auto pass = [&](int from, int seek) {
        // Column by column (the grid's memory order); a pass reads only the copy, so the order
        // of the cells does not matter.
        for (int x = 2; x <= 209; ++x)
            for (int y = 2; y <= 157; ++y) {
                if (scratch[x][y] != from) continue;
                bool found = false;
                for (int dx = -2; dx <= 2 && !found; ++dx)
                    for (int dy = -2; dy <= 2 && !found; ++dy) found = scratch[x + dx][y + dy] == seek;
                if (found) region[x][y] = seek;
            }
    };
    for (int i = 0; i < rounds; ++i) {
        copyWindow();
        pass(128, 255);
        copyWindow();
        pass(255, 128);
    }
}

}  // namespace qv::test
