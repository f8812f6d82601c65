#pragma once
#include <array>
#include <cstdint>

namespace qv {

// Luma(r, g, b) > threshold, decided without converting a real to an integer per pixel: the
// three products come from tables holding exactly the extended-precision products Luma forms,
// they are added in Luma's order, and since the sum is never negative its truncation exceeds
// the threshold exactly when the sum reaches threshold + 1.
class LumaThreshold {
public:
    explicit LumaThreshold(int threshold) : limit_(static_cast<long double>(threshold) + 1) {}

    bool Exceeded(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
        const Terms& t = Table();
        return (t.red[r] + t.green[g]) + t.blue[b] >= limit_;
    }

private:
    struct Terms {
        std::array<long double, 256> red, green, blue;
    };
    static const Terms& Table();

    long double limit_;
};

}  // namespace qv
