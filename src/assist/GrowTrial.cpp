#include "GrowTrial.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Flood.h"
#include "HeadShape.h"

namespace qv::assist {

namespace {

// Region Grow's labels.
constexpr std::uint8_t kBlack = 0, kRegion = 128, kWhite = 255;
constexpr int kRounds = 20;  // of erosion and dilation, as the grow does
constexpr int kReach = 2;    // 5 x 5

// A rectangle of cells, [x0, x1) x [y0, y1).
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    Box Grown(int by, int w, int h) const {
        return {std::max(0, x0 - by), std::max(0, y0 - by), std::min(w, x1 + by), std::min(h, y1 + by)};
    }
};

// Counts of cells with the given label in each 5 x 5 square, through a summed-area table over
// a box that holds every square asked about.
class SquareCounts {
public:
    SquareCounts(const std::vector<std::uint8_t>& labels, int w, const Box& box, std::uint8_t label)
        : box_(box), stride_(box.x1 - box.x0 + 1), sums_(std::size_t(stride_) * std::size_t(box.y1 - box.y0 + 1)) {
        for (int y = box.y0; y < box.y1; ++y) {
            int row = 0;
            const std::uint8_t* line = labels.data() + std::size_t(y) * w;
            for (int x = box.x0; x < box.x1; ++x) {
                row += line[x] == label;
                At(x + 1, y + 1) = At(x + 1, y) + row;
            }
        }
    }
    int Around(int x, int y) const {
        const int x0 = std::max(box_.x0, x - kReach), x1 = std::min(box_.x1, x + kReach + 1);
        const int y0 = std::max(box_.y0, y - kReach), y1 = std::min(box_.y1, y + kReach + 1);
        return Get(x1, y1) - Get(x0, y1) - Get(x1, y0) + Get(x0, y0);
    }

private:
    int& At(int x, int y) { return sums_[std::size_t(y - box_.y0) * stride_ + (x - box_.x0)]; }
    int Get(int x, int y) const { return sums_[std::size_t(y - box_.y0) * stride_ + (x - box_.x0)]; }
    Box box_;
    int stride_;
    std::vector<int> sums_;
};

// The smallest box holding every region cell of the given box.
Box RegionBox(const std::vector<std::uint8_t>& labels, int w, const Box& within) {
    Box b{within.x1, within.y1, within.x0, within.y0};
    for (int y = within.y0; y < within.y1; ++y)
        for (int x = within.x0; x < within.x1; ++x)
            if (labels[std::size_t(y) * w + x] == kRegion) {
                b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x + 1);
                b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y + 1);
            }
    return b;
}

// One pass: cells labelled from turn into to where a cell labelled by lies in their square.
// Only cells near the region can change (erosion takes region cells, dilation the white ones
// within reach of the region), so only the box round it is looked at: region is a box that
// holds every region cell.
void Pass(std::vector<std::uint8_t>& labels, int w, int h, std::uint8_t from, std::uint8_t by, const Box& region) {
    if (region.Empty()) return;
    const Box near = region.Grown(kReach, w, h);
    const SquareCounts counts(labels, w, region.Grown(2 * kReach, w, h), by);
    const Box inner{std::max(kReach, near.x0), std::max(kReach, near.y0), std::min(w - kReach, near.x1),
                    std::min(h - kReach, near.y1)};
    for (int y = inner.y0; y < inner.y1; ++y)
        for (int x = inner.x0; x < inner.x1; ++x) {
            std::uint8_t& cell = labels[std::size_t(y) * w + x];
            if (cell == from && counts.Around(x, y) > 0) cell = by;
        }
}

// The 4-connected black areas, numbered from 1 (0 for white).
std::vector<int> Areas(const TwoLevel& p, int& count) {
    std::vector<int> area(p.black.size(), 0);
    count = 0;
    for (std::size_t start = 0; start < p.black.size(); ++start) {
        if (!p.black[start] || area[start]) continue;
        area[start] = ++count;
        Flood(p.w, p.h, int(start), [&](std::size_t j) {
            if (!p.black[j] || area[j]) return false;
            area[j] = count;
            return true;
        });
    }
    return area;
}

struct Grown {
    std::vector<std::uint8_t> region;
    Box box;  // holds every cell of the region
};

