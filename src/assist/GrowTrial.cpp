#include "GrowTrial.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "Flood.h"
#include "HeadShape.h"
#include "image/WorkFiles.h"
#include "region/Grow.h"

namespace qv::assist {

namespace {

constexpr std::int32_t kBlack = 0, kRegion = 128, kWhite = 255;  // Region Grow's labels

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

bool WorkSized(const TwoLevel& p) { return p.w == kWorkWidth && p.h == kWorkHeight; }

// The picture on the grids Region Grow itself works on, as it reads the binarisation file back
// (picture row y in grid row kWorkHeight - 1 - y), kept for each thread from one picture to the
// next (the two grids are over a megabyte each, and only their work window is ever read): each
// grow puts back the columns it wrote.
class TrialGrids {
public:
    // A picture of the working size.
    void Load(const TwoLevel& p) {
        picture_ = &p;
        PutBack({0, kWorkWidth});
    }
    // Region Grow from the seed (x, y from the top row); the region's cells all lie in the
    // columns returned.
    ColumnSpan Grow(int seedX, int seedY) {
        grown_ = GrowRegion(Seed{seedX, seedY}, kWorkWidth, kWorkHeight, *region_, *scratch_);
        return grown_;
    }
    bool InRegion(int x, int y) const { return (*region_)[std::size_t(x)][std::size_t(kWorkHeight - 1 - y)] == kRegion; }
    // Back to the picture as loaded.
    void PutBack() { PutBack(grown_); }

private:
    void PutBack(ColumnSpan columns) {
        for (int x = columns.first; x < columns.last; ++x)
            for (int y = 0; y < kWorkHeight; ++y)
                (*region_)[std::size_t(x)][std::size_t(kWorkHeight - 1 - y)] = picture_->Black(x, y) ? kBlack : kWhite;
        grown_ = {};
    }
    std::unique_ptr<Grid> region_{new Grid}, scratch_{new Grid};
    const TwoLevel* picture_ = nullptr;
    ColumnSpan grown_;
};

TrialGrids& ThisThreadsGrids() {
    static thread_local TrialGrids grids;
    return grids;
}

}  // namespace

std::vector<std::uint8_t> SimulateGrow(const TwoLevel& p, int seedX, int seedY) {
    std::vector<std::uint8_t> region(p.black.size());
    if (!WorkSized(p)) return region;
    TrialGrids& grids = ThisThreadsGrids();
    grids.Load(p);
    const ColumnSpan columns = grids.Grow(seedX, seedY);
    for (int y = 0; y < p.h; ++y)
        for (int x = columns.first; x < columns.last; ++x) region[std::size_t(y) * p.w + x] = grids.InRegion(x, y);
    grids.PutBack();
    return region;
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
    if (!WorkSized(p) || p.w != w_ || p.h != h_) return std::nullopt;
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
    TrialGrids& grids = ThisThreadsGrids();
    grids.Load(p);
    for (int a = 1; a <= count; ++a) {
        // Too small to outlive the smoothing.
        if (inZone[a] < 12) continue;
        const int sx = seed[a] % p.w, sy = seed[a] / p.w;
        const ColumnSpan columns = grids.Grow(sx, sy);
        if (grids.InRegion(0, p.h - 1)) {
            grids.PutBack();
            continue;
        }
        // The region's overlaps with the head's zones, counted in its columns.
        int size = 0, onZone = 0, onCore = 0, onHead = 0;
        for (int y = 0; y < p.h; ++y)
            for (int x = columns.first; x < columns.last; ++x) {
                if (!grids.InRegion(x, y)) continue;
                const std::size_t i = std::size_t(y) * p.w + x;
                ++size, onZone += zone_[i], onCore += core_[i], onHead += inHead_[i];
            }
        grids.PutBack();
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
