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

// The fields beside the grids: small enough for the undo history to compare whole.
struct SmallState {
    std::int32_t MaskWidth;
    std::int32_t MaskHeight;
    std::array<vcl::TPoint, kOutlineCapacity> OutlinePoints;
    std::array<std::int32_t, kOutlineCoordinateCapacity> OutlineX;
    std::array<std::int32_t, kOutlineCoordinateCapacity> OutlineY;
    std::int32_t OutlineCount;
    vcl::TRect SelectionRect;
    bool Selecting;
};

// State shared by the commands for the whole run; zero when the program starts and owned by
// no window.
struct SharedState : SmallState {
    Grid FilterGrid;
    Grid RegionGrid;
    Grid ScratchGrid;
};

enum class GridName { Filter, Region, Scratch };

// What may have changed since the writes were last taken (what the undo history compares): the
// boxes of FilterGrid, RegionGrid and ScratchGrid (in GridName's order), and whether the small
// fields.
struct GridBox {
    int columns = 0, rows = 0;
};
struct StateWrites {
    std::array<GridBox, 3> grids;
    bool smallFields = false;
};

// The shared state and the note of what was written to it. Reading is free; every way to write
// notes what it hands out before handing it out, so a writer cannot leave the undo history
// blind to a change.
class StateStore {
public:
    const SharedState& Read() const { return state_; }
    // The small fields, noted as written.
    SmallState& Small();
    // One grid, with its box columns [0, columns) x rows [0, rows) noted as written.
    Grid& WriteGrid(GridName which, int columns, int rows);
    // Any of it: every grid counts as written whole.
    SharedState& All();

    // What was noted since the last call, then forgets it.
    StateWrites TakeWrites();
    // Back to all zero, as at start-up (every grid noted).
    void Reset();

private:
    SharedState state_{};
    StateWrites written_{};
};

// The store in use: the one a run's context installed, else the process's own (static storage,
// zero before any window is created).
StateStore& SharedStore();

// store in use while this lives; the one in use before comes back after.
class StateStoreInUse {
public:
    explicit StateStoreInUse(StateStore& store);
    ~StateStoreInUse();
    StateStoreInUse(const StateStoreInUse&) = delete;
    StateStoreInUse& operator=(const StateStoreInUse&) = delete;

private:
    StateStore* before_;
};

// Shorthands for the store in use.
inline const SharedState& ReadState() { return SharedStore().Read(); }
inline SharedState& State() { return SharedStore().All(); }
inline void ResetState() { SharedStore().Reset(); }

}  // namespace qv
