#pragma once
#include "image/SharedState.h"
#include "platform/Controls.h"

namespace qv {

// Mean of the 3 x 3 cells of grid around (x, y), for the width x height picture the grid holds.
// Cells beyond that picture count as 0 and are not read (whatever an earlier, larger picture
// left there); the divisor is 9 everywhere, so the border darkens.
int GridMean3x3(const Grid& grid, int width, int height, int x, int y);

// Puts the blue channel of the work image into the state's FilterGrid (cell [x][y]), replaces
// every pixel of a copy of the work image by the gray of GridMean3x3 and gives that copy to the
// source pane. gridWidth / gridHeight receive the size now held in the grid. A work image larger
// than the grid is refused with an EPlatformError before anything is written.
void LowPassFilter(vcl::TImage& work, vcl::TImage& source, StateStore& state, int& gridWidth, int& gridHeight);

}  // namespace qv
