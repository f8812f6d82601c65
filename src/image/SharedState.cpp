/*
 * Hands out the state the commands share and keeps, for each grid, a box covering what writers may
 * have touched. Each writing accessor widens the note first and then returns a mutable reference;
 * TakeWrites collects the notes and starts over.
 */
#include "SharedState.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "platform/Edits.h"

namespace qv {

namespace {

// Boxes only grow between two TakeWrites calls: noting 100 x 50 and then 20 x 80 leaves 100 x 80.
void Widen(GridBox& box, int columns, int rows) {
    box.columns = std::clamp(std::max(box.columns, columns), 0, kGridWidth);
    box.rows = std::clamp(std::max(box.rows, rows), 0, kGridHeight);
}

}  // namespace

SmallState& StateStore::Small() {
    vcl::CountEdit();
    written_.smallFields = true;
    return state_;
}

Grid& StateStore::WriteGrid(GridName which, int columns, int rows) {
    vcl::CountEdit();
    Widen(written_.grids[std::size_t(which)], columns, rows);
    switch (which) {
        case GridName::Filter: return state_.FilterGrid;
        case GridName::Region: return state_.RegionGrid;
        case GridName::Scratch: break;
    }
    return state_.ScratchGrid;
}

SharedState& StateStore::All() {
    vcl::CountEdit();
    for (GridBox& box : written_.grids) Widen(box, kGridWidth, kGridHeight);
    written_.smallFields = true;
    return state_;
}

// A reference handed out earlier still writes after this call, but unnoted, so writers fetch it
// anew.
StateWrites StateStore::TakeWrites() {
    const StateWrites taken = written_;
    written_ = {};
    return taken;
}

void StateStore::Reset() {
    static_assert(std::is_trivially_copyable_v<SharedState>);
    std::memset(static_cast<void*>(&All()), 0, sizeof state_);
}

namespace {
constinit StateStore g_processStore;  // zero before any window is created
StateStore* g_inUse = nullptr;
}  // namespace

StateStore& SharedStore() { return g_inUse ? *g_inUse : g_processStore; }

// Nested instances must end in reverse order, since each puts back the pointer it found.
StateStoreInUse::StateStoreInUse(StateStore& store) : before_(g_inUse) { g_inUse = &store; }
StateStoreInUse::~StateStoreInUse() { g_inUse = before_; }

}  // namespace qv
