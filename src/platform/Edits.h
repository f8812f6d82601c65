#pragma once
#include <atomic>
#include <cstdint>

namespace vcl {

// A count of the edits that a watcher of what a person can undo has to look at: a pane taken
// for writing, the value of a box, list or scroll bar, a control moved, the shared state taken
// for writing, a file replaced or removed through this layer. When the count has not moved,
// none of those did; a label's caption does not count (the pointer readout changes on every
// move). Taking something for writing counts even when nothing is then written.
inline std::atomic<std::uint64_t> g_edits{0};

inline std::uint64_t EditCount() { return g_edits.load(std::memory_order_relaxed); }
inline void CountEdit() { g_edits.fetch_add(1, std::memory_order_relaxed); }

}  // namespace vcl
