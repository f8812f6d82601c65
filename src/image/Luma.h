#pragma once
#include <cmath>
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

// Exactly Luma(r, g, b), mostly in double precision: the double sum lies within 1e-12 of the
// extended one, so wherever it is further than a margin from a whole number its floor is the
// same; only sums that close (exact grays, for instance) take the extended sum.
inline int QuickLuma(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    constexpr double kMargin = 1e-9;
    const double sum = (0.299 * r + 0.587 * g) + 0.114 * b;
    const double whole = std::floor(sum);
    if (sum - whole > kMargin && whole + 1 - sum > kMargin) return int(whole);
    return Luma(r, g, b);
}

}  // namespace qv
