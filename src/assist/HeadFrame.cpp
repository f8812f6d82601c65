#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "HeadShape.h"
#include "Rules.h"
#include "image/Luma.h"

namespace qv::assist {

namespace {

// The head and its hair are found on a copy of about the working picture's size: they are
// read at that size anyway, and their cost does not grow with the photo. The head is cut at
// that size too: on a coarser copy the hair's edge blurs into a dark window or curtain beside
// it, and the cut takes them in.
constexpr double kSegmentPixels = 212.0 * 160.0;
// The head is cut on its surroundings only, as shares of the face region's half axes: the
// widest first guess of the head (a skull a quarter wider than the usual one reaches 1.7 half
// widths from the face's middle and 1.6 half heights above it; below the chin half a half
// height everything is background), with a margin of background round it. The background
// near the head is what its edge is cut from; the far background only costs.
constexpr double kCutSide = 1.95;
constexpr double kCutAbove = 1.8;
constexpr double kCutBelowChin = 0.6;
// Hair is darkened until its luma is at most this.
constexpr int kHairLuma = 24;

struct Small {
    vcl::TBitmap picture;
    double scaleX = 1, scaleY = 1;  // small pixels per crop pixel
};

// Area average of each small pixel's block of the crop.
Small Shrunk(const vcl::TBitmap& crop, double pixels) {
    const double s = std::min(1.0, std::sqrt(pixels / (double(crop.Width()) * crop.Height())));
    const int w = std::max(1, int(std::lround(crop.Width() * s))), h = std::max(1, int(std::lround(crop.Height() * s)));
    Small out{vcl::TBitmap(w, h), double(w) / crop.Width(), double(h) / crop.Height()};
    for (int y = 0; y < h; ++y) {
        const int y0 = y * crop.Height() / h, y1 = std::max(y0 + 1, (y + 1) * crop.Height() / h);
        for (int x = 0; x < w; ++x) {
            const int x0 = x * crop.Width() / w, x1 = std::max(x0 + 1, (x + 1) * crop.Width() / w);
            int sum[3] = {0, 0, 0};
            for (int yy = y0; yy < y1; ++yy) {
                const std::uint8_t* p = crop.ScanLine(yy) + std::size_t(x0) * 3;
                for (int xx = x0; xx < x1; ++xx, p += 3) sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
            }
            const int n = (y1 - y0) * (x1 - x0);
            std::uint8_t* q = out.picture.ScanLine(y) + std::size_t(x) * 3;
            for (int c = 0; c < 3; ++c) q[c] = std::uint8_t(sum[c] / n);
        }
    }
    return out;
}

// The head against everything else: the middle of the face surely in, the neck and clothing
// under the chin and the far surroundings surely out, the head's shape likely in.
std::vector<Guess> HeadGuess(const HeadShape& head, const HeadShape& wide, int w, int h) {
    std::vector<Guess> g(std::size_t(w) * std::size_t(h), Guess::SureOut);
    const FaceGeometry& f = head.Face();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Guess& cell = g[std::size_t(y) * w + x];
            if (head.InFaceCore(x, y)) cell = Guess::SureIn;
            else if (head.UnderChin(x, y, 0.04) || y > f.Chin() + 0.5 * f.ry) cell = Guess::SureOut;
            else if (wide.InHead(x, y)) cell = Guess::LikelyIn;
            else cell = Guess::LikelyOut;
            // The picture's edge away from the head is background.
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            if (edge && cell == Guess::LikelyOut) cell = Guess::SureOut;
        }
    return g;
}

// The head cut from the background on the head's surroundings: 1 in the head, in the picture's
// pixels. Nothing when the detector cannot segment.
std::vector<std::uint8_t> HeadCut(const vcl::TBitmap& picture, const FaceGeometry& f, FeatureDetector& detector) {
    const int w = picture.Width(), h = picture.Height();
    const vcl::TRect r{std::max(0, int(f.centre.x - kCutSide * f.rx)), std::max(0, int(f.centre.y - kCutAbove * f.ry)),
                       std::min(w, int(std::ceil(f.centre.x + kCutSide * f.rx))),
                       std::min(h, int(std::ceil(f.Chin() + kCutBelowChin * f.ry)))};
    if (r.Width() < 4 || r.Height() < 4) return {};
    const vcl::TBitmap part = CropBitmap(picture, r);
    const FaceGeometry g = f.Mapped(r.Left, r.Top, 1, 1);
    const std::vector<std::uint8_t> cut =
        detector.Segment(part, HeadGuess(HeadShape(g), HeadShape(g, 1.25), part.Width(), part.Height()));
    if (cut.empty()) return {};
    std::vector<std::uint8_t> out(std::size_t(w) * std::size_t(h), 0);
    for (int y = 0; y < part.Height(); ++y)
        std::copy_n(cut.begin() + std::ptrdiff_t(y) * part.Width(), part.Width(),
                    out.begin() + (std::ptrdiff_t(y) + r.Top) * w + r.Left);
    return out;
}

// The colour of the face's skin: medians and spreads of luma and of the two colour
// differences over the middle of the face, robust to the eyes, brows and mouth in it.
class SkinColour {
public:
    SkinColour(const vcl::TBitmap& picture, const HeadShape& head) {
        std::vector<int> l, cb, cr;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) {
                if (!head.InFaceCore(x, y)) continue;
                const std::uint8_t* p = picture.ScanLine(y) + x * 3;
                int v[3];
                Channels(p, v);
                l.push_back(v[0]), cb.push_back(v[1]), cr.push_back(v[2]);
            }
        if (l.empty()) return;
        Spread(l, mid_[0], spread_[0]);
        Spread(cb, mid_[1], spread_[1]);
        Spread(cr, mid_[2], spread_[2]);
        known_ = true;
    }
    // Skin coloured: the face's colour differences and about its lightness.
    bool Like(const std::uint8_t* p) const {
        if (!known_) return false;
        int v[3];
        Channels(p, v);
        return std::abs(v[1] - mid_[1]) <= 3 * spread_[1] + 4 && std::abs(v[2] - mid_[2]) <= 3 * spread_[2] + 4 &&
               std::abs(v[0] - mid_[0]) <= 3 * spread_[0] + 12;
    }
    // Skin coloured in light or shade: the face's colour differences at any lightness down to
    // a third of the face's (a shade darker by a third scales them by less than their spread
    // on most faces, and scaling them back lifts a dark background's to the skin's).
    bool LikeInShade(const std::uint8_t* p) const {
        if (!known_) return false;
        int v[3];
        Channels(p, v);
        return std::abs(v[1] - mid_[1]) <= 3 * spread_[1] + 4 && std::abs(v[2] - mid_[2]) <= 3 * spread_[2] + 4 &&
               v[0] * 3 >= mid_[0];
    }
private:
    static void Channels(const std::uint8_t* p, int v[3]) {
        const int b = p[0], g = p[1], r = p[2];
        v[0] = (299 * r + 587 * g + 114 * b) / 1000;
        v[1] = (-169 * r - 331 * g + 500 * b) / 1000;
        v[2] = (500 * r - 419 * g - 81 * b) / 1000;
    }
    static void Spread(std::vector<int>& v, int& median, int& spread) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        median = v[v.size() / 2];
        for (int& x : v) x = std::abs(x - median);
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        spread = v[v.size() / 2];
    }
    bool known_ = false;
    int mid_[3] = {0, 0, 0}, spread_[3] = {0, 0, 0};
};

