#include "GrowTrial.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "HeadShape.h"

namespace qv::assist {

namespace {

// Region Grow's labels.
constexpr std::uint8_t kBlack = 0, kRegion = 128, kWhite = 255;
constexpr int kRounds = 20;  // of erosion and dilation, as the grow does
constexpr int kReach = 2;    // 5 x 5

// Counts of cells with the given label in each 5 x 5 square, through a summed-area table.
class SquareCounts {
public:
    SquareCounts(const std::vector<std::uint8_t>& labels, int w, int h, std::uint8_t label)
        : w_(w), h_(h), sums_(std::size_t(w + 1) * std::size_t(h + 1)) {
        for (int y = 0; y < h; ++y) {
            int row = 0;
            for (int x = 0; x < w; ++x) {
                row += labels[std::size_t(y) * w + x] == label;
                At(x + 1, y + 1) = At(x + 1, y) + row;
            }
        }
    }
    int Around(int x, int y) const {
        const int x0 = std::max(0, x - kReach), x1 = std::min(w_, x + kReach + 1);
        const int y0 = std::max(0, y - kReach), y1 = std::min(h_, y + kReach + 1);
        return Get(x1, y1) - Get(x0, y1) - Get(x1, y0) + Get(x0, y0);
    }

private:
    int& At(int x, int y) { return sums_[std::size_t(y) * (w_ + 1) + x]; }
    int Get(int x, int y) const { return sums_[std::size_t(y) * (w_ + 1) + x]; }
    int w_, h_;
    std::vector<int> sums_;
};

// One pass: cells labelled from turn into to where a cell labelled by lies in their square.
bool Pass(std::vector<std::uint8_t>& labels, int w, int h, std::uint8_t from, std::uint8_t by) {
    const SquareCounts counts(labels, w, h, by);
    bool changed = false;
    for (int y = kReach; y < h - kReach; ++y)
        for (int x = kReach; x < w - kReach; ++x) {
            std::uint8_t& cell = labels[std::size_t(y) * w + x];
            if (cell == from && counts.Around(x, y) > 0) {
                cell = by;
                changed = true;
            }
        }
    return changed;
}

// Visits the 4-connected neighbours outward from start; take(j) marks cell j and says whether
// the flood goes on through it.
template <typename Take>
void Flood(const TwoLevel& p, int start, Take take) {
    std::vector<int> stack{start};
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        const int x = i % p.w, y = i / p.w;
        const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= p.w || n[1] >= p.h) continue;
            const std::size_t j = std::size_t(n[1]) * p.w + n[0];
            if (take(j)) stack.push_back(int(j));
        }
    }
}

// The 4-connected black areas, numbered from 1 (0 for white).
std::vector<int> Areas(const TwoLevel& p, int& count) {
    std::vector<int> area(p.black.size(), 0);
    count = 0;
    for (std::size_t start = 0; start < p.black.size(); ++start) {
        if (!p.black[start] || area[start]) continue;
        area[start] = ++count;
        Flood(p, int(start), [&](std::size_t j) {
            if (!p.black[j] || area[j]) return false;
            area[j] = count;
            return true;
        });
    }
    return area;
}

double Fit(const std::vector<std::uint8_t>& region, const std::vector<std::uint8_t>& zone) {
    int both = 0, either = 0;
    for (std::size_t i = 0; i < region.size(); ++i) {
        both += region[i] && zone[i];
        either += region[i] || zone[i];
    }
    return either ? double(both) / either : 0;
}

int Covered(const std::vector<std::uint8_t>& region, const std::vector<std::uint8_t>& part) {
    int n = 0;
    for (std::size_t i = 0; i < region.size(); ++i) n += region[i] && part[i];
    return n;
}

}  // namespace

std::vector<std::uint8_t> SimulateGrow(const TwoLevel& p, int seedX, int seedY) {
    std::vector<std::uint8_t> labels(p.black.size());
    for (std::size_t i = 0; i < labels.size(); ++i) labels[i] = p.black[i] ? kBlack : kWhite;
    labels[std::size_t(seedY) * p.w + seedX] = kRegion;
    Flood(p, seedY * p.w + seedX, [&](std::size_t j) {
        if (labels[j] != kBlack) return false;
        labels[j] = kRegion;
        return true;
    });
    // Once a round changes nothing, the later rounds change nothing either.
    for (int round = 0; round < kRounds; ++round) {
        const bool eroded = Pass(labels, p.w, p.h, kRegion, kWhite);
        const bool dilated = Pass(labels, p.w, p.h, kWhite, kRegion);
        if (!eroded && !dilated) break;
    }
    std::vector<std::uint8_t> region(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) region[i] = labels[i] == kRegion;
    return region;
}

std::optional<HairTrial> BestHairSeed(const TwoLevel& p, const FaceGeometry& face) {
    if (p.w <= 0 || p.h <= 0) return std::nullopt;
    const HeadShape head(face);
    std::vector<std::uint8_t> zone(p.black.size()), core(p.black.size()), inHead(p.black.size());
    int coreSize = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            zone[std::size_t(y) * p.w + x] = head.InHairZone(x, y);
            inHead[std::size_t(y) * p.w + x] = head.InHead(x, y);
            coreSize += core[std::size_t(y) * p.w + x] = head.InFaceCore(x, y);
        }
    int count = 0;
    const std::vector<int> area = Areas(p, count);
    // Each area's seed: its pixel nearest the middle of the hair above the forehead.
    const double aimX = face.centre.x, aimY = face.Top() - 0.1 * face.ry;
    std::vector<int> inZone(std::size_t(count) + 1, 0), seed(std::size_t(count) + 1, -1);
    std::vector<double> distance(std::size_t(count) + 1, std::numeric_limits<double>::max());
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const std::size_t i = std::size_t(y) * p.w + x;
            const int a = area[i];
            if (!a) continue;
            inZone[a] += zone[i];
            const double d = std::hypot(x - aimX, y - aimY);
            if (d < distance[a]) distance[a] = d, seed[a] = int(i);
        }
    std::optional<HairTrial> best;
    const std::size_t bottomLeft = std::size_t(p.h - 1) * p.w;
    for (int a = 1; a <= count; ++a) {
        // Too small to outlive the smoothing.
        if (inZone[a] < 12) continue;
        const int sx = seed[a] % p.w, sy = seed[a] / p.w;
        const std::vector<std::uint8_t> region = SimulateGrow(p, sx, sy);
        if (region[bottomLeft] || Covered(region, core) * 4 > coreSize) continue;
        const double fit = Fit(region, zone);
        const int size = Covered(region, region);
        const HairTrial trial{sx, sy, fit, size ? double(Covered(region, inHead)) / size : 0};
        // Hair first, then the better fit.
        if (!best || (LooksLikeHair(trial) && !LooksLikeHair(*best)) ||
            (LooksLikeHair(trial) == LooksLikeHair(*best) && fit > best->fit))
            best = trial;
    }
    return best;
}

}  // namespace qv::assist
