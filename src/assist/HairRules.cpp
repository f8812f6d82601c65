#include <algorithm>
#include <cmath>
#include <limits>

#include "Flood.h"
#include "GrowTrial.h"
#include "Rules.h"
#include "Tuning.h"
#include "WorkInTwo.h"
#include "image/Luma.h"
#include "ops/SkinSegmentation.h"

namespace qv::assist {

using namespace tuning;

namespace {

const std::uint8_t* Pixel(const vcl::TBitmap& b, int x, int y) { return b.ScanLine(y) + std::size_t(x) * 3; }

int LumaAt(const vcl::TBitmap& b, int x, int y) {
    const std::uint8_t* p = Pixel(b, x, y);
    return Luma(p[2], p[1], p[0]);
}

int Percentile(std::vector<int> values, double q) {
    const std::size_t k = std::min(values.size() - 1, std::size_t(q * double(values.size())));
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(k), values.end());
    return values[k];
}

bool IsBlack(const vcl::TBitmap& b, int x, int y) {
    const std::uint8_t* p = Pixel(b, x, y);
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
}

}  // namespace

vcl::TRect HairBand(const FaceGeometry& face, int width, int height) {
    const double faceHeight = face.Chin() - face.Top();
    vcl::TRect r;
    r.Left = std::max(0, int(std::floor(face.centre.x - face.rx * kBandHalfWidth)));
    r.Right = std::min(width, int(std::ceil(face.centre.x + face.rx * kBandHalfWidth)) + 1);
    r.Top = std::max(0, int(std::floor(face.Top() - faceHeight * kBandTop)));
    r.Bottom = std::min(height, int(std::ceil(face.Top() - faceHeight * kBandBottom)) + 1);
    if (r.Right <= r.Left || r.Bottom <= r.Top) return {};
    return r;
}

namespace {

// The threshold from the luma of the band above the forehead and of the face alone, when no
// threshold grows a region that fits the head (light or no hair).
std::optional<int> ThresholdByLuma(const vcl::TBitmap& feature, const FaceGeometry& face, const vcl::TRect& band) {
    std::vector<int> hair;
    for (int y = band.Top; y < band.Bottom; ++y)
        for (int x = band.Left; x < band.Right; ++x) hair.push_back(LumaAt(feature, x, y));

    // Skin of the face: the inner part of the face region (forehead, cheeks, nose, chin),
    // skin-coloured pixels only unless the picture has too few (a grey picture, odd light).
    std::vector<int> skin, core;
    const int y0 = std::max(0, int(face.Top())), y1 = std::min(feature.Height(), int(face.Chin()) + 1);
    const int x0 = std::max(0, int(face.centre.x - face.rx)), x1 = std::min(feature.Width(), int(face.centre.x + face.rx) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const double dx = (x - face.centre.x) / (face.rx * 0.7), dy = (y - face.centre.y) / (face.ry * 0.75);
            if (dx * dx + dy * dy > 1) continue;
            const std::uint8_t* p = Pixel(feature, x, y);
            const int l = Luma(p[2], p[1], p[0]);
            core.push_back(l);
            if (IsSkinYCbCr(p[2], p[1], p[0]) || IsSkinHsv(p[2], p[1], p[0])) skin.push_back(l);
        }
    if (core.empty()) return std::nullopt;
    const std::vector<int>& faceLuma = skin.size() * 10 >= core.size() * 3 ? skin : core;

    const int hairLight = Percentile(hair, 0.7);      // most of the hair is at most this light
    const int faceDark = Percentile(faceLuma, 0.15);  // most of the skin is at least this light
    int threshold;
    if (hairLight < faceDark) threshold = hairLight + int(0.35 * (faceDark - hairLight));
    else threshold = faceDark - 1;  // hair as light as the face: keep the face white
    return std::clamp(threshold, 0, 253);
}

TwoLevel Binarised(const std::vector<int>& luma, int w, int h, int threshold) {
    TwoLevel t{w, h, std::vector<std::uint8_t>(luma.size())};
    for (std::size_t i = 0; i < luma.size(); ++i) t.black[i] = luma[i] <= threshold;
    return t;
}

}  // namespace

