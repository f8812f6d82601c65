#pragma once
#include <array>
#include <cstdint>

#include "platform/Types.h"

namespace qv {

inline constexpr int kGridWidth = 640;
inline constexpr int kGridHeight = 480;

// Indexed [x][y]; the cells of one column lie next to each other.
using Grid = std::array<std::array<std::int32_t, kGridHeight>, kGridWidth>;

inline constexpr int kOutlineCapacity = 125;
inline constexpr int kOutlineCoordinateCapacity = 255;

// State shared by the commands for the whole run; zero when the program starts and owned by
// no window.
struct SharedState {
    Grid FilterGrid;
    Grid RegionGrid;
    Grid ScratchGrid;
    std::int32_t MaskWidth;
    std::int32_t MaskHeight;
    std::array<vcl::TPoint, kOutlineCapacity> OutlinePoints;
    std::array<std::int32_t, kOutlineCoordinateCapacity> OutlineX;
    std::array<std::int32_t, kOutlineCoordinateCapacity> OutlineY;
    std::int32_t OutlineCount;
    vcl::TRect SelectionRect;
    bool Selecting;
};

// The state, for a caller that may write any of it: every grid then counts as written whole.
SharedState& State();
const SharedState& ReadState();

// For a writer that notes which grid cells it writes (the commands that run on every threshold
// change or grow): the state with only the small fields beside the grids marked, and the note
// of a grid's box it wrote (columns [0, columns), rows [0, rows)).
SharedState& StateNotingWrites();
void NoteGridWrite(const Grid& grid, int columns, int rows);

// What may have changed since the last call (what the undo history compares), then forgets it:
// the boxes of FilterGrid, RegionGrid and ScratchGrid, and whether the small fields.
struct GridBox {
    int columns = 0, rows = 0;
};
struct StateWrites {
    std::array<GridBox, 3> grids;
    bool smallFields = false;
};
StateWrites TakeStateWrites();

// Back to all zero, as at start-up (tests and repeated runs in one process).
void ResetState();

}  // namespace qv
