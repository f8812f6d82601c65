#include "AreaAverage.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QV_HAVE_AVX2_KERNELS 1
#endif

namespace vcl {

namespace {

using Wide = __int128;
using Axis = CopyAxis;

// The area-average taps of one axis for destination coordinates first..last-1: for each,
// the source pixels it covers (inside 0..srcLimit-1) and their weights in units of
// 1/destCount, so every sum stays an exact integer.
struct AreaTaps {
    std::vector<int> start;  // taps of destination i: [start[i], start[i + 1])
    std::vector<int> pixel;
    std::vector<std::int64_t> weight;

    AreaTaps(const Axis& a, int first, int last, int srcLimit) {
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
};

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

#if QV_HAVE_AVX2_KERNELS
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
#endif

void SumDownWide(std::uint32_t* __restrict acc, const std::uint8_t* const* rows, const std::uint32_t* weights,
                 std::size_t count, std::size_t span) {
#if QV_HAVE_AVX2_KERNELS
    const bool narrow = std::all_of(weights, weights + count, [](std::uint32_t w) { return w < 32768; });
    if (narrow && span >= 32) return SumDownAvx2(acc, rows, weights, count, span);
#endif
    SumDown(acc, rows, weights, count, span);
}

// The across pass's view of the column taps. A column's taps are neighbouring source pixels;
// each column gets the same number of them (the most any has), from its leftmost one, those
// past its own taps weighing 0, so the inner loop runs a fixed count over one stretch of the
// run. The run needs Slack() zero elements past its end for the padding to read.
template <class Acc>
struct ColumnTaps {
    int colLo = 0;          // the leftmost source pixel any column takes
    std::size_t span = 0;   // the run's length in elements: the pixels any column takes, x 3
    std::size_t perColumn = 0;
    std::vector<std::size_t> first;  // element offset of the leftmost tap in the run
    std::vector<Acc> weight;         // perColumn a column, leftmost first
    std::vector<Acc> weightX;        // each column's weights added up
    // For 32-bit sums, the wide across pass's weights: columns in pairs, each tap of a pair as
    // eight lanes, the first column's weight four times, then the second's.
    std::vector<Acc> pairWeight;
    Acc fullWeightX = 0;  // the weight of a column not clipped: the most any column has

