#pragma once
#include "ByteDelta.h"
#include "image/SharedState.h"

namespace qv::undo {

// How the live shared state differs from the baseline's copy of it, looked for only where it
// can have moved: the small fields and the grid boxes, as far as noted as written. The baseline
// takes the live values there.
ByteDelta TakeStateChanges(SharedState& base, const SharedState& live, const StateWrites& written);

// s ^= d over the state's bytes.
void ApplyToState(const ByteDelta& d, SharedState& s);

bool SameState(const SharedState& a, const SharedState& b);

}  // namespace qv::undo
