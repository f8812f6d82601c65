#include "SharedState.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "platform/Edits.h"

namespace qv {

namespace {
// Static storage: zero before any window is created.
SharedState g_state{};
StateWrites g_written{};

void Widen(GridBox& box, int columns, int rows) {
    box.columns = std::clamp(std::max(box.columns, columns), 0, kGridWidth);
    box.rows = std::clamp(std::max(box.rows, rows), 0, kGridHeight);
}

void MarkAll() {
    for (GridBox& box : g_written.grids) Widen(box, kGridWidth, kGridHeight);
    g_written.smallFields = true;
}

}  // namespace

SharedState& State() {
    vcl::CountEdit();
    MarkAll();
    return g_state;
}

const SharedState& ReadState() { return g_state; }

SharedState& StateNotingWrites() {
    vcl::CountEdit();
    g_written.smallFields = true;
    return g_state;
}

void NoteGridWrite(const Grid& grid, int columns, int rows) {
    const Grid* grids[] = {&g_state.FilterGrid, &g_state.RegionGrid, &g_state.ScratchGrid};
    for (std::size_t i = 0; i < 3; ++i)
        if (&grid == grids[i]) Widen(g_written.grids[i], columns, rows);
}

StateWrites TakeStateWrites() {
    const StateWrites taken = g_written;
    g_written = {};
    return taken;
}

void ResetState() {
    static_assert(std::is_trivially_copyable_v<SharedState>);
    std::memset(static_cast<void*>(&g_state), 0, sizeof g_state);
    MarkAll();
}

}  // namespace qv
