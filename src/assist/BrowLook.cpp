/*
 * Measures brow contrast by sorting the lumas of a band above each eye and comparing a dark rank
 * with a light one; BrowContrast then combines the two eyes' results.
 */
#include "BrowLook.h"

#include <algorithm>
#include <vector>

#include "Tuning.h"
#include "image/Luma.h"

namespace qv::assist {

using namespace tuning;

namespace {

std::optional<double> OneBrow(const vcl::TBitmap& photo, const FaceGeometry& face, PointD eye) {
    const double w = face.box.w, h = face.box.h;
    const int x0 = std::max(0, int(eye.x - kBrowBand[0] * w)), x1 = std::min(photo.Width() - 1, int(eye.x + kBrowBand[0] * w));
    const int y0 = std::max(0, int(eye.y - kBrowBand[2] * h)), y1 = std::min(photo.Height() - 1, int(eye.y - kBrowBand[1] * h));
    // After clamping to the photo, a band under five pixels either way gives nothing, so lumas
    // holds at least 25 values below.
    if (x1 - x0 < 4 || y1 - y0 < 4) return std::nullopt;
    std::vector<int> lumas;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const std::uint8_t* p = photo.ScanLine(y) + std::size_t(x) * 3;
            lumas.push_back(Luma(p[2], p[1], p[0]));
        }
    std::sort(lumas.begin(), lumas.end());
    // Ranks instead of extremes keep a few stray pixels from deciding: 200 values give indices 20
    // and 180, and dark 40 with light 160 gives 0.75.
    const int dark = lumas[lumas.size() / 10], light = lumas[lumas.size() * 9 / 10];
    return light > 0 ? double(light - dark) / light : 0.0;
}

}  // namespace

std::optional<double> BrowContrast(const vcl::TBitmap& photo, const FaceGeometry& face) {
    if (face.tilt != 0) return std::nullopt;
    const std::optional<double> left = OneBrow(photo, face, face.leftEye), right = OneBrow(photo, face, face.rightEye);
    if (!left || !right) return left ? left : right;
    return (*left + *right) / 2;
}

}  // namespace qv::assist