    ColumnTaps(const AreaTaps& tx, int outW) : first(std::size_t(outW), 0), weightX(std::size_t(outW), 0) {
        if (tx.pixel.empty()) return;
        const auto [lo, hi] = std::minmax_element(tx.pixel.begin(), tx.pixel.end());
        colLo = *lo;
        span = std::size_t(*hi - colLo + 1) * 3;
        for (int rx = 0; rx < outW; ++rx)
            perColumn = std::max(perColumn, std::size_t(tx.start[rx + 1] - tx.start[rx]));
        weight.assign(std::size_t(outW) * perColumn, Acc(0));
        for (int rx = 0; rx < outW; ++rx) {
            const int b = tx.start[rx], e = tx.start[rx + 1];
            if (b == e) continue;
            const int left = *std::min_element(tx.pixel.begin() + b, tx.pixel.begin() + e);
            first[std::size_t(rx)] = std::size_t(left - colLo) * 3;
            for (int i = b; i < e; ++i) {
                const Acc w = Acc(tx.weight[std::size_t(i)]);
                weight[std::size_t(rx) * perColumn + std::size_t(tx.pixel[std::size_t(i)] - left)] = w;
                weightX[std::size_t(rx)] += w;
            }
        }
        fullWeightX = *std::max_element(weightX.begin(), weightX.end());
        if constexpr (sizeof(Acc) == 4) {
            pairWeight.assign(std::size_t(outW) / 2 * perColumn * 8, Acc(0));
            for (std::size_t rx = 0; rx + 1 < std::size_t(outW); rx += 2)
                for (std::size_t i = 0; i < perColumn; ++i)
                    for (std::size_t lane = 0; lane < 8; ++lane)
                        pairWeight[(rx / 2 * perColumn + i) * 8 + lane] = weight[(rx + lane / 4) * perColumn + i];
        }
    }
    std::size_t Slack() const { return perColumn * 3; }
};

// The taps of the last halftone copy, one axis: the gallery fits hundreds of parts of one size
// into tiles of one size, and the taps are the same for every one of them.
class RecentTaps {
public:
    const AreaTaps& Get(const Axis& a, int first, int last, int srcLimit) {
        const Key key{a.destStart, a.destCount, a.srcStart, a.srcCount, a.mirrored, first, last, srcLimit};
        if (!taps_ || !(key == key_)) {
            taps_.reset();  // a throwing constructor leaves nothing stale behind
            columns_.reset();
            taps_ = std::make_unique<AreaTaps>(a, first, last, srcLimit);
            key_ = key;
        }
        return *taps_;
    }
    // The across pass's view of the taps last given, for 32-bit sums; outW as given then.
    const ColumnTaps<std::uint32_t>& Columns32(int outW) {
        if (!columns_) columns_ = std::make_unique<ColumnTaps<std::uint32_t>>(*taps_, outW);
        return *columns_;
    }

private:
    struct Key {
        std::int64_t destStart, destCount, srcStart, srcCount;
        bool mirrored;
        int first, last, srcLimit;
        bool operator==(const Key&) const = default;
    };
    Key key_{};
    std::unique_ptr<AreaTaps> taps_;
    std::unique_ptr<ColumnTaps<std::uint32_t>> columns_;
};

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

// One destination pixel summed across from the summed-down run, K taps a column (0: as many
// as the taps say).
template <class Acc, std::size_t K>
inline void OneColumn(const Acc* __restrict acc, const ColumnTaps<Acc>& columns, std::size_t rx, Acc weightY,
                      QuotientFor& quotientFor, std::uint8_t* __restrict out) {
    const std::size_t perColumn = K ? K : columns.perColumn;
    const Acc total = columns.weightX[rx] * weightY;
    if (total == 0) return;
    const Acc* __restrict weight = columns.weight.data() + rx * perColumn;
    const Acc* c = acc + columns.first[rx];
    Acc blue = 0, green = 0, red = 0;
    if constexpr (sizeof(Acc) == 4) {
        // Blue and green at once in one 64-bit sum: every sum of a column stays below 2^32
        // (Acc's bound), so the low half never carries into the high one.
        std::uint64_t pair = 0;
#pragma GCC unroll 8
        for (std::size_t i = 0; i < perColumn; ++i, c += 3) {
            std::uint64_t bg;
            std::memcpy(&bg, c, sizeof bg);
            pair += std::uint64_t(weight[i]) * bg;
            red += weight[i] * c[2];
        }
        blue = Acc(pair);
        green = Acc(pair >> 32);
    } else {
        for (std::size_t i = 0; i < perColumn; ++i, c += 3) {
            blue += weight[i] * c[0];
            green += weight[i] * c[1];
            red += weight[i] * c[2];
        }
    }
    if (sizeof(Acc) <= 8 && total < ByteQuotient::kLimit) {
        const ByteQuotient& quotient = quotientFor(std::uint64_t(total));
        const std::uint64_t half = std::uint64_t(total / 2);
        out[0] = quotient(std::uint64_t(blue) + half);
        out[1] = quotient(std::uint64_t(green) + half);
        out[2] = quotient(std::uint64_t(red) + half);
    } else {
        out[0] = std::uint8_t((blue + total / 2) / total);
        out[1] = std::uint8_t((green + total / 2) / total);
        out[2] = std::uint8_t((red + total / 2) / total);
    }
}

// One destination row summed across, column by column.
template <class Acc, std::size_t K>
void SumAcross(const Acc* __restrict acc, const ColumnTaps<Acc>& columns, Acc weightY, QuotientFor& quotientFor,
               std::uint8_t* __restrict out) {
    const std::size_t outW = columns.weightX.size();
    for (std::size_t rx = 0; rx < outW; ++rx) OneColumn<Acc, K>(acc, columns, rx, weightY, quotientFor, out + rx * 3);
}

template <class Acc>
using AcrossPass = void (*)(const Acc*, const ColumnTaps<Acc>&, Acc, QuotientFor&, std::uint8_t*);

template <class Acc>
AcrossPass<Acc> PlainAcross(std::size_t perColumn) {
    switch (perColumn) {
        case 1: return &SumAcross<Acc, 1>;
        case 2: return &SumAcross<Acc, 2>;
        case 3: return &SumAcross<Acc, 3>;
        case 4: return &SumAcross<Acc, 4>;
        case 5: return &SumAcross<Acc, 5>;
        default: return &SumAcross<Acc, 0>;
    }
}

#if QV_HAVE_AVX2_KERNELS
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
#endif

std::atomic<bool> g_wideAllowed{true};

bool ProcessorHasAvx2() {
#if QV_HAVE_AVX2_KERNELS
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

// Area average over the taps, separably: for each destination row the source rows it covers
// are summed down (whole runs of bytes at once), then the columns are summed across. Acc must
// hold 255 x srcCountX x srcCountY.
template <class Acc>
void AreaAverage(TBitmap& dst, const TBitmap& src, const AreaTaps& ty, const ColumnTaps<Acc>& columns, int x0, int y0, int y1) {
    if (ty.pixel.empty() || columns.span == 0) return;
    AcrossPass<Acc> across = PlainAcross<Acc>(columns.perColumn);
    void (*down)(Acc*, const std::uint8_t* const*, const Acc*, std::size_t, std::size_t) = &SumDown<Acc>;
#if QV_HAVE_AVX2_KERNELS
    if constexpr (sizeof(Acc) == 4) {
        if (WideVectorsInUse()) {
            across = WideAcross(columns.perColumn);
            down = &SumDownWide;
        }
    }
#endif
    const std::size_t span = columns.span;
    std::vector<Acc> sums(span + columns.Slack(), Acc(0));
    const std::vector<Acc> weightsY(ty.weight.begin(), ty.weight.end());
    std::vector<const std::uint8_t*> rows;
    QuotientFor quotientFor;
    // Taken on the first row written, so a copy that writes nothing detaches nothing.
    std::uint8_t* bits = nullptr;
    for (int y = y0; y < y1; ++y) {
        const int ry = y - y0;
        const int b = ty.start[ry], e = ty.start[ry + 1];
        if (b == e) continue;
        rows.clear();
        Acc weightY = 0;
        for (int j = b; j < e; ++j) {
            rows.push_back(src.ScanLine(ty.pixel[std::size_t(j)]) + std::size_t(columns.colLo) * 3);
            weightY += weightsY[std::size_t(j)];
        }
        down(sums.data(), rows.data(), weightsY.data() + b, rows.size(), span);
        if (!bits) bits = dst.Bits();
        across(sums.data(), columns, weightY, quotientFor, bits + std::size_t(y) * dst.RowBytes() + std::size_t(x0) * 3);
    }
}

}  // namespace

void AllowWideVectors(bool allowed) { g_wideAllowed = allowed; }

bool WideVectorsInUse() { return g_wideAllowed && ProcessorHasAvx2(); }

void AreaAverageCopy(TBitmap& dst, const TBitmap& src, const CopyAxis& ax, const CopyAxis& ay, int x0, int x1, int y0,
                     int y1) {
    thread_local RecentTaps recentX, recentY;
    const AreaTaps& tx = recentX.Get(ax, x0, x1, src.Width());
    const AreaTaps& ty = recentY.Get(ay, y0, y1, src.Height());
    // Sums reach 255 x srcCountX x srcCountY: 32 bits hold them for all but huge sources,
    // 64 bits for all but extents near the 32-bit coordinate range.
    const Wide area = Wide(ax.srcCount) * ay.srcCount;
    if (area < (Wide(1) << 24))
        AreaAverage<std::uint32_t>(dst, src, ty, recentX.Columns32(x1 - x0), x0, y0, y1);
    else if (area < (Wide(1) << 56))
        AreaAverage<std::uint64_t>(dst, src, ty, ColumnTaps<std::uint64_t>(tx, x1 - x0), x0, y0, y1);
    else
        AreaAverage<unsigned __int128>(dst, src, ty, ColumnTaps<unsigned __int128>(tx, x1 - x0), x0, y0, y1);
}

}  // namespace vcl
