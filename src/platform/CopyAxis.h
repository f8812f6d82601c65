#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace vcl {

// One axis of a rectangle copy: maps destination offset i (0..destCount-1) to the source span
// it covers, as [lo, hi) in source coordinates scaled by destCount (fixed point, exact
// integers). Extents of 32-bit corners reach 2^32 - 1, so counts are 64-bit.
struct CopyAxis {
    std::int64_t destStart;  // first destination coordinate
    std::int64_t destCount;  // |destExtent|
    std::int64_t srcStart;   // lowest source coordinate
    std::int64_t srcCount;   // |sourceExtent|
    bool mirrored;

    CopyAxis(int d0, int d1, int s0, int s1) {
        destStart = std::min(d0, d1);
        destCount = std::llabs(std::int64_t(d1) - d0);
        srcStart = std::min(s0, s1);
        srcCount = std::llabs(std::int64_t(s1) - s0);
        mirrored = (d1 < d0) != (s1 < s0);
    }
    // Source index (offset from srcStart) for nearest-pixel sampling, 0 <= i < destCount.
    std::int64_t Nearest(std::int64_t i) const {
        const std::int64_t s = std::int64_t(std::uint64_t(i) * std::uint64_t(srcCount) / std::uint64_t(destCount));
        return mirrored ? srcCount - 1 - s : s;
    }
};

}  // namespace vcl