// Colour counts in cells of 32 levels a channel, read with the 26 cells round each: how
// often a colour, or one close to it, occurs in a part of the picture.
class ColourCounts {
public:
    void Add(const std::uint8_t* p) { ++cells_[Cell(p[0] / 32, p[1] / 32, p[2] / 32)], ++n_; }
    int Size() const { return n_; }
    // Share of the counted pixels near the colour; the colour's own cell counts twice.
    double Near(const std::uint8_t* p) const {
        const int b = p[0] / 32, g = p[1] / 32, r = p[2] / 32;
        double v = cells_[Cell(b, g, r)];
        for (int db = -1; db <= 1; ++db)
            for (int dg = -1; dg <= 1; ++dg)
                for (int dr = -1; dr <= 1; ++dr)
                    if (b + db >= 0 && b + db < 8 && g + dg >= 0 && g + dg < 8 && r + dr >= 0 && r + dr < 8)
                        v += cells_[Cell(b + db, g + dg, r + dr)];
        return n_ ? v / n_ : 0;
    }

private:
    static int Cell(int b, int g, int r) { return (b * 8 + g) * 8 + r; }
    std::array<int, 512> cells_{};
    int n_ = 0;
};

// Pixels of a crown of hair to learn its colours from; fewer say little.
constexpr int kCrownPixels = 30;

