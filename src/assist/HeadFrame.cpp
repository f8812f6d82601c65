#include <algorithm>
#include <cmath>
#include <cstring>

#include "Flood.h"
#include "HeadFit.h"
#include "HeadShape.h"
#include "Rules.h"
#include "Tuning.h"
#include "image/ColourHistogram.h"
#include "image/Luma.h"
#include "image/Median.h"

namespace qv::assist {

using namespace tuning;

namespace {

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
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Guess& cell = g[std::size_t(y) * w + x];
            if (head.InFaceCore(x, y)) cell = Guess::SureIn;
            else if (head.UnderChin(x, y, 0.04)) cell = Guess::SureOut;
            else if (wide.InHead(x, y) || wide.BesideTheNeck(x, y)) cell = Guess::LikelyIn;
            else cell = Guess::LikelyOut;
            // The picture's edge above and beside the head is background; the bottom edge may
            // cross long hair on the shoulders, which the colours decide.
            const bool edge = x == 0 || y == 0 || x == w - 1;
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

// Colour counts in cells of kColourCell levels a channel, read with the 26 cells round each: how
// often a colour, or one close to it, occurs in a part of the picture.
class ColourCounts {
public:
    void Add(const std::uint8_t* p) { counts_.Add(p[2], p[1], p[0]); }
    long Size() const { return counts_.Total(); }
    // Share of the counted pixels near the colour; the colour's own cell counts twice.
    double Near(const std::uint8_t* p) const {
        const int b = counts_.CellOf(p[0]), g = counts_.CellOf(p[1]), r = counts_.CellOf(p[2]);
        double v = double(counts_.Count(r, g, b));
        for (int db = -1; db <= 1; ++db)
            for (int dg = -1; dg <= 1; ++dg)
                for (int dr = -1; dr <= 1; ++dr) v += double(counts_.Count(r + dr, g + dg, b + db));
        return counts_.Total() ? v / double(counts_.Total()) : 0;
    }

private:
    ColourHistogram counts_{kColourCell};
};

// Coloured as hair can be: unsaturated (black, grey, white, dull brown) or of the hues natural and
// common dyed hair have, from red through orange to yellow. A strong blue, green, violet or pink
// is a hat, a scarf or a clip.
bool HairColoured(const std::uint8_t* p) {
    const int b = p[0], g = p[1], r = p[2];
    const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
    if (hi - lo < kHairSaturation * hi || hi < 40) return true;
    // Red is the largest, or green with red close behind it (yellow); the blue least.
    return b == lo && (r == hi || r >= g - (hi - lo) / 4);
}

// The hair of the head: of the head outside the face and above the chin (or beside the neck
// below it), what is coloured surely more like the hair above the eyes than like the middle of
// the face, lone pixels evened out with their neighbours, in pieces that hang from the crown.
// The hair above the eyes is what is not skin coloured there. None when there is too little of
// it (a face cut at the forehead) or of the face: what is not skin coloured elsewhere may be the
// face in shade.
std::vector<std::uint8_t> HairByColour(const vcl::TBitmap& picture, const HeadShape& head, const SkinColour& skin,
                                       const std::vector<std::uint8_t>& inHead) {
    const int w = picture.Width(), h = picture.Height();
    const FaceGeometry& f = head.Face();
    const HeadShape wide(f, 1.25);
    std::vector<std::uint8_t> maybe(std::size_t(w) * std::size_t(h), 0), hair(maybe.size(), 0);
    ColourCounts crown, face;
    int crownAll = 0, crownSkin = 0, crownRoom = 0;
    // Hair colours are learnt from the head above the eyes outside the face: above the forehead
    // and at the temples, where a face found a little high or leaning still shows its hair.
    const double eyes = head.Upright((f.leftEye.x + f.rightEye.x) / 2, (f.leftEye.y + f.rightEye.y) / 2).y;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            const std::uint8_t* p = picture.ScanLine(y) + std::size_t(x) * 3;
            if (head.InHead(x, y) && !head.InFace(x, y) && head.Upright(x, y).y < f.Top()) ++crownRoom;
            if (!inHead[i]) continue;
            if (head.InFaceCore(x, y)) {
                face.Add(p);
                continue;
            }
            const double up = head.Upright(x, y).y;
            if (head.InFace(x, y) || (up > f.Chin() && !wide.BesideTheNeck(x, y))) continue;
            if (!HairColoured(p)) continue;
            maybe[i] = 1;
            if (up >= eyes) continue;
            const bool skinColoured = skin.LikeLit(p);
            if (!skinColoured) crown.Add(p);
            if (up >= f.Top()) continue;
            ++crownAll;
            if (skinColoured) ++crownSkin;
        }
    // A crown coloured nearly all like the face in its own light is bare: a head of hair covers
    // most of it, a bald one shows skin but for a rim of shade and a highlight. Hair is then
    // looked for beside the face only, and not in its colours.
    // Only a crown seen for the most part says so: a sliver above a face found high, or under the
    // photo's top, may be all forehead.
    const bool bare = crownAll >= kCrownSeen * crownRoom && crownSkin >= kBareCrown * crownAll;
    if (crown.Size() < kCrownPixels || face.Size() < kCrownPixels) return std::vector<std::uint8_t>(maybe.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            const double up = head.Upright(x, y).y;
            if (!maybe[i] || (bare && up < f.Top())) continue;
            const std::uint8_t* p = picture.ScanLine(y) + std::size_t(x) * 3;
            // The margin guards the face: well above the forehead (past where the detector's
            // forehead may be wrong) there is none of it to cover.
            const double margin = up < f.Top() - kForeheadDoubt * f.ry ? 1 : kSure;
            // Beside the face the face's own colour is never hair, however its counts fall; beside
            // a bare crown the skin in shade is not hair either.
            const bool nearFace = up >= f.Top() - kForeheadDoubt * f.ry;
            hair[i] = crown.Near(p) > margin * face.Near(p) && !(nearFace && skin.LikeLit(p)) && !(bare && skin.LikeInShade(p));
        }
    std::vector<std::uint8_t> out = hair;
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) n += hair[std::size_t(y + dy) * w + x + dx];
            out[std::size_t(y) * w + x] = maybe[std::size_t(y) * w + x] && n >= 5;
        }
    // Beside a bare crown the hair is the rim round it, which reaches no higher than the forehead.
    if (!bare) KeepHairFromTheCrown(out, head, w, h);
    return out;
}

