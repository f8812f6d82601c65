#pragma once
#include "image/SharedState.h"
#include "region/ColumnSpan.h"

namespace qv {

inline constexpr int kSmoothingRounds = 20;

// rounds x (erosion pass, dilation pass) over the 212 x 160 work window of region. Before each
// pass the window is copied into scratch; a pass reads only scratch and changes only cells
// with x in 2..209 and y in 2..157 of region:
//  - erosion: a cell labelled 128 with a 255 among the 25 cells of its 5 x 5 square becomes 255;
//  - dilation: a cell labelled 255 with a 128 among those 25 cells becomes 128.
// Cells of any other value never change and count neither way. Afterwards scratch holds the
// copy taken before the last dilation pass, as the plain cell-by-cell passes leave it.
// Returns the columns where a cell of region changed.
ColumnSpan SmoothRegion(Grid& region, Grid& scratch, int rounds = kSmoothingRounds);

}  // namespace qv
