#include "AreaSumDown.h"

namespace vcl::area {

#if QV_HAVE_AVX2_KERNELS
namespace {

// Sixteen bytes widened to sixteen 16-bit lanes.
__attribute__((target("avx2"))) inline __m256i WidenBytes(const std::uint8_t* p) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// SumDown for 32-bit sums with every weight below 32768 over a run of 32 bytes or more, 32
// bytes a step in 256-bit registers.
__attribute__((target("avx2"))) void SumDownAvx2(std::uint32_t* __restrict acc, const std::uint8_t* const* rows,
                                                 const std::uint32_t* weights, std::size_t count, std::size_t span) {
    const __m256i zero = _mm256_setzero_si256();
    for (std::size_t at = 0;; at += 32) {
        at = std::min(at, span - 32);  // the last block ends at the run's end, overlapping
        // Each 128-bit half works on its own: s0 holds elements 0-3 and 8-11, s1 4-7 and 12-15,
        // s2 and s3 the same sixteen further on.
        __m256i s0 = zero, s1 = zero, s2 = zero, s3 = zero;
        for (std::size_t j = 0; j < count; j += 2) {
            const bool single = j + 1 == count;
            const std::uint32_t w2 = single ? 0 : weights[j + 1];
            const __m256i w = _mm256_set1_epi32(int(weights[j] | (w2 << 16)));
            const __m256i aLo = WidenBytes(rows[j] + at), aHi = WidenBytes(rows[j] + at + 16);
            const __m256i bLo = single ? zero : WidenBytes(rows[j + 1] + at), bHi = single ? zero : WidenBytes(rows[j + 1] + at + 16);
            s0 = _mm256_add_epi32(s0, _mm256_madd_epi16(_mm256_unpacklo_epi16(aLo, bLo), w));
            s1 = _mm256_add_epi32(s1, _mm256_madd_epi16(_mm256_unpackhi_epi16(aLo, bLo), w));
            s2 = _mm256_add_epi32(s2, _mm256_madd_epi16(_mm256_unpacklo_epi16(aHi, bHi), w));
            s3 = _mm256_add_epi32(s3, _mm256_madd_epi16(_mm256_unpackhi_epi16(aHi, bHi), w));
        }
        __m256i* out = reinterpret_cast<__m256i*>(acc + at);
        _mm256_storeu_si256(out, _mm256_permute2x128_si256(s0, s1, 0x20));
        _mm256_storeu_si256(out + 1, _mm256_permute2x128_si256(s0, s1, 0x31));
        _mm256_storeu_si256(out + 2, _mm256_permute2x128_si256(s2, s3, 0x20));
        _mm256_storeu_si256(out + 3, _mm256_permute2x128_si256(s2, s3, 0x31));
        if (at + 32 == span) break;
    }
}

}  // namespace
#endif

void SumDownWide(std::uint32_t* __restrict acc, const std::uint8_t* const* rows, const std::uint32_t* weights,
                 std::size_t count, std::size_t span) {
#if QV_HAVE_AVX2_KERNELS
    const bool narrow = std::all_of(weights, weights + count, [](std::uint32_t w) { return w < 32768; });
    if (narrow && span >= 32) return SumDownAvx2(acc, rows, weights, count, span);
#endif
    SumDown(acc, rows, weights, count, span);
}

}  // namespace vcl::area
