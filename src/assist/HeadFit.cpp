/*
 * Learns the colour of the face's skin and uses it to widen the face to its cheeks, and repairs
 * the hair mask so that it can be grown as one region. SkinColour has to be built first, since its
 * medians and spreads feed the colour tests that SkinWide makes through LikeInShade. The two hair
 * functions change the caller's mask in place and go by position and size, not colour. SkinWide
 * steps around pixels marked as hair, so its result depends on the state of that mask when it is
 * called.
 */
#include "HeadFit.h"

#include <algorithm>
#include <cmath>

#include "Flood.h"
#include "image/Median.h"

namespace qv::assist {

namespace {

// Pixels are stored blue, green, red. The colour differences are left signed, without an offset of
// 128: pure red gives 76, -43, 127.
void Channels(const std::uint8_t* p, int v[3]) {
    const int b = p[0], g = p[1], r = p[2];
    v[0] = (299 * r + 587 * g + 114 * b) / 1000;
    v[1] = (-169 * r - 331 * g + 500 * b) / 1000;
    v[2] = (500 * r - 419 * g - 81 * b) / 1000;
}

// The median of the values and the median of their distances from it.
void Spread(std::vector<int>& v, int& median, int& spread) {
    median = Median(v);
    // The values are overwritten by their distances, so the caller's list is used up. For 90, 100,
    // 100, 104, 160 the median is 100 and the spread 4; the stray 160 moves neither.
    for (int& x : v) x = std::abs(x - median);
    spread = Median(v);
}

}  // namespace

SkinColour::SkinColour(const vcl::TBitmap& picture, const HeadShape& head) {
    std::vector<int> l, cb, cr;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            if (!head.InFaceCore(x, y)) continue;
            const std::uint8_t* p = picture.ScanLine(y) + x * 3;
            int v[3];
            Channels(p, v);
            l.push_back(v[0]), cb.push_back(v[1]), cr.push_back(v[2]);
        }
    // With no face core inside the picture known_ stays false, and the three public tests then
    // answer false.
    if (l.empty()) return;
    Spread(l, mid_[0], spread_[0]);
    Spread(cb, mid_[1], spread_[1]);
    Spread(cr, mid_[2], spread_[2]);
    known_ = true;
}

bool SkinColour::SameDifferences(const int v[3]) const {
    // The added 4 leaves some tolerance when the face is so even that its spread is 0; a spread of
    // 2 allows 10 levels either way.
    return std::abs(v[1] - mid_[1]) <= 3 * spread_[1] + 4 && std::abs(v[2] - mid_[2]) <= 3 * spread_[2] + 4;
}

bool SkinColour::Like(const std::uint8_t* p) const {
    if (!known_) return false;
    int v[3];
    Channels(p, v);
    return SameDifferences(v) && std::abs(v[0] - mid_[0]) <= 3 * spread_[0] + 12;
}

bool SkinColour::LikeLit(const std::uint8_t* p) const {
    if (!known_) return false;
    int v[3];
    Channels(p, v);
    // For a median luma of 100 and a spread of 20 the cap turns a tolerance of 72 into 50.
    return SameDifferences(v) && std::abs(v[0] - mid_[0]) <= std::min(3 * spread_[0] + 12, mid_[0] / 2);
}

bool SkinColour::LikeInShade(const std::uint8_t* p) const {
    if (!known_) return false;
    int v[3];
    Channels(p, v);
    return SameDifferences(v) && v[0] * 3 >= mid_[0];
}