// The hair of the head: of the head outside the face and above the chin, what is coloured
// more like the hair above the forehead than like the middle of the face, lone pixels evened
// out with their neighbours. The hair above the forehead is what is not skin coloured there.
// None when there is too little of it (a bald crown, a face cut at the forehead) or of the
// face: what is not skin coloured elsewhere may be the face in shade.
std::vector<std::uint8_t> HairByColour(const vcl::TBitmap& picture, const HeadShape& head, const SkinColour& skin,
                                       const std::vector<std::uint8_t>& inHead) {
    const int w = picture.Width(), h = picture.Height();
    const FaceGeometry& f = head.Face();
    std::vector<std::uint8_t> maybe(std::size_t(w) * std::size_t(h), 0), hair(maybe.size(), 0);
    ColourCounts crown, face;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            const std::uint8_t* p = picture.ScanLine(y) + std::size_t(x) * 3;
            if (!inHead[i]) continue;
            if (head.InFaceCore(x, y)) {
                face.Add(p);
                continue;
            }
            if (head.InFace(x, y) || y > f.Chin()) continue;
            maybe[i] = 1;
            if (y < f.Top() && !skin.Like(p)) crown.Add(p);
        }
    if (crown.Size() < kCrownPixels || face.Size() < kCrownPixels) return std::vector<std::uint8_t>(maybe.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            if (!maybe[i]) continue;
            const std::uint8_t* p = picture.ScanLine(y) + std::size_t(x) * 3;
            hair[i] = crown.Near(p) > face.Near(p);
        }
    std::vector<std::uint8_t> out = hair;
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) n += hair[std::size_t(y + dy) * w + x + dx];
            out[std::size_t(y) * w + x] = maybe[std::size_t(y) * w + x] && n >= 5;
        }
    return out;
}

// Only the part of the cut joined to the face's centre.
void KeepJoined(std::vector<std::uint8_t>& in, int w, int h, int cx, int cy) {
    if (cx < 0 || cy < 0 || cx >= w || cy >= h || !in[std::size_t(cy) * w + cx]) return;
    std::vector<std::uint8_t> keep(in.size(), 0);
    std::vector<int> stack{cy * w + cx};
    keep[stack.back()] = 1;
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        const int x = i % w, y = i / w;
        const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
            const std::size_t j = std::size_t(n[1]) * w + n[0];
            if (in[j] && !keep[j]) keep[j] = 1, stack.push_back(int(j));
        }
    }
    in = std::move(keep);
}

// Share of a small picture's cells around (x, y) of the crop that are in, bilinear.
double Sample(const std::vector<std::uint8_t>& in, int w, int h, double x, double y) {
    const double fx = std::clamp(x - 0.5, 0.0, w - 1.0), fy = std::clamp(y - 0.5, 0.0, h - 1.0);
    const int x0 = int(fx), y0 = int(fy), x1 = std::min(w - 1, x0 + 1), y1 = std::min(h - 1, y0 + 1);
    const double ax = fx - x0, ay = fy - y0;
    auto at = [&](int xx, int yy) { return double(in[std::size_t(yy) * w + xx]); };
    return (at(x0, y0) * (1 - ax) + at(x1, y0) * ax) * (1 - ay) + (at(x0, y1) * (1 - ax) + at(x1, y1) * ax) * ay;
}

// The face region starting at the hairline: the lowest hair above each column of the middle of
// the forehead (the median over the columns that have hair there), kept near where the face's
// box put the forehead. The face unchanged when little of the forehead has hair above it.
FaceGeometry UnderTheHair(const FaceGeometry& f, const std::vector<std::uint8_t>& hair, int w, int h) {
    const int x0 = std::max(0, int(f.centre.x - 0.4 * f.rx)), x1 = std::min(w - 1, int(f.centre.x + 0.4 * f.rx));
    const int yTop = std::max(0, int(f.Top() - 0.4 * f.ry));
    const int yEyes = std::min(h - 1, int(std::min(f.leftEye.y, f.rightEye.y) - 0.25 * f.ry));
    std::vector<int> lines;
    for (int x = x0; x <= x1; ++x)
        for (int y = yEyes; y >= yTop; --y)
            if (hair[std::size_t(y) * w + x]) {
                lines.push_back(y + 1);
                break;
            }
    if (lines.empty() || lines.size() * 3 < std::size_t(x1 - x0 + 1)) return f;
    std::nth_element(lines.begin(), lines.begin() + std::ptrdiff_t(lines.size() / 2), lines.end());
    const double top = std::clamp(double(lines[lines.size() / 2]), f.Top() - 0.2 * f.ry, f.Top() + 0.3 * f.ry);
    FaceGeometry g = f;
    g.centre.y = (top + f.Chin()) / 2;
    g.ry = (f.Chin() - top) / 2;
    return g;
}

