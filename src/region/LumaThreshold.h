#pragma once
#include <array>
#include <cstdint>

namespace qv {

// Luma(r, g, b) > threshold, decided exactly but mostly without extended arithmetic.
//
// The exact test: the three products (tables holding exactly the extended-precision products
// Luma forms), added in Luma's order; since the sum is never negative, its truncation exceeds
// the threshold exactly when the sum reaches threshold + 1.
//
// The quick test: the same sum in double precision is within 1e-12 of the extended one (three
// roundings of values below 256), so wherever it lies further than kMargin from threshold + 1
// it gives the same answer; only sums within the margin (exact grays, for instance) take the
// exact test.
class LumaThreshold {
public:
    explicit LumaThreshold(int threshold)
        : limit_(static_cast<long double>(threshold) + 1), quickLimit_(static_cast<double>(threshold) + 1) {}

    bool Exceeded(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
        const double gap = ((0.299 * r + 0.587 * g) + 0.114 * b) - quickLimit_;
        if (gap > kMargin) return true;
        if (gap < -kMargin) return false;
        return ExactlyExceeded(r, g, b);
    }

    bool ExactlyExceeded(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
        const Terms& t = Table();
        return (t.red[r] + t.green[g]) + t.blue[b] >= limit_;
    }

private:
    static constexpr double kMargin = 1e-9;

    struct Terms {
        std::array<long double, 256> red, green, blue;
    };
    static const Terms& Table();

    long double limit_;
    double quickLimit_;
};

}  // namespace qv
