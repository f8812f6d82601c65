#include "AreaTaps.h"

#include <algorithm>

namespace vcl::area {

AreaTaps::AreaTaps(const CopyAxis& a, int first, int last, int srcLimit) {
    // Source offsets s whose pixel lies inside the picture; the others have no taps, so a
    // span far beyond the picture costs nothing.
    const std::int64_t insideLo = a.mirrored ? a.srcStart + a.srcCount - srcLimit : -a.srcStart;
    const std::int64_t insideHi = a.mirrored ? a.srcStart + a.srcCount : srcLimit - a.srcStart;
    for (int d = first; d < last; ++d) {
        start.push_back(int(pixel.size()));
        const Wide lo = Wide(d - a.destStart) * a.srcCount, hi = lo + a.srcCount;
        // The offsets covered: lo / destCount up to the last s with s * destCount < hi.
        const Wide sFirst = std::max<Wide>(lo / a.destCount, insideLo);
        const Wide sEnd = std::min<Wide>((hi + a.destCount - 1) / a.destCount, insideHi);
        for (Wide s = sFirst; s < sEnd; ++s) {
            const std::int64_t w = std::int64_t(std::min(hi, (s + 1) * a.destCount) - std::max(lo, s * a.destCount));
            pixel.push_back(int(a.srcStart + (a.mirrored ? a.srcCount - 1 - std::int64_t(s) : std::int64_t(s))));
            weight.push_back(w);
        }
    }
    start.push_back(int(pixel.size()));
}

}  // namespace vcl::area
