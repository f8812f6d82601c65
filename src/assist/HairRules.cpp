#include <algorithm>
#include <cmath>
#include <limits>

#include "Rules.h"
#include "image/Luma.h"
#include "ops/SkinSegmentation.h"

namespace qv::assist {

namespace {

// The band: from 28% of the face height above the forehead down to 2% above it, across the
// middle 120% of the face's half width.
constexpr double kBandTop = 0.28;
constexpr double kBandBottom = 0.02;
constexpr double kBandHalfWidth = 0.6;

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

std::optional<int> ProposeThreshold(const vcl::TBitmap& feature, const FaceGeometry& face) {
    const vcl::TRect band = HairBand(face, feature.Width(), feature.Height());
    if (band.Width() <= 0 || band.Height() <= 0) return std::nullopt;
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

std::optional<SeedProposal> ProposeSeed(const vcl::TBitmap& binarised, const FaceGeometry& face) {
    const int w = binarised.Width(), h = binarised.Height();
    const vcl::TRect band = HairBand(face, w, h);
    if (band.Width() <= 0 || band.Height() <= 0) return std::nullopt;
    const double midX = face.centre.x, midY = (band.Top + band.Bottom - 1) / 2.0;
    constexpr int kReach = 4;  // black counted in a 9 x 9 square
    constexpr int kDenseHair = 20;

    std::optional<SeedProposal> best;
    int bestCount = -1;
    double bestDistance = std::numeric_limits<double>::max();
    for (int y = band.Top; y < band.Bottom; ++y)
        for (int x = band.Left; x < band.Right; ++x) {
            if (!IsBlack(binarised, x, y)) continue;
            int count = 0;
            for (int yy = std::max(0, y - kReach); yy <= std::min(h - 1, y + kReach); ++yy)
                for (int xx = std::max(0, x - kReach); xx <= std::min(w - 1, x + kReach); ++xx)
                    count += IsBlack(binarised, xx, yy);
            const double d = std::hypot(x - midX, y - midY);
            if (count > bestCount || (count == bestCount && d < bestDistance)) {
                bestCount = count;
                bestDistance = d;
                best = SeedProposal{{x, y}, true};
            }
        }
    if (best && bestCount >= kDenseHair) return best;
    const std::optional<SeedProposal> sparse = best;

    // No dark hair: a white pixel whose four neighbours are white grows no region. It goes
    // to the upper part of the band, where light hair is more likely than the face whose top
    // the detector may have placed a little high.
    best.reset();
    bestDistance = std::numeric_limits<double>::max();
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

}  // namespace qv::assist