// The face as wide as its skin: on each row from halfway between the eyes and the mouth down to
// the mouth (below the ears), the run of head pixels through the face's middle that are not hair
// and have the skin's colour in light or shade (gaps of a pixel or two bridged), each run's half
// width stretched to the ellipse's widest; the median over the rows, the face's centre between
// the runs' middles. Kept near the detector's width: a cheek lost in shadow or a skin-coloured
// background beside it says little.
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
            while (x + step >= 0 && x + step < w && miss <= 2) {
                x += step;
                if (skinAt(x, y)) last = x, miss = 0;
                else ++miss;
            }
            ends[side] = last;
        }
        const double dy = (y + 0.5 - f.centre.y) / f.ry;
        if (std::abs(dy) >= 0.9) continue;
        halves.push_back((ends[1] - ends[0] + 1) / 2.0 / std::sqrt(1 - dy * dy));
        middles.push_back((ends[0] + ends[1] + 1) / 2.0);
    }
    if (halves.size() < 3) return f;
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    FaceGeometry g = f;
    g.rx = std::clamp(median(halves), 0.9 * f.rx, 1.3 * f.rx);
    g.centre.x = std::clamp(median(middles), f.centre.x - 0.2 * f.rx, f.centre.x + 0.2 * f.rx);
    return g;
}

// Hair in pieces that reach both sides of the face (light or thin hair over the crown between
// them, which the colours did not take) joined by the crown's rim: the head's top edge above
// the face, as thick as a strand the smoothing keeps, from the leftmost piece to the rightmost.
// The region grows from one seed, and one head of hair is one region.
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
        Extent e{w, -1, 0};
        std::vector<int> stack{start};
        piece[std::size_t(start)] = id;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % w, y = i / w;
            e.left = std::min(e.left, x), e.right = std::max(e.right, x), ++e.pixels;
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
                const std::size_t j = std::size_t(n[1]) * w + n[0];
                if (hair[j] && piece[j] < 0) piece[j] = id, stack.push_back(int(j));
            }
        }
        pieces.push_back(e);
    }
    // Pieces worth a seed: a fiftieth of the face's area or more, left or right of its middle.
    const double least = 0.02 * 3.14159 * f.rx * f.ry;
    int left = w, right = -1, onLeft = 0, onRight = 0;
    for (const Extent& e : pieces) {
        if (e.pixels < least) continue;
        left = std::min(left, e.left), right = std::max(right, e.right);
        onLeft += e.left < f.centre.x - 0.3 * f.rx;
        onRight += e.right > f.centre.x + 0.3 * f.rx;
    }
    int big = 0;
    for (const Extent& e : pieces) big += e.pixels >= least;
    if (big < 2 || !onLeft || !onRight) return;
    const int thick = std::max(4, int(std::lround(0.12 * f.ry)));
    for (int x = std::max(0, left); x <= std::min(w - 1, right); ++x) {
        int top = 0;
        while (top < h && !inHead[std::size_t(top) * w + x]) ++top;
        for (int y = top; y < std::min({h, top + thick, int(f.Top())}); ++y)
            if (inHead[std::size_t(y) * w + x]) hair[std::size_t(y) * w + x] = 1;
    }
}

void Darken(std::uint8_t* px) {
    const int l = Luma(px[2], px[1], px[0]);
    if (l <= kHairLuma) return;
    for (int c = 0; c < 3; ++c) px[c] = std::uint8_t(px[c] * kHairLuma / l);
}

}  // namespace

std::optional<HeadPicture> HeadOnly(const vcl::TBitmap& crop, const FaceGeometry& face, FeatureDetector& detector) {
    if (crop.Empty()) return std::nullopt;
    const Small small = Shrunk(crop, kSegmentPixels);
    const int w = small.picture.Width(), h = small.picture.Height();
    const FaceGeometry f = face.Mapped(0, 0, small.scaleX, small.scaleY);
    std::vector<std::uint8_t> inHead = HeadCut(small.picture, f, detector);
    if (inHead.empty()) return std::nullopt;
    KeepJoined(inHead, w, h, int(f.centre.x), int(f.centre.y));
    const HeadShape head(f);
    const SkinColour skin(small.picture, head);
    std::vector<std::uint8_t> hair = HairByColour(small.picture, head, skin, inHead);
    const FaceGeometry fitted = UnderTheHair(f, hair, w, h);
    JoinedOverTheCrown(hair, inHead, f, w, h);

    HeadPicture result{crop, fitted.Mapped(0, 0, 1 / small.scaleX, 1 / small.scaleY),
                       SkinWide(fitted, small.picture, skin, inHead, hair).Mapped(0, 0, 1 / small.scaleX, 1 / small.scaleY)};
    vcl::TBitmap& out = result.picture;
    for (int y = 0; y < out.Height(); ++y) {
        std::uint8_t* row = out.ScanLine(y);
        const double sy = (y + 0.5) * small.scaleY;
        for (int x = 0; x < out.Width(); ++x) {
            const double sx = (x + 0.5) * small.scaleX;
            std::uint8_t* px = row + std::size_t(x) * 3;
            if (Sample(inHead, w, h, sx, sy) < 0.5) std::memset(px, 255, 3);
            else if (Sample(hair, w, h, sx, sy) >= 0.5) Darken(px);
        }
    }
    return result;
}

}  // namespace qv::assist