FaceGeometry SkinWide(const FaceGeometry& f, const vcl::TBitmap& picture, const SkinColour& skin,
                      const std::vector<std::uint8_t>& inHead, const std::vector<std::uint8_t>& hair) {
    const int w = picture.Width(), h = picture.Height();
    auto skinAt = [&](int x, int y) {
        const std::size_t i = std::size_t(y) * w + x;
        return inHead[i] && !hair[i] && skin.LikeInShade(picture.ScanLine(y) + std::size_t(x) * 3);
    };
    const double eyes = (f.leftEye.y + f.rightEye.y) / 2;
    const int y0 = std::max(0, int(eyes + 0.5 * (f.mouth.y - eyes))), y1 = std::min(h - 1, int(f.mouth.y));
    std::vector<double> halves, middles;
    const int cx = int(f.centre.x);
    if (cx < 0 || cx >= w) return f;
    for (int y = y0; y <= y1; ++y) {
        int ends[2];
        for (int side = 0; side < 2; ++side) {
            const int step = side ? 1 : -1;
            int x = cx, last = cx, miss = 0;
            // The third miss in a row ends the walk, and last stays on the final skin pixel, so
            // the misses add no width.
            while (x + step >= 0 && x + step < w && miss <= 2) {
                x += step;
                if (skinAt(x, y)) last = x, miss = 0;
                else ++miss;
            }
            ends[side] = last;
        }
        const double dy = (y + 0.5 - f.centre.y) / f.ry;
        if (std::abs(dy) >= 0.9) continue;
        // Dividing by the ellipse's relative width at this height recovers its full half width: at
        // dy 0.6 the ellipse is 0.8 as wide, so a half run of 40 gives 50. Rows with dy near 1 are
        // skipped above because the divisor nears 0 there.
        halves.push_back((ends[1] - ends[0] + 1) / 2.0 / std::sqrt(1 - dy * dy));
        middles.push_back((ends[0] + ends[1] + 1) / 2.0);
    }
    if (halves.size() < 3) return f;
    FaceGeometry g = f;
    g.rx = std::clamp(Median(halves), 0.9 * f.rx, 1.3 * f.rx);
    g.centre.x = std::clamp(Median(middles), f.centre.x - 0.2 * f.rx, f.centre.x + 0.2 * f.rx);
    return g;
}

void KeepHairFromTheCrown(std::vector<std::uint8_t>& hair, const HeadShape& head, int w, int h) {
    const double top = head.Face().Top();
    KeepPieces(hair, w, h, [&](std::size_t i) { return head.Upright(double(i % std::size_t(w)), double(i / std::size_t(w))).y < top; });
}

void JoinedOverTheCrown(std::vector<std::uint8_t>& hair, const std::vector<std::uint8_t>& inHead, const FaceGeometry& f,
                        int w, int h) {
    // The pieces of hair, four-connected, their extents and sizes.
    std::vector<int> piece(hair.size(), -1);
    struct Extent {
        int left, right, pixels;
    };
    std::vector<Extent> pieces;
    for (int start = 0; start < w * h; ++start) {
        if (!hair[std::size_t(start)] || piece[std::size_t(start)] >= 0) continue;
        const int id = int(pieces.size());
        Extent e{start % w, start % w, 1};
        piece[std::size_t(start)] = id;
        Flood(w, h, start, [&](std::size_t j) {
            if (!hair[j] || piece[j] >= 0) return false;
            // Marked before the flood goes on, so that a pixel reached again is refused and not
            // counted twice.
            piece[j] = id;
            const int x = int(j % std::size_t(w));
            e.left = std::min(e.left, x), e.right = std::max(e.right, x), ++e.pixels;
            return true;
        });
        pieces.push_back(e);
    }
    // Pieces worth a seed: a fiftieth of the face's area or more, left or right of its middle.
    const double least = 0.02 * 3.14159 * f.rx * f.ry;
    int left = w, right = -1, onLeft = 0, onRight = 0, big = 0;
    for (const Extent& e : pieces) {
        if (e.pixels < least) continue;
        ++big;
        left = std::min(left, e.left), right = std::max(right, e.right);
        // One wide piece can count on both sides, hence the separate test for two big pieces
        // below.
        onLeft += e.left < f.centre.x - 0.3 * f.rx;
        onRight += e.right > f.centre.x + 0.3 * f.rx;
    }
    if (big < 2 || !onLeft || !onRight) return;
    const int thick = std::max(4, int(std::lround(0.12 * f.ry)));
    for (int x = std::max(0, left); x <= std::min(w - 1, right); ++x) {
        int top = 0;
        while (top < h && !inHead[std::size_t(top) * w + x]) ++top;
        // Stopping at the face's top keeps the rim off the forehead; a column without head pixels
        // has top equal to h and is left alone.
        for (int y = top; y < std::min({h, top + thick, int(f.Top())}); ++y)
            if (inHead[std::size_t(y) * w + x]) hair[std::size_t(y) * w + x] = 1;
    }
}

}  // namespace qv::assist