// Only the part of the cut joined to the face's centre.
void KeepJoined(std::vector<std::uint8_t>& in, int w, int h, int cx, int cy) {
    if (cx < 0 || cy < 0 || cx >= w || cy >= h || !in[std::size_t(cy) * w + cx]) return;
    const std::size_t centre = std::size_t(cy) * w + cx;
    KeepPieces(in, w, h, [&](std::size_t i) { return i == centre; });
}

// Where a crop pixel's centre falls among a small picture's cells along one axis: the cell at
// or before it, the next, and how far past the first.
struct Between {
    int first, next;
    double past;
};
std::vector<Between> Betweens(int crop, double scale, int cells) {
    std::vector<Between> out(std::size_t(std::max(0, crop)));
    for (int i = 0; i < crop; ++i) {
        const double f = std::clamp((i + 0.5) * scale - 0.5, 0.0, cells - 1.0);
        const int first = int(f);
        out[std::size_t(i)] = {first, std::min(cells - 1, first + 1), f - first};
    }
    return out;
}

// Whether most of a small picture's cells around a crop pixel are in, bilinear.
bool MostlyIn(const std::vector<std::uint8_t>& in, int w, const Between& x, const Between& y) {
    const std::uint8_t* top = in.data() + std::size_t(y.first) * w;
    const std::uint8_t* bottom = in.data() + std::size_t(y.next) * w;
    const int c00 = top[x.first], c10 = top[x.next], c01 = bottom[x.first], c11 = bottom[x.next];
    // All four alike: the weights, whatever they are, give that cell's value.
    if (c00 == c10 && c00 == c01 && c00 == c11) return c00 != 0;
    const double ax = x.past, ay = y.past;
    return (c00 * (1 - ax) + c10 * ax) * (1 - ay) + (c01 * (1 - ax) + c11 * ax) * ay >= 0.5;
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
    const double top = std::clamp(double(Median(lines)), f.Top() - 0.2 * f.ry, f.Top() + 0.3 * f.ry);
    FaceGeometry g = f;
    g.centre.y = (top + f.Chin()) / 2;
    g.ry = (f.Chin() - top) / 2;
    return g;
}

void Darken(std::uint8_t* px) {
    const int l = Luma(px[2], px[1], px[0]);
    if (l <= kHairLuma) return;
    for (int c = 0; c < 3; ++c) px[c] = std::uint8_t(px[c] * kHairLuma / l);
}

// The face's darkest parts (brows, pupils, a beard, the skin of a dark face in shade) raised to
// the head's least luma, their colour differences kept: whatever is not hair stays white at the
// threshold.
void Lighten(std::uint8_t* px) {
    const int l = Luma(px[2], px[1], px[0]);
    if (l >= kHeadLuma) return;
    const int add = kHeadLuma - l + 1;  // a level to spare for the luma's rounding
    for (int c = 0; c < 3; ++c) px[c] = std::uint8_t(std::min(255, px[c] + add));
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
    // Less than the thinnest head of hair is a shadow or a hat's dark stitching.
    if (std::count(hair.begin(), hair.end(), 1) < kLeastHair * 3.14159265358979 * f.rx * f.ry) std::fill(hair.begin(), hair.end(), 0);
    const FaceGeometry fitted = UnderTheHair(f, hair, w, h);
    JoinedOverTheCrown(hair, inHead, f, w, h);

    HeadPicture result{crop, fitted.Mapped(0, 0, 1 / small.scaleX, 1 / small.scaleY),
                       SkinWide(fitted, small.picture, skin, inHead, hair).Mapped(0, 0, 1 / small.scaleX, 1 / small.scaleY),
                       (kHairLuma + kHeadLuma) / 2};
    vcl::TBitmap& out = result.picture;
    // Round the face, a pixel the hair's cells take in but coloured as the skin in its light is
    // the skin's edge: the cells are coarser than the hairline.
    FaceGeometry round = result.face;
    round.rx *= kSkinEdge, round.ry *= kSkinEdge;
    const HeadShape edge(round);
    const std::vector<Between> columns = Betweens(out.Width(), small.scaleX, w), rows = Betweens(out.Height(), small.scaleY, h);
    for (int y = 0; y < out.Height(); ++y) {
        std::uint8_t* row = out.ScanLine(y);
        for (int x = 0; x < out.Width(); ++x) {
            std::uint8_t* px = row + std::size_t(x) * 3;
            if (!MostlyIn(inHead, w, columns[std::size_t(x)], rows[std::size_t(y)])) std::memset(px, 255, 3);
            else if (MostlyIn(hair, w, columns[std::size_t(x)], rows[std::size_t(y)]) &&
                     !(edge.InFace(x, y) && skin.LikeLit(px)))
                Darken(px);
            else Lighten(px);
        }
    }
    return result;
}

}  // namespace qv::assist
