#include "StateDelta.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace qv::undo {

namespace {

static_assert(std::is_trivially_copyable_v<SharedState>);

const std::uint8_t* Bytes(const SharedState& s) { return reinterpret_cast<const std::uint8_t*>(&s); }
std::uint8_t* Bytes(SharedState& s) { return reinterpret_cast<std::uint8_t*>(&s); }

// Where a part of the state lies among its bytes.
std::size_t At(const SharedState& s, const void* part) {
    return std::size_t(static_cast<const std::uint8_t*>(part) - Bytes(s));
}

}  // namespace

ByteDelta TakeStateChanges(SharedState& base, const SharedState& live, const StateWrites& written) {
    ByteDelta d;
    const std::uint8_t* now = Bytes(live);
    const std::uint8_t* was = Bytes(base);
    // The difference takes its runs in the order they lie in: the grids in the order declared,
    // the small fields (a base of the state) before or after them.
    const std::size_t small = At(live, static_cast<const SmallState*>(&live));
    const bool smallFirst = small < At(live, &live.FilterGrid);
    const auto addSmall = [&] {
        if (written.smallFields) d.Add(small, was + small, now + small, sizeof(SmallState));
    };
    if (smallFirst) addSmall();
    const Grid* grids[] = {&live.FilterGrid, &live.RegionGrid, &live.ScratchGrid};
    for (std::size_t g = 0; g < 3; ++g) {
        const std::size_t column = sizeof((*grids[g])[0]), at = At(live, grids[g]);
        const std::size_t rows = std::size_t(written.grids[g].rows) * sizeof(std::int32_t);
        for (int x = 0; x < written.grids[g].columns; ++x) {
            const std::size_t o = at + std::size_t(x) * column;
            d.Add(o, was + o, now + o, rows);
        }
    }
    if (!smallFirst) addSmall();
    d.ApplyTo(Bytes(base));
    d.Settle();
    return d;
}

void ApplyToState(const ByteDelta& d, SharedState& s) { d.ApplyTo(Bytes(s)); }

bool SameState(const SharedState& a, const SharedState& b) {
    return std::memcmp(Bytes(a), Bytes(b), sizeof(SharedState)) == 0;
}

}  // namespace qv::undo
