#pragma once
// The 4-connected flood the assistant's masks share.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace qv::assist {

// Visits the 4-connected neighbours of a w x h grid outward from cell start (row after row);
// take(j) marks cell j and says whether the flood goes on through it. The start itself is the
// caller's to mark.
template <typename Take>
void Flood(int w, int h, int start, Take take) {
    std::vector<int> stack{start};
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        const int x = i % w, y = i / w;
        const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
            const std::size_t j = std::size_t(n[1]) * std::size_t(w) + std::size_t(n[0]);
            if (take(j)) stack.push_back(int(j));
        }
    }
}

// Keeps, of a w x h mask (1 in), only its 4-connected pieces that hold a cell where
// startsHere(i) holds; the rest becomes 0.
template <typename StartsHere>
void KeepPieces(std::vector<std::uint8_t>& mask, int w, int h, StartsHere startsHere) {
    std::vector<std::uint8_t> keep(mask.size(), 0);
    for (int start = 0; start < w * h; ++start) {
        const std::size_t s = std::size_t(start);
        if (!mask[s] || keep[s] || !startsHere(s)) continue;
        keep[s] = 1;
        Flood(w, h, start, [&](std::size_t j) {
            if (!mask[j] || keep[j]) return false;
            keep[j] = 1;
            return true;
        });
    }
    mask = std::move(keep);
}

}  // namespace qv::assist
