#pragma once
#include <cstdint>

namespace qv {

// trunc(0.299 R + 0.587 G + 0.114 B): coefficients as the nearest doubles, products and the
// left-to-right sum in extended precision. The coefficients add up to just under 1, so grey
// (v, v, v) with v >= 1 gives v - 1 and white gives 254.
inline int Luma(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const long double sum = (static_cast<long double>(0.299) * r + static_cast<long double>(0.587) * g) +
                            static_cast<long double>(0.114) * b;
    return static_cast<int>(sum);
}

}  // namespace qv
