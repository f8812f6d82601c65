#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "image/SharedState.h"
#include "platform/Bitmap.h"
#include "region/ColumnSpan.h"
#include "region/RawWorkFile.h"

namespace qv {

// The seed of a region grow as the pane shows it: x from the left, y from the top row of the
// 212 x 160 picture. Grid row 159 - y holds that row, as the binarisation file is read back.
struct Seed {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The seed boxes' texts as a seed ("'%s' is not a valid integer value", x's text first).
Seed SeedFromTexts(const std::string& x, const std::string& y);

// The message for a seed outside the grid (0 <= x < 640, 0 <= 159 - y < 480).
std::string SeedOutsideGridMessage(std::int32_t x, std::int32_t y);

// The seed's cell of the grid ([x][GridRow]); the seed must lie in the grid.
int GridRow(Seed seed);
// Raises SeedOutsideGridMessage for a seed outside the grid.
void CheckSeedInGrid(Seed seed);

// The region grow on a mask in region (as read back from the binarisation file): labels the
// black area around the seed 128 (SeedFill, bounded by the mask's size) and smooths it
// (SmoothRegion, kSmoothingRounds rounds, through scratch). Raises SeedOutsideGridMessage, with
// nothing changed, for a seed outside the grid. Returns the columns of region it wrote: a caller
// that keeps its grid between grows (the assistant's trials) puts back only those.
ColumnSpan GrowRegion(Seed seed, int maskWidth, int maskHeight, Grid& region, Grid& scratch);

// The region file's bytes into file (its room kept): the binarisation file's header, then the
// low byte of every label of the 212 x 160 window three times, as ReadMask took them.
void RegionFileBytes(const RawHeader& header, const Grid& region, std::vector<std::uint8_t>& file);

// The picture of a region file: its labels decoded, 0 white, 128 black, other greys as they are.
vcl::TBitmap RegionPicture(std::span<const std::uint8_t> regionFile);

}  // namespace qv
