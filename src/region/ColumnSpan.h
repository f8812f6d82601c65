#pragma once
#include <algorithm>

namespace qv {

// Grid columns [first, last): where a step may have written, so that a caller keeping its own
// grid looks at, or puts back, only those.
struct ColumnSpan {
    int first = 0, last = 0;
    bool Empty() const { return last <= first; }
    ColumnSpan Joined(ColumnSpan other) const {
        if (Empty()) return other;
        if (other.Empty()) return *this;
        return {std::min(first, other.first), std::max(last, other.last)};
    }
};

}  // namespace qv
