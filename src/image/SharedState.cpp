#include "SharedState.h"

#include <cstring>
#include <type_traits>

namespace qv {

namespace {
// Static storage: zero before any window is created.
SharedState g_state{};
}  // namespace

SharedState& State() { return g_state; }

void ResetState() {
    static_assert(std::is_trivially_copyable_v<SharedState>);
    std::memset(static_cast<void*>(&g_state), 0, sizeof g_state);
}

}  // namespace qv
