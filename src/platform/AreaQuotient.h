#pragma once
// Rounded division of a pixel's weighted sum by its total weight, as a multiply and a shift.
#include <bit>
#include <cstdint>

namespace vcl::area {

// floor(n / d) for n < 256 d, as (n x m) >> shift with m = ceil(2^shift / d): writing
// m = (2^shift + e) / d with e < d, the excess n e / 2^shift stays below 1 once 2^shift reaches
// 256 d^2, so it never carries into the quotient; the product fits 64 bits while d < 2^23.
class ByteQuotient {
public:
    static constexpr std::uint64_t kLimit = std::uint64_t(1) << 23;
    explicit ByteQuotient(std::uint64_t d) {
        shift_ = 8 + 2 * int(std::bit_width(d));
        m_ = ((std::uint64_t(1) << shift_) + d - 1) / d;
    }
    std::uint8_t operator()(std::uint64_t n) const { return std::uint8_t((n * m_) >> shift_); }
    std::uint64_t Multiplier() const { return m_; }
    int Shift() const { return shift_; }

private:
    std::uint64_t m_ = 0;
    int shift_ = 0;
};

// The quotient for the last total asked for: the same for every column and row but the
// clipped edges.
class QuotientFor {
public:
    const ByteQuotient& operator()(std::uint64_t total) {
        if (total != total_) {
            total_ = total;
            quotient_ = ByteQuotient(total);
        }
        return quotient_;
    }

private:
    std::uint64_t total_ = 1;
    ByteQuotient quotient_{1};
};

}  // namespace vcl::area
