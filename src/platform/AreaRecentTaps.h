#pragma once
// The halftone copy's taps kept from one copy to the next.
#include <cstdint>
#include <memory>

#include "AreaColumns.h"
#include "AreaTaps.h"
#include "CopyAxis.h"

namespace vcl::area {

// The taps of the last halftone copy, one axis: the gallery fits hundreds of parts of one size
// into tiles of one size, and the taps are the same for every one of them.
class RecentTaps {
public:
    const AreaTaps& Get(const CopyAxis& a, int first, int last, int srcLimit);
    // The across pass's view of the taps last given, for 32-bit sums; outW as given then.
    const ColumnTaps<std::uint32_t>& Columns32(int outW);

private:
    struct Key {
        std::int64_t destStart, destCount, srcStart, srcCount;
        bool mirrored;
        int first, last, srcLimit;
        bool operator==(const Key&) const = default;
    };
    Key key_{};
    std::unique_ptr<AreaTaps> taps_;
    std::unique_ptr<ColumnTaps<std::uint32_t>> columns_;
};

}  // namespace vcl::area
