#pragma once
// The halftone copy's down pass: the source rows one destination row covers, summed with their
// weights.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "AreaVectors.h"

namespace vcl::area {

// The source rows one destination row covers, summed down with their weights over a run of
// span bytes: acc[k] = sum of weights[j] x rows[j][k]. 32-bit sums with every weight below 32768
// go through SSE2 sixteen bytes at a time, two rows a step (pmaddwd: w1 x a + w2 x b in one go,
// at most 2 x 32767 x 255, well inside a signed 32-bit lane), summed in registers and stored
// once; the rest of the run, and every other case, in the plain loop.
template <class Acc>
void SumDown(Acc* __restrict acc, const std::uint8_t* const* rows, const Acc* weights, std::size_t count, std::size_t span) {
    std::size_t k = 0;
#if defined(__SSE2__)
    if constexpr (sizeof(Acc) == 4) {
        bool narrow = true;
        for (std::size_t j = 0; j < count; ++j) narrow = narrow && weights[j] < 32768;
        if (narrow && span >= 16) {
            const __m128i zero = _mm_setzero_si128();
            const auto pairOf = [](Acc w1, Acc w2) { return _mm_set1_epi32(int(w1 | (w2 << 16))); };
            for (std::size_t at = 0;; at += 16) {
                // The last block ends at the run's end, storing the same sums again where it
                // overlaps the one before.
                at = std::min(at, span - 16);
                __m128i s0 = zero, s1 = zero, s2 = zero, s3 = zero;
                for (std::size_t j = 0; j < count; j += 2) {
                    const bool single = j + 1 == count;
                    const __m128i w = pairOf(weights[j], single ? 0 : weights[j + 1]);
                    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[j] + at));
                    const __m128i b = single ? zero : _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[j + 1] + at));
                    const __m128i aLo = _mm_unpacklo_epi8(a, zero), aHi = _mm_unpackhi_epi8(a, zero);
                    const __m128i bLo = _mm_unpacklo_epi8(b, zero), bHi = _mm_unpackhi_epi8(b, zero);
                    s0 = _mm_add_epi32(s0, _mm_madd_epi16(_mm_unpacklo_epi16(aLo, bLo), w));
                    s1 = _mm_add_epi32(s1, _mm_madd_epi16(_mm_unpackhi_epi16(aLo, bLo), w));
                    s2 = _mm_add_epi32(s2, _mm_madd_epi16(_mm_unpacklo_epi16(aHi, bHi), w));
                    s3 = _mm_add_epi32(s3, _mm_madd_epi16(_mm_unpackhi_epi16(aHi, bHi), w));
                }
                __m128i* out = reinterpret_cast<__m128i*>(acc + at);
                _mm_storeu_si128(out, s0);
                _mm_storeu_si128(out + 1, s1);
                _mm_storeu_si128(out + 2, s2);
                _mm_storeu_si128(out + 3, s3);
                if (at + 16 == span) break;
            }
            k = span;
        }
    }
#endif
    std::fill(acc + k, acc + span, Acc(0));
    for (std::size_t j = 0; j < count; ++j) {
        const Acc w = weights[j];
        const std::uint8_t* __restrict row = rows[j];
        for (std::size_t r = k; r < span; ++r) acc[r] += w * row[r];
    }
}

// SumDown for 32-bit sums, in 256-bit registers where the processor has them.
void SumDownWide(std::uint32_t* __restrict acc, const std::uint8_t* const* rows, const std::uint32_t* weights,
                 std::size_t count, std::size_t span);

}  // namespace vcl::area
