#include "FaceGeometry.h"

#include <cmath>
#include <limits>

#include "Tuning.h"
#include "ops/SkinSegmentation.h"

namespace qv::assist {

namespace {

using namespace tuning;

BoxD ToBox(const vcl::TRect& r) { return {double(r.Left), double(r.Top), double(r.Width()), double(r.Height())}; }

bool IsSkin(const vcl::TBitmap& picture, int x, int y) {
    const std::uint8_t* p = picture.ScanLine(y) + std::size_t(x) * 3;
    return IsSkinYCbCr(p[2], p[1], p[0]) || IsSkinHsv(p[2], p[1], p[0]);
}

// Share of skin-coloured pixels in the middle of a face box (forehead, cheeks, nose), sampled
// on a grid of about 20 x 20.
double SkinShare(const vcl::TBitmap& picture, const BoxD& box) {
    const int x0 = std::max(0, int(box.x + box.w * 0.25)), x1 = std::min(picture.Width(), int(box.x + box.w * 0.75));
    const int y0 = std::max(0, int(box.y + box.h * 0.2)), y1 = std::min(picture.Height(), int(box.y + box.h * 0.8));
    if (x1 <= x0 || y1 <= y0) return 0;
    const int step = std::max(1, std::min(x1 - x0, y1 - y0) / 20);
    int skin = 0, all = 0;
    for (int y = y0; y < y1; y += step)
        for (int x = x0; x < x1; x += step) {
            ++all;
            skin += IsSkin(picture, x, y);
        }
    return all ? double(skin) / all : 0;
}

double Distance(PointD a, PointD b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The candidate whose centre lies inside the window (fractions of the face box) nearest to
// the expected point; nothing when none does.
std::optional<BoxD> Nearest(const std::vector<vcl::TRect>& candidates, const BoxD& face, PointD expected,
                            double x0, double x1, double y0, double y1, double minW, double maxW) {
    std::optional<BoxD> best;
    double bestDistance = std::numeric_limits<double>::max();
    for (const vcl::TRect& r : candidates) {
        const BoxD b = ToBox(r);
        const double fx = (b.cx() - face.x) / face.w, fy = (b.cy() - face.y) / face.h, fw = b.w / face.w;
        if (fx < x0 || fx > x1 || fy < y0 || fy > y1 || fw < minW || fw > maxW) continue;
        const double d = Distance({b.cx(), b.cy()}, expected);
        if (d < bestDistance) {
            bestDistance = d;
            best = b;
        }
    }
    return best;
}

}  // namespace

bool FaceGeometry::Inside(double x, double y) const {
    if (rx <= 0 || ry <= 0) return false;
    const double dx = (x - centre.x) / rx, dy = (y - centre.y) / ry;
    return dx * dx + dy * dy <= 1;
}

PointD FaceGeometry::Leaning(PointD p) const {
    if (tilt == 0) return p;
    const double a = tilt * 3.14159265358979 / 180, dx = p.x - centre.x, dy = p.y - centre.y;
    // Rows run down: this turn is clockwise as the picture is seen.
    return {centre.x + dx * std::cos(a) - dy * std::sin(a), centre.y + dx * std::sin(a) + dy * std::cos(a)};
}

FaceGeometry FaceGeometry::Mapped(double originX, double originY, double scaleX, double scaleY) const {
    auto map = [&](PointD p) { return PointD{(p.x - originX) * scaleX, (p.y - originY) * scaleY}; };
    FaceGeometry g = *this;
    g.box = {(box.x - originX) * scaleX, (box.y - originY) * scaleY, box.w * scaleX, box.h * scaleY};
    g.leftEye = map(leftEye);
    g.rightEye = map(rightEye);
    g.mouth = map(mouth);
    g.centre = map(centre);
    g.rx = rx * scaleX;
    g.ry = ry * scaleY;
    return g;
}

FaceGeometry GeometryFromBox(const BoxD& box) {
    FaceGeometry g;
    g.box = box;
    g.leftEye = {box.x + box.w * kEyeX, box.y + box.h * kEyeY};
    g.rightEye = {box.x + box.w * (1 - kEyeX), box.y + box.h * kEyeY};
    g.mouth = {box.cx(), box.y + box.h * kMouthY};
    const double top = box.y + box.h * kForeheadTop, chin = box.y + box.h * kChin;
    g.centre = {box.cx(), (top + chin) / 2};
    g.rx = box.w * kHalfWidth;
    g.ry = (chin - top) / 2;
    return g;
}

std::optional<FaceGeometry> FindFace(const vcl::TBitmap& picture, FeatureDetector& detector) {
    if (picture.Empty()) return std::nullopt;
    const std::vector<FaceCandidate> faces = detector.Faces(picture);
    std::optional<FaceCandidate> chosen;
    double bestScore = -1;
    for (const FaceCandidate& c : faces) {
        const vcl::TRect& r = c.box;
        if (r.Width() <= 0 || r.Height() <= 0) continue;
        // The detector's belief first (a false face gathers few hits), then size and skin.
        const double score = std::max(1, c.votes) * std::sqrt(double(r.Width()) * r.Height()) *
                             (0.25 + SkinShare(picture, ToBox(r)));
        if (score > bestScore) {
            bestScore = score;
            chosen = c;
        }
    }
    if (!chosen) return std::nullopt;

    FaceGeometry g = GeometryFromBox(ToBox(chosen->box));
    if (chosen->tilt != 0) {
        // The features' searches look at an upright face: a leaning one keeps its average
        // features, turned with it.
        g.tilt = chosen->tilt;
        g.leftEye = g.Leaning(g.leftEye), g.rightEye = g.Leaning(g.rightEye), g.mouth = g.Leaning(g.mouth);
        return g;
    }
    const vcl::TRect face = chosen->box;
    const BoxD& box = g.box;
    const std::vector<vcl::TRect> eyes = detector.Eyes(picture, face);
    const auto left = Nearest(eyes, box, g.leftEye, kEyeWindow[0], kEyeWindow[1], kEyeWindow[2], kEyeWindow[3], kEyeWidths[0], kEyeWidths[1]);
    const auto right = Nearest(eyes, box, g.rightEye, 1 - kEyeWindow[1], 1 - kEyeWindow[0], kEyeWindow[2], kEyeWindow[3], kEyeWidths[0], kEyeWidths[1]);
    if (left) g.leftEye = {left->cx(), left->cy()};
    if (right) g.rightEye = {right->cx(), right->cy()};
    // One eye found: the other sits level with it.
    if (left && !right) g.rightEye.y = g.leftEye.y;
    if (right && !left) g.leftEye.y = g.rightEye.y;
    g.eyesFound = left && right;

    const MouthFinding mouths = detector.Mouths(picture, face);
    const auto mouth = Nearest(mouths.boxes, box, g.mouth, kMouthWindow[0], kMouthWindow[1], kMouthWindow[2], kMouthWindow[3], kMouthWidths[0], kMouthWidths[1]);
    if (mouth) g.mouth = {mouth->cx(), mouth->cy()};
    g.mouthFound = mouth.has_value();
    g.smiling = mouths.smiling;

    // Two eyes found: they say better than the box where the middle of the face is.
    if (g.eyesFound) g.centre.x = (g.centre.x + (g.leftEye.x + g.rightEye.x) / 2) / 2;
    return g;
}

}  // namespace qv::assist
