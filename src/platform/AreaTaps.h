#pragma once
// The halftone copy's taps: which source pixels each destination pixel of one axis covers, and
// with what weight.
#include <cstdint>
#include <vector>

#include "CopyAxis.h"

namespace vcl::area {

using Wide = __int128;

// The area-average taps of one axis for destination coordinates first..last-1: for each,
// the source pixels it covers (inside 0..srcLimit-1) and their weights in units of
// 1/destCount, so every sum stays an exact integer.
struct AreaTaps {
    std::vector<int> start;  // taps of destination i: [start[i], start[i + 1])
    std::vector<int> pixel;
    std::vector<std::int64_t> weight;

    AreaTaps(const CopyAxis& a, int first, int last, int srcLimit);
};

}  // namespace vcl::area
