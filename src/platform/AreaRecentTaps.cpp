/*
 * Keeps one set of taps and rebuilds it only when the copy's key changes; Get must run before
 * Columns32, which reads those taps.
 */
#include "AreaRecentTaps.h"

namespace vcl::area {

const AreaTaps& RecentTaps::Get(const CopyAxis& a, int first, int last, int srcLimit) {
    const Key key{a.destStart, a.destCount, a.srcStart, a.srcCount, a.mirrored, first, last, srcLimit};
    if (!taps_ || !(key == key_)) {
        taps_.reset();  // a throwing constructor leaves nothing stale behind
        columns_.reset();
        taps_ = std::make_unique<AreaTaps>(a, first, last, srcLimit);
        key_ = key;
    }
    return *taps_;
}

const ColumnTaps<std::uint32_t>& RecentTaps::Columns32(int outW) {
    // Built on the first call after Get makes new taps; later calls ignore outW.
    if (!columns_) columns_ = std::make_unique<ColumnTaps<std::uint32_t>>(*taps_, outW);
    return *columns_;
}

}  // namespace vcl::area
