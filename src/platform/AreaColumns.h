#pragma once
// The halftone copy's column taps as its across pass reads them.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "AreaTaps.h"

namespace vcl::area {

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

}  // namespace vcl::area
