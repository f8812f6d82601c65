// The head-only frame on drawn heads with the OpenCV segmentation: what is darkened as hair,
// what is left as the face, what turns white.
#include <gtest/gtest.h>

#if QUORVALE_WITH_OPENCV

#include "AssistSupport.h"
#include "assist/Rules.h"
#include "assist/opencv/OpenCvDetector.h"
#include "image/Luma.h"

namespace qv::test {
namespace {

constexpr int kW = 212, kH = 160;
const Ellipse kFace{106, 92, 30, 38};
constexpr vcl::TColor kWall = vcl::RGBColor(120, 150, 200);
constexpr vcl::TColor kShadow = vcl::RGBColor(134, 103, 84);  // the skin in shade
constexpr vcl::TColor kClothes = vcl::RGBColor(40, 60, 50);

// The face's right cheek and jaw reach a little beyond the face region the rules are given,
// and lie in shade.
bool Shade(int x, int y) {
    const Ellipse wider{kFace.cx, kFace.cy, kFace.rx * 1.2, kFace.ry};
    return wider.Inside(x, y) && !kFace.Inside(x, y) && x > kFace.cx && y > kFace.cy - 0.2 * kFace.ry;
}

// A head before a wall: hair round the top of the face, the face, its shaded right cheek,
// clothing under the chin.
vcl::TBitmap DrawHead(vcl::TColor hair) {
    const Ellipse skull{kFace.cx, kFace.cy - 0.3 * kFace.ry, kFace.rx * 1.3, kFace.ry * 1.05};
    const vcl::TBitmap face = DrawPortrait(kW, kH, kFace, hair);
    return MakeBitmap(kW, kH, [&](int x, int y) {
        if (kFace.Inside(x, y)) return face.GetPixel(x, y);
        if (Shade(x, y)) return kShadow;
        if (skull.Inside(x, y) && y < kFace.cy) return hair;
        if (y > kFace.cy + kFace.ry && std::abs(x - kFace.cx) < 2 * kFace.rx) return kClothes;
        return kWall;
    });
}

assist::FaceGeometry Geometry() {
    assist::FaceGeometry f;
    f.centre = {kFace.cx, kFace.cy};
    f.rx = kFace.rx;
    f.ry = kFace.ry;
    f.box = {kFace.cx - kFace.rx / 0.86, kFace.cy - kFace.ry - 0.03 * 2 * kFace.ry / 1.07, 2 * kFace.rx / 0.86,
             2 * kFace.ry / 1.07};
    f.leftEye = {kFace.cx - 0.35 * kFace.rx, kFace.cy - 0.2 * kFace.ry};
    f.rightEye = {kFace.cx + 0.35 * kFace.rx, kFace.cy - 0.2 * kFace.ry};
    f.mouth = {kFace.cx, kFace.cy + 0.45 * kFace.ry};
    return f;
}

// Share of the pixels where pick holds that are dark as darkened hair is.
template <class Pick>
double DarkShare(const vcl::TBitmap& b, Pick pick) {
    int dark = 0, all = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            if (!pick(x, y)) continue;
            const vcl::TColor c = b.GetPixel(x, y);
            ++all;
            dark += Luma(vcl::GetRValue(c), vcl::GetGValue(c), vcl::GetBValue(c)) <= 24;
        }
    return all ? double(dark) / all : 0;
}

TEST(HeadOnly, HairDarkenedShadeAndBaldCrownLeftWallWhite) {
    const auto detector = assist::MakeOpenCvDetector();
    struct Case {
        const char* name;
        vcl::TColor hair;
        bool darkened;  // the crown above the forehead
    } cases[] = {
        {"grey hair", vcl::RGBColor(185, 185, 190), true},
        {"dark hair", kPortraitHair, true},
        {"bald crown", kPortraitSkin, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto head = assist::HeadOnly(DrawHead(c.hair), Geometry(), *detector);
        ASSERT_TRUE(head.has_value());
        const vcl::TBitmap& p = head->picture;
        // The crown: a band above the forehead, within the face's width.
        const double crown = DarkShare(p, [](int x, int y) {
            return std::abs(x - kFace.cx) < 0.6 * kFace.rx && y < kFace.cy - kFace.ry - 3 && y > kFace.cy - 1.3 * kFace.ry;
        });
        if (c.darkened) EXPECT_GT(crown, 0.9);
        else EXPECT_LT(crown, 0.1);
        // The shade is the face's, not hair, whatever the hair.
        EXPECT_LT(DarkShare(p, Shade), 0.1);
        // The wall far from the head is white.
        for (const vcl::TPoint corner : {vcl::TPoint{4, 4}, vcl::TPoint{kW - 5, 4}, vcl::TPoint{4, kH / 2}})
            EXPECT_EQ(p.GetPixel(corner.X, corner.Y), vcl::RGBColor(255, 255, 255)) << corner.X << "," << corner.Y;
    }
}

}  // namespace
}  // namespace qv::test

#endif  // QUORVALE_WITH_OPENCV
