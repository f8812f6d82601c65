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
vcl::TBitmap DrawHead(vcl::TColor hair, vcl::TColor shadow = kShadow) {
    const Ellipse skull{kFace.cx, kFace.cy - 0.3 * kFace.ry, kFace.rx * 1.3, kFace.ry * 1.05};
    const vcl::TBitmap face = DrawPortrait(kW, kH, kFace, hair);
    return MakeBitmap(kW, kH, [&](int x, int y) {
        if (kFace.Inside(x, y)) return face.GetPixel(x, y);
        if (Shade(x, y)) return shadow;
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
    // The box a detector reports for that face.
    using namespace assist::tuning;
    const double boxHeight = 2 * kFace.ry / (kChin - kForeheadTop);
    f.box = {kFace.cx - kFace.rx / (2 * kHalfWidth), kFace.cy - kFace.ry - kForeheadTop * boxHeight, kFace.rx / kHalfWidth,
             boxHeight};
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

// The outline's face reaches as far as the skin, the cheek in a grey shade with it, and no
// further than the wall; the hair is still looked for round the face it was given.
TEST(HeadOnly, OutlineAsWideAsTheSkin) {
    const auto detector = assist::MakeOpenCvDetector();
    // The skin less the same amount in each channel: its colour differences unchanged.
    const vcl::TColor greyShade = vcl::RGBColor(224 - 60, 172 - 60, 140 - 60);
    const auto head = assist::HeadOnly(DrawHead(kPortraitHair, greyShade), Geometry(), *detector);
    ASSERT_TRUE(head.has_value());
    EXPECT_DOUBLE_EQ(head->face.rx, kFace.rx);
    EXPECT_DOUBLE_EQ(head->face.centre.x, kFace.cx);
    const assist::FaceGeometry& o = head->outline;
    // The shade reaches 1.2 half widths right of the middle.
    EXPECT_GT(o.centre.x + o.rx, kFace.cx + 1.1 * kFace.rx);
    EXPECT_NEAR(o.centre.x - o.rx, kFace.cx - kFace.rx, 2.5);
    EXPECT_DOUBLE_EQ(o.Top(), head->face.Top());
    EXPECT_DOUBLE_EQ(o.Chin(), head->face.Chin());
}

// At the threshold the frame gives, the hair is black and nothing of the face is, its brows,
// eyes and shade included (the face's edge may share a pixel or two with the hair's).
TEST(HeadOnly, ItsThresholdTakesTheHairAndNoneOfTheFace) {
    const auto detector = assist::MakeOpenCvDetector();
    const vcl::TBitmap drawn = DrawHead(kPortraitHair);
    auto NextToHair = [&](int x, int y) {
        for (const vcl::TPoint n : {vcl::TPoint{x - 1, y}, vcl::TPoint{x + 1, y}, vcl::TPoint{x, y - 1}, vcl::TPoint{x, y + 1}})
            if (drawn.Contains(n.X, n.Y) && drawn.GetPixel(n.X, n.Y) == kPortraitHair) return true;
        return false;
    };
    const Ellipse inner{kFace.cx, kFace.cy, kFace.rx - 3, kFace.ry - 3};
    {
        const auto head = assist::HeadOnly(DrawHead(kPortraitHair), Geometry(), *detector);
        ASSERT_TRUE(head.has_value());
        ASSERT_TRUE(head->hairThreshold.has_value());
        int hair = 0, face = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const vcl::TColor v = head->picture.GetPixel(x, y);
                const bool black = Luma(vcl::GetRValue(v), vcl::GetGValue(v), vcl::GetBValue(v)) <= *head->hairThreshold;
                hair += black && !kFace.Inside(x, y) && !Shade(x, y);
                face += black && (inner.Inside(x, y) || (Shade(x, y) && !NextToHair(x, y)));
            }
        EXPECT_GT(hair, 500);
        EXPECT_EQ(face, 0);
        // Darker than the threshold in the photo: the brows and eyes the portrait has.
        int darkInFace = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const vcl::TColor v = drawn.GetPixel(x, y);
                darkInFace += inner.Inside(x, y) && Luma(vcl::GetRValue(v), vcl::GetGValue(v), vcl::GetBValue(v)) <= *head->hairThreshold;
            }
        EXPECT_GT(darkInFace, 0);
    }
}

// Hair on both sides of a crown the colours do not call hair (bald, or hair too thin and light)
// is darkened as one piece: Region Grow takes one piece from its seed.
TEST(HeadOnly, HairOnBothSidesDarkenedAsOnePiece) {
    const auto detector = assist::MakeOpenCvDetector();
    const Ellipse skull{kFace.cx, kFace.cy - 0.3 * kFace.ry, kFace.rx * 1.3, kFace.ry * 1.05};
    const vcl::TBitmap face = DrawPortrait(kW, kH, kFace, kPortraitSkin);
    struct Case {
        const char* name;
        double crown;  // hair-free half width of the crown, in face half widths
    } cases[] = {{"bald crown", 0.7}, {"whole head of hair", 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const vcl::TBitmap drawn = MakeBitmap(kW, kH, [&](int x, int y) {
            if (kFace.Inside(x, y)) return face.GetPixel(x, y);
            if (skull.Inside(x, y) && y < kFace.cy)
                return std::abs(x - kFace.cx) < c.crown * kFace.rx ? kPortraitSkin : kPortraitHair;
            return kWall;
        });
        const auto head = assist::HeadOnly(drawn, Geometry(), *detector);
        ASSERT_TRUE(head.has_value());
        const vcl::TBitmap& p = head->picture;
        auto dark = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= kW || y >= kH) return false;
            const vcl::TColor v = p.GetPixel(x, y);
            return Luma(vcl::GetRValue(v), vcl::GetGValue(v), vcl::GetBValue(v)) <= 24;
        };
        // From the hair beside the left temple, through dark pixels, to the hair beside the right.
        const int y = int(kFace.cy - 0.5 * kFace.ry), from = int(kFace.cx - 1.15 * kFace.rx), to = int(kFace.cx + 1.15 * kFace.rx);
        ASSERT_TRUE(dark(from, y));
        ASSERT_TRUE(dark(to, y));
        std::vector<std::uint8_t> seen(std::size_t(kW) * kH, 0);
        std::vector<vcl::TPoint> stack{{from, y}};
        seen[std::size_t(y) * kW + from] = 1;
        while (!stack.empty()) {
            const vcl::TPoint q = stack.back();
            stack.pop_back();
            for (const vcl::TPoint n : {vcl::TPoint{q.X - 1, q.Y}, vcl::TPoint{q.X + 1, q.Y}, vcl::TPoint{q.X, q.Y - 1},
                                        vcl::TPoint{q.X, q.Y + 1}})
                if (dark(n.X, n.Y) && !seen[std::size_t(n.Y) * kW + n.X]) {
                    seen[std::size_t(n.Y) * kW + n.X] = 1;
                    stack.push_back(n);
                }
        }
        EXPECT_TRUE(seen[std::size_t(y) * kW + to]);
        // The face's middle stays as it was.
        EXPECT_LT(DarkShare(p, [](int x, int y) { return kFace.Inside(x, y) && std::abs(x - kFace.cx) < 0.5 * kFace.rx && y < kFace.cy - 0.4 * kFace.ry; }), 0.05);
    }
}


