#pragma once
// A drawn portrait and a detector that finds its face by colour, so the assistant's rules and
// menu can be tested without a trained detector.
#include <cmath>
#include <memory>
#include <vector>

#include "TestSupport.h"
#include "assist/FaceGeometry.h"
#include "platform/Color.h"

namespace qv::test {

inline constexpr vcl::TColor kPortraitSkin = vcl::RGBColor(224, 172, 140);
inline constexpr vcl::TColor kPortraitHair = vcl::RGBColor(45, 35, 30);
inline constexpr vcl::TColor kPortraitBackground = vcl::RGBColor(170, 190, 215);

// A face region (ellipse) in a picture.
struct Ellipse {
    double cx, cy, rx, ry;
    bool Inside(double x, double y) const {
        const double dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1;
    }
};

// Background, a head of hair (an ellipse reaching above and beside the face), the face, two
// dark eyes and a red mouth. hair: the hair colour.
inline vcl::TBitmap DrawPortrait(int w, int h, const Ellipse& face, vcl::TColor hair = kPortraitHair) {
    const Ellipse head{face.cx, face.cy - 0.25 * face.ry, face.rx * 1.15, face.ry * 1.05};
    const Ellipse leftEye{face.cx - 0.35 * face.rx, face.cy - 0.2 * face.ry, 0.12 * face.rx, 0.06 * face.ry};
    const Ellipse rightEye{face.cx + 0.35 * face.rx, face.cy - 0.2 * face.ry, 0.12 * face.rx, 0.06 * face.ry};
    const Ellipse mouth{face.cx, face.cy + 0.45 * face.ry, 0.25 * face.rx, 0.06 * face.ry};
    return MakeBitmap(w, h, [&](int x, int y) {
        if (leftEye.Inside(x, y) || rightEye.Inside(x, y)) return vcl::RGBColor(30, 20, 20);
        if (mouth.Inside(x, y)) return vcl::RGBColor(170, 60, 60);
        if (face.Inside(x, y)) return kPortraitSkin;
        if (head.Inside(x, y) && y < face.cy) return hair;
        return kPortraitBackground;
    });
}

// Finds "the face" as the bounding box of the pixels of exactly the portrait's skin colour,
// and reports it as a detector box whose average face region is that bounding box.
class SkinKeyDetector : public assist::FeatureDetector {
public:
    std::vector<assist::FaceCandidate> Faces(const vcl::TBitmap& picture) override {
        ++calls;
        int l = picture.Width(), t = picture.Height(), r = -1, b = -1;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                if (picture.GetPixel(x, y) == kPortraitSkin) {
                    l = std::min(l, x);
                    r = std::max(r, x);
                    t = std::min(t, y);
                    b = std::max(b, y);
                }
        if (r < 0) return {};
        // Inverse of the average face region of a box: width 0.86 w, from 0.03 h to 1.10 h.
        const double w = (r - l + 1) / 0.86, h = (b - t + 1) / 1.07;
        const double x = (l + r + 1) / 2.0 - w / 2, y = t - 0.03 * h;
        return {{vcl::TRect{int(std::lround(x)), int(std::lround(y)), int(std::lround(x + w)), int(std::lround(y + h))}, 10}};
    }
    std::vector<vcl::TRect> Eyes(const vcl::TBitmap&, const vcl::TRect&) override { return {}; }
    assist::MouthFinding Mouths(const vcl::TBitmap&, const vcl::TRect&) override { return {}; }
    int calls = 0;
};

// Installs a detector for the test's life; none afterwards.
class DetectorScope {
public:
    explicit DetectorScope(std::unique_ptr<assist::FeatureDetector> d) { assist::SetDetector(std::move(d)); }
    ~DetectorScope() { assist::SetDetector(nullptr); }
};

// The pixels a closed outline of 3n + 1 points fills as the Bezier and skin-fill commands do:
// yellow curve, fill from the points' mean (the closing point counted), border and fill both
// counted as inside.
inline std::vector<bool> FilledOutline(const std::vector<vcl::TPoint>& clicked, int w, int h) {
    std::vector<vcl::TPoint> pts = clicked;
    pts.push_back(clicked.front());
    vcl::TBitmap b(w, h);
    vcl::TCanvas c = b.Canvas();
    c.Pen().Color = vcl::RGBColor(255, 255, 0);
    c.PolyBezier(pts);
    long sx = 0, sy = 0;
    for (const auto& p : pts) {
        sx += p.X;
        sy += p.Y;
    }
    c.Brush().Color = vcl::RGBColor(252, 241, 160);
    c.FloodFill(int(sx / long(pts.size())), int(sy / long(pts.size())), vcl::RGBColor(255, 255, 0), vcl::TFillStyle::Border);
    std::vector<bool> inside(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) inside[std::size_t(y) * w + x] = b.GetPixel(x, y) != vcl::clWhite;
    return inside;
}

// Intersection over union of a filled outline and an ellipse, over a w x h picture.
inline double OutlineIoU(const std::vector<vcl::TPoint>& clicked, const Ellipse& truth, int w, int h) {
    const std::vector<bool> filled = FilledOutline(clicked, w, h);
    int both = 0, either = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool a = filled[std::size_t(y) * w + x], b = truth.Inside(x, y);
            both += a && b;
            either += a || b;
        }
    return either ? double(both) / either : 0;
}

}  // namespace qv::test
