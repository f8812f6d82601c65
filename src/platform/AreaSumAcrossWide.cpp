#include "AreaSumAcross.h"

#if QV_HAVE_AVX2_KERNELS

namespace vcl::area {

namespace {

// The sums of two columns, a and b, each in one half of a 256-bit register: blue, green, red
// and a fourth lane read past them that nothing uses; half added to each as the rounding.
template <std::size_t K>
__attribute__((target("avx2"))) inline __m256i PairSums(const std::uint32_t* a, const std::uint32_t* b,
                                                        const std::uint32_t* pairWeight, std::size_t perColumn,
                                                        __m256i half) {
    const std::size_t taps = K ? K : perColumn;
    __m256i sum = half;
    for (std::size_t i = 0; i < taps; ++i) {
        const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 3 * i));
        const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 3 * i));
        const __m256i v = _mm256_inserti128_si256(_mm256_castsi128_si256(pa), pb, 1);
        const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pairWeight + 8 * i));
        sum = _mm256_add_epi32(sum, _mm256_mullo_epi32(v, w));
    }
    return sum;
}

// The quotients of PairSums, in 64-bit lanes as every quotient is below 256: blue in byte 0 of
// each half, green in byte 1, red in byte 8.
__attribute__((target("avx2"))) inline __m256i PairQuotients(__m256i sum, __m256i m, __m128i shift) {
    const __m256i even = _mm256_srl_epi64(_mm256_mul_epu32(sum, m), shift);
    const __m256i odd = _mm256_srl_epi64(_mm256_mul_epu32(_mm256_srli_epi64(sum, 32), m), shift);
    return _mm256_or_si256(even, _mm256_slli_epi64(odd, 8));
}

// SumAcross for 32-bit sums, two columns at once in one 256-bit register and four a step. The
// quotient, the same for every column not clipped, multiplies in 64-bit lanes, so it needs a
// multiplier below 2^32; clipped columns, and rows whose quotient has not, go one by one.
template <std::size_t K>
__attribute__((target("avx2"))) void SumAcrossAvx2(const std::uint32_t* __restrict acc,
                                                   const ColumnTaps<std::uint32_t>& columns, std::uint32_t weightY,
                                                   QuotientFor& quotientFor, std::uint8_t* __restrict out) {
    const std::size_t perColumn = K ? K : columns.perColumn;
    const std::size_t outW = columns.weightX.size();
    const std::uint32_t full = columns.fullWeightX;
    const std::uint32_t total = full * weightY;
    if (total == 0 || total >= ByteQuotient::kLimit) return SumAcross<std::uint32_t, K>(acc, columns, weightY, quotientFor, out);
    const ByteQuotient quotient = quotientFor(total);
    if (quotient.Multiplier() >= (std::uint64_t(1) << 32)) return SumAcross<std::uint32_t, K>(acc, columns, weightY, quotientFor, out);
    const __m256i half = _mm256_set1_epi32(int(total / 2));
    const __m256i m = _mm256_set1_epi64x(std::int64_t(quotient.Multiplier()));
    const __m128i shift = _mm_cvtsi32_si128(quotient.Shift());
    // Bytes 0, 1 and 8 of each half to the places of four columns' twelve bytes: the first pair's
    // columns to bytes 0-2 and 3-5, the second pair's to 6-8 and 9-11, the halves then or-ed.
    const __m256i toFirst = _mm256_setr_epi8(0, 1, 8, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  //
                                             -1, -1, -1, 0, 1, 8, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m256i toSecond = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, 0, 1, 8, -1, -1, -1, -1, -1, -1, -1,  //
                                              -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 8, -1, -1, -1, -1);
    const std::uint32_t* weightX = columns.weightX.data();
    const std::size_t* first = columns.first.data();
    const std::uint32_t* pairWeight = columns.pairWeight.data();
    const std::size_t pairStep = 8 * perColumn;
    const auto isFull = [&](std::size_t from, std::size_t count) {
        for (std::size_t i = from; i < from + count; ++i)
            if (weightX[i] != full) return false;
        return true;
    };
    std::size_t rx = 0;
    for (; rx + 3 < outW && isFull(rx, 4); rx += 4, pairWeight += 2 * pairStep) {
        const __m256i p = PairSums<K>(acc + first[rx], acc + first[rx + 1], pairWeight, perColumn, half);
        const __m256i q = PairSums<K>(acc + first[rx + 2], acc + first[rx + 3], pairWeight + pairStep, perColumn, half);
        const __m256i placed = _mm256_or_si256(_mm256_shuffle_epi8(PairQuotients(p, m, shift), toFirst),
                                               _mm256_shuffle_epi8(PairQuotients(q, m, shift), toSecond));
        const __m128i twelve = _mm_or_si128(_mm256_castsi256_si128(placed), _mm256_extracti128_si256(placed, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + rx * 3), twelve);
        const std::uint32_t last = std::uint32_t(_mm_extract_epi32(twelve, 2));
        std::memcpy(out + rx * 3 + 8, &last, 4);
    }
    // The columns left, and those of a clipped edge: a pair at a time where both are whole.
    for (; rx + 1 < outW; rx += 2, pairWeight += pairStep) {
        if (!isFull(rx, 2)) {
            OneColumn<std::uint32_t, K>(acc, columns, rx, weightY, quotientFor, out + rx * 3);
            OneColumn<std::uint32_t, K>(acc, columns, rx + 1, weightY, quotientFor, out + rx * 3 + 3);
            continue;
        }
        const __m256i p = PairSums<K>(acc + first[rx], acc + first[rx + 1], pairWeight, perColumn, half);
        const __m256i placed = _mm256_shuffle_epi8(PairQuotients(p, m, shift), toFirst);
        const __m128i six = _mm_or_si128(_mm256_castsi256_si128(placed), _mm256_extracti128_si256(placed, 1));
        const std::uint32_t head = std::uint32_t(_mm_cvtsi128_si32(six));
        const std::uint16_t tail = std::uint16_t(_mm_extract_epi16(six, 2));
        std::memcpy(out + rx * 3, &head, 4);
        std::memcpy(out + rx * 3 + 4, &tail, 2);
    }
    if (rx < outW) OneColumn<std::uint32_t, K>(acc, columns, rx, weightY, quotientFor, out + rx * 3);
}

}  // namespace

AcrossPass<std::uint32_t> WideAcross(std::size_t perColumn) {
    switch (perColumn) {
        case 1: return &SumAcrossAvx2<1>;
        case 2: return &SumAcrossAvx2<2>;
        case 3: return &SumAcrossAvx2<3>;
        case 4: return &SumAcrossAvx2<4>;
        case 5: return &SumAcrossAvx2<5>;
        default: return &SumAcrossAvx2<0>;
    }
}

}  // namespace vcl::area

#endif