Grown GrowBoxed(const TwoLevel& p, int seedX, int seedY) {
    std::vector<std::uint8_t> labels(p.black.size());
    for (std::size_t i = 0; i < labels.size(); ++i) labels[i] = p.black[i] ? kBlack : kWhite;
    labels[std::size_t(seedY) * p.w + seedX] = kRegion;
    Box box{seedX, seedY, seedX + 1, seedY + 1};
    Flood(p.w, p.h, seedY * p.w + seedX, [&](std::size_t j) {
        if (labels[j] != kBlack) return false;
        labels[j] = kRegion;
        const int x = int(j % std::size_t(p.w)), y = int(j / std::size_t(p.w));
        box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
        return true;
    });
    // A round is the same function of the labels each time: once one ends where it began
    // (most often the erosion takes what the dilation gives back), the later ones do too. A
    // round changes nothing beyond reach of the box it starts from: only that is compared.
    std::vector<std::uint8_t> before;
    for (int round = 0; round < kRounds; ++round) {
        const Box near = box.Grown(kReach, p.w, p.h);
        const int nw = near.x1 - near.x0;
        before.resize(std::size_t(nw) * std::size_t(near.y1 - near.y0));
        for (int y = near.y0; y < near.y1; ++y)
            std::copy_n(labels.begin() + std::ptrdiff_t(y) * p.w + near.x0, nw, before.begin() + std::ptrdiff_t(y - near.y0) * nw);
        Pass(labels, p.w, p.h, kRegion, kWhite, box);  // erosion
        Pass(labels, p.w, p.h, kWhite, kRegion, box);  // dilation
        bool same = true;
        for (int y = near.y0; y < near.y1 && same; ++y)
            same = std::equal(before.begin() + std::ptrdiff_t(y - near.y0) * nw, before.begin() + std::ptrdiff_t(y - near.y0 + 1) * nw,
                              labels.begin() + std::ptrdiff_t(y) * p.w + near.x0);
        if (same) break;
        // The dilation reaches at most this far beyond the box the round started from.
        box = RegionBox(labels, p.w, box.Grown(kReach, p.w, p.h));
    }
    // No region cell lies outside the box.
    Grown out{std::vector<std::uint8_t>(labels.size()), box};
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const std::size_t i = std::size_t(y) * p.w + x;
            out.region[i] = labels[i] == kRegion;
        }
    return out;
}

}  // namespace

std::vector<std::uint8_t> SimulateGrow(const TwoLevel& p, int seedX, int seedY) {
    return GrowBoxed(p, seedX, seedY).region;
}

HairSeedSearch::HairSeedSearch(const FaceGeometry& face, int w, int h)
    : face_(face), w_(w), h_(h), zone_(std::size_t(std::max(0, w)) * std::size_t(std::max(0, h))), core_(zone_.size()),
      inHead_(zone_.size()) {
    const HeadShape head(face);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            zone_[i] = head.InHairZone(x, y);
            inHead_[i] = head.InHead(x, y);
            coreSize_ += core_[i] = head.InFaceCore(x, y);
            zoneSize_ += zone_[i];
        }
}

std::optional<HairTrial> BestHairSeed(const TwoLevel& p, const FaceGeometry& face) {
    return HairSeedSearch(face, p.w, p.h).Best(p);
}

std::optional<HairTrial> HairSeedSearch::Best(const TwoLevel& p) const {
    if (p.w <= 0 || p.h <= 0 || p.w != w_ || p.h != h_) return std::nullopt;
    int count = 0;
    const std::vector<int> area = Areas(p, count);
    // Each area's seed: its pixel nearest the middle of the hair above the forehead.
    const double aimX = face_.centre.x, aimY = face_.Top() - 0.1 * face_.ry;
    std::vector<int> inZone(std::size_t(count) + 1, 0), seed(std::size_t(count) + 1, -1);
    std::vector<double> distance(std::size_t(count) + 1, std::numeric_limits<double>::max());
    // Squared: the same order, without a square root for each pixel; each axis's part once.
    std::vector<double> acrossSquared(std::size_t(p.w));
    for (int x = 0; x < p.w; ++x) acrossSquared[std::size_t(x)] = (x - aimX) * (x - aimX);
    for (int y = 0; y < p.h; ++y) {
        const double downSquared = (y - aimY) * (y - aimY);
        for (int x = 0; x < p.w; ++x) {
            const std::size_t i = std::size_t(y) * p.w + x;
            const int a = area[i];
            if (!a) continue;
            inZone[a] += zone_[i];
            const double d = acrossSquared[std::size_t(x)] + downSquared;
            if (d < distance[a]) distance[a] = d, seed[a] = int(i);
        }
    }
    std::optional<HairTrial> best;
    const std::size_t bottomLeft = std::size_t(p.h - 1) * p.w;
    for (int a = 1; a <= count; ++a) {
        // Too small to outlive the smoothing.
        if (inZone[a] < 12) continue;
        const int sx = seed[a] % p.w, sy = seed[a] / p.w;
        const Grown grown = GrowBoxed(p, sx, sy);
        if (grown.region[bottomLeft]) continue;
        // The region's overlaps with the head's zones, counted inside its box.
        int size = 0, onZone = 0, onCore = 0, onHead = 0;
        for (int y = grown.box.y0; y < grown.box.y1; ++y)
            for (int x = grown.box.x0; x < grown.box.x1; ++x) {
                const std::size_t i = std::size_t(y) * p.w + x;
                if (!grown.region[i]) continue;
                ++size, onZone += zone_[i], onCore += core_[i], onHead += inHead_[i];
            }
        if (onCore * 4 > coreSize_) continue;
        const int either = size + zoneSize_ - onZone;
        const double fit = either ? double(onZone) / either : 0;
        const HairTrial trial{sx, sy, fit, size ? double(onHead) / size : 0};
        // Hair first, then the better fit.
        if (!best || (LooksLikeHair(trial) && !LooksLikeHair(*best)) ||
            (LooksLikeHair(trial) == LooksLikeHair(*best) && fit > best->fit))
            best = trial;
    }
    return best;
}

}  // namespace qv::assist