std::optional<int> ProposeThreshold(const vcl::TBitmap& feature, const FaceGeometry& face) {
    const int w = feature.Width(), h = feature.Height();
    const vcl::TRect band = HairBand(face, w, h);
    if (band.Width() <= 0 || band.Height() <= 0) return std::nullopt;
    std::vector<int> luma(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) luma[std::size_t(y) * w + x] = LumaAt(feature, x, y);
    // Each threshold tried with the best seed it leaves (every other one on a second thread
    // when the assistant works in two); the lowest of the best fits kept, so that a background
    // a little lighter than the hair stays white.
    const HairSeedSearch search(face, w, h);
    std::vector<std::optional<HairTrial>> trials(253 / kTrialStep);  // kTrialStep, twice it, ... up to 253
    auto tryEvery = [&](std::size_t first) {
        for (std::size_t i = first; i < trials.size(); i += 2)
            trials[i] = search.Best(Binarised(luma, w, h, int(i + 1) * kTrialStep));
    };
    InTwo([&] { tryEvery(0); }, [&] { tryEvery(1); });
    int bestThreshold = -1;
    double bestFit = 0;
    for (std::size_t i = 0; i < trials.size(); ++i) {
        const std::optional<HairTrial>& trial = trials[i];
        if (trial && LooksLikeHair(*trial) && trial->fit > bestFit + 1e-9) {
            bestFit = trial->fit;
            bestThreshold = int(i + 1) * kTrialStep;
        }
    }
    if (bestThreshold >= 0) return bestThreshold;
    return ThresholdByLuma(feature, face, band);
}

std::optional<SeedProposal> ProposeSeed(const vcl::TBitmap& binarised, const FaceGeometry& face) {
    const int w = binarised.Width(), h = binarised.Height();
    const vcl::TRect band = HairBand(face, w, h);
    if (band.Width() <= 0 || band.Height() <= 0) return std::nullopt;
    TwoLevel two{w, h, std::vector<std::uint8_t>(std::size_t(w) * std::size_t(h))};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) two.black[std::size_t(y) * w + x] = IsBlack(binarised, x, y);
    const std::optional<HairTrial> trial = BestHairSeed(two, face);
    if (trial && LooksLikeHair(*trial)) return SeedProposal{{trial->x, trial->y}, true};
    std::optional<SeedProposal> sparse;
    if (trial) sparse = SeedProposal{{trial->x, trial->y}, true};

    // No dark hair: a white pixel whose four neighbours are white grows no region. It goes
    // to the upper part of the band, where light hair is more likely than the face whose top
    // the detector may have placed a little high.
    std::optional<SeedProposal> best;
    double bestDistance = std::numeric_limits<double>::max();
    const double midX = face.centre.x;
    const double lightY = band.Top + (band.Bottom - band.Top - 1) / 4.0;
    auto white = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h || !IsBlack(binarised, x, y); };
    for (int y = band.Top; y < band.Bottom; ++y)
        for (int x = band.Left; x < band.Right; ++x) {
            if (!white(x, y) || !white(x - 1, y) || !white(x + 1, y) || !white(x, y - 1) || !white(x, y + 1)) continue;
            const double d = std::hypot(x - midX, y - lightY);
            if (d < bestDistance) {
                bestDistance = d;
                best = SeedProposal{{x, y}, false};
            }
        }
    return best ? best : sparse;
}

std::optional<vcl::TPoint> SeedInTheHair(const vcl::TBitmap& binarised, const FaceGeometry& face) {
    const int w = binarised.Width(), h = binarised.Height();
    if (w <= 0 || h <= 0) return std::nullopt;
    std::vector<int> piece(std::size_t(w) * std::size_t(h), 0);
    const double aimX = face.centre.x, aimY = face.Top() - 0.1 * face.ry;
    std::optional<vcl::TPoint> best;
    int bestSize = 0;
    for (int start = 0; start < w * h; ++start) {
        if (piece[std::size_t(start)] || !IsBlack(binarised, start % w, start / w)) continue;
        piece[std::size_t(start)] = start + 1;
        int size = 1;
        vcl::TPoint nearest{start % w, start / w};
        double nearestDistance = std::hypot(nearest.X - aimX, nearest.Y - aimY);
        Flood(w, h, start, [&](std::size_t j) {
            const int x = int(j % std::size_t(w)), y = int(j / std::size_t(w));
            if (piece[j] || !IsBlack(binarised, x, y)) return false;
            piece[j] = start + 1;
            ++size;
            if (const double d = std::hypot(x - aimX, y - aimY); d < nearestDistance) nearestDistance = d, nearest = {x, y};
            return true;
        });
        if (piece[std::size_t(h - 1) * w] == start + 1) continue;  // the combined face would lose it
        if (size > bestSize) bestSize = size, best = nearest;
    }
    return best;
}

}  // namespace qv::assist
