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

SharedState& State();

// Back to all zero, as at start-up (tests and repeated runs in one process).
void ResetState();

}  // namespace qv