// Dark brown hair has the skin's hue; on a face half in deep shade the skin's lightness spreads
// so far that the hair's is within it. The crown is still hair, not a bald one.
TEST(HeadOnly, HairOfTheSkinsHueOnAFaceHalfInShade) {
    const auto detector = assist::MakeOpenCvDetector();
    const vcl::TColor brown = vcl::RGBColor(56, 40, 31);
    const vcl::TBitmap lit = DrawHead(brown);
    const vcl::TBitmap drawn = MakeBitmap(kW, kH, [&](int x, int y) {
        const vcl::TColor c = lit.GetPixel(x, y);
        if (!kFace.Inside(x, y) || x < kFace.cx) return c;
        return vcl::RGBColor(vcl::GetRValue(c) * 3 / 5, vcl::GetGValue(c) * 3 / 5, vcl::GetBValue(c) * 3 / 5);
    });
    const auto head = assist::HeadOnly(drawn, Geometry(), *detector);
    ASSERT_TRUE(head.has_value());
    EXPECT_GT(DarkShare(head->picture, [](int x, int y) {
        return std::abs(x - kFace.cx) < 0.6 * kFace.rx && y < kFace.cy - kFace.ry - 3 && y > kFace.cy - 1.3 * kFace.ry;
    }), 0.9);
}

// The head cut's cells are coarser than a large photo's pixels: the hairline's cells reach into
// the forehead. Not one pixel of the skin is darkened as hair.
TEST(HeadOnly, NoSkinPixelDarkenedOnALargePhoto) {
    const auto detector = assist::MakeOpenCvDetector();
    constexpr int kScale = 4;
    const vcl::TBitmap small = DrawHead(kPortraitHair);
    const vcl::TBitmap drawn = MakeBitmap(kW * kScale, kH * kScale, [&](int x, int y) { return small.GetPixel(x / kScale, y / kScale); });
    const auto head = assist::HeadOnly(drawn, Geometry().Mapped(0, 0, kScale, kScale), *detector);
    ASSERT_TRUE(head.has_value());
    int darkSkin = 0, skin = 0;
    for (int y = 0; y < drawn.Height(); ++y)
        for (int x = 0; x < drawn.Width(); ++x) {
            if (drawn.GetPixel(x, y) != kPortraitSkin) continue;
            ++skin;
            const vcl::TColor v = head->picture.GetPixel(x, y);
            darkSkin += Luma(vcl::GetRValue(v), vcl::GetGValue(v), vcl::GetBValue(v)) <= 24;
        }
    EXPECT_GT(skin, 1000);
    EXPECT_EQ(darkSkin, 0);
}

}  // namespace
}  // namespace qv::test

#endif  // QUORVALE_WITH_OPENCV
