#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "Tuning.h"
#include "FaceGeometry.h"

namespace qv::assist {

// A two-level picture as the assistant reasons about it: one byte a pixel, row after row, 1
// where the binarisation is black.
struct TwoLevel {
    int w = 0, h = 0;
    std::vector<std::uint8_t> black;
    bool Black(int x, int y) const { return black[std::size_t(y) * std::size_t(w) + std::size_t(x)] != 0; }
};

// What Region Grow makes of a seed, grown by its own core (GrowRegion) on the picture as the
// binarisation file gives it back: the seed and the 4-connected black area it starts, smoothed
// (5 x 5 erosion and dilation against the white, the two outer rows and columns left alone).
// One byte a pixel, 1 in the region. Region Grow reads only a picture of the working size
// (kWorkWidth x kWorkHeight): for another size, no region.
std::vector<std::uint8_t> SimulateGrow(const TwoLevel& picture, int seedX, int seedY);

// The seed whose grown region best fits the head's hair zone (intersection over union, the
// fit), tried on each black area that reaches into the zone. A region that takes in the
// bottom-left pixel is never chosen (the face-with-hair step takes that pixel's colour as
// transparent and would cover the face in white), nor one that takes in a quarter of the
// middle of the face (the face, not its hair). Nothing when no area reaches the zone, and for a
// picture not of the working size, which Region Grow cannot read.
struct HairTrial {
    int x = 0, y = 0;
    double fit = 0;
    double inHead = 0;  // share of the region inside the head
};
std::optional<HairTrial> BestHairSeed(const TwoLevel& picture, const FaceGeometry& face);

// The same search for many pictures of one size and face (thresholds tried in turn): the
// head's zones are worked out once.
class HairSeedSearch {
public:
    HairSeedSearch(const FaceGeometry& face, int width, int height);
    // Nothing also for a picture of another size.
    std::optional<HairTrial> Best(const TwoLevel& picture) const;

private:
    FaceGeometry face_;
    int w_, h_;
    std::vector<std::uint8_t> zone_, core_, inHead_;
    int coreSize_ = 0, zoneSize_ = 0;
};

// A head of hair rather than a shadow, an eyebrow or a dark collar: a region that fits the
// zone, or one that lies almost all in the head (the hair of a head the picture cuts off).
inline bool LooksLikeHair(const HairTrial& t) {
    return t.fit >= tuning::kHairFit || (t.fit > tuning::kSomeFit && t.inHead >= tuning::kMostlyInHead);
}

}  // namespace qv::assist
