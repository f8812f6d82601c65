#include "StateDelta.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace qv::undo {

namespace {

static_assert(std::is_trivially_copyable_v<SharedState>);
static_assert(offsetof(SharedState, FilterGrid) < offsetof(SharedState, RegionGrid) &&
                  offsetof(SharedState, RegionGrid) < offsetof(SharedState, ScratchGrid) &&
                  offsetof(SharedState, ScratchGrid) < offsetof(SharedState, MaskWidth),
              "the grids come first, in this order, so the runs are found in order");

const std::uint8_t* Bytes(const SharedState& s) { return reinterpret_cast<const std::uint8_t*>(&s); }
std::uint8_t* Bytes(SharedState& s) { return reinterpret_cast<std::uint8_t*>(&s); }

}  // namespace

ByteDelta TakeStateChanges(SharedState& base, const SharedState& live, const StateWrites& written) {
    ByteDelta d;
    const std::uint8_t* now = Bytes(live);
    const std::uint8_t* was = Bytes(base);
    const Grid* grids[] = {&live.FilterGrid, &live.RegionGrid, &live.ScratchGrid};
    for (std::size_t g = 0; g < 3; ++g) {
        const std::size_t column = sizeof((*grids[g])[0]);
        const std::size_t at = std::size_t(reinterpret_cast<const std::uint8_t*>(grids[g]) - now);
        const std::size_t rows = std::size_t(written.grids[g].rows) * sizeof(std::int32_t);
        for (int x = 0; x < written.grids[g].columns; ++x) {
            const std::size_t o = at + std::size_t(x) * column;
            d.Add(o, was + o, now + o, rows);
        }
    }
    const std::size_t small = offsetof(SharedState, MaskWidth);
    if (written.smallFields) d.Add(small, was + small, now + small, sizeof(SharedState) - small);
    d.ApplyTo(Bytes(base));
    d.Settle();
    return d;
}

void ApplyToState(const ByteDelta& d, SharedState& s) { d.ApplyTo(Bytes(s)); }

bool SameState(const SharedState& a, const SharedState& b) {
    return std::memcmp(Bytes(a), Bytes(b), sizeof(SharedState)) == 0;
}

}  // namespace qv::undo
