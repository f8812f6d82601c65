#pragma once
#include "image/SharedState.h"
#include "region/ColumnSpan.h"

namespace qv {

// Marks the region around grid cell (x, y) with the label 128: the cell itself, whatever it
// held, and every cell of value 0 reachable from it by left, right, lower and upper steps,
// with x kept within 0..maskWidth-1 and y within 0..maskHeight-1 for the steps to the right
// and up (and never beyond the grid). Each bound is tested before the neighbour is read.
// Iterative: an all-black mask fills without deep recursion. (x, y) must lie in the grid.
// Returns the columns it labelled.
ColumnSpan SeedFill(Grid& grid, int x, int y, int maskWidth, int maskHeight);

}  // namespace qv
