#pragma once
// The halftone copy's across pass: one destination row from its summed-down run.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "AreaColumns.h"
#include "AreaQuotient.h"
#include "AreaVectors.h"

namespace vcl::area {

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
// The across pass in 256-bit registers for 32-bit sums, K taps a column as PlainAcross chooses.
AcrossPass<std::uint32_t> WideAcross(std::size_t perColumn);
#endif

}  // namespace vcl::area
