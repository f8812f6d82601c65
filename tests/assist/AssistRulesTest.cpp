// The assistant's own rules on drawn portraits: framing, threshold, seed, outline, parts.
#include <gtest/gtest.h>

#include "AssistSupport.h"
#include "assist/HeadFit.h"
#include "assist/HeadShape.h"
#include "assist/Rules.h"
#include "image/Luma.h"
#include "region/Threshold.h"

namespace qv::test {
namespace {

using assist::FaceGeometry;

// The face geometry the skin-key detector reports for a drawn portrait.
FaceGeometry GeometryOf(const vcl::TBitmap& picture) {
    SkinKeyDetector detector;
    const auto g = assist::FindFace(picture, detector);
    EXPECT_TRUE(g.has_value());
    return g.value_or(FaceGeometry{});
}

vcl::TBitmap Binarise(const vcl::TBitmap& picture, int threshold) {
    vcl::TBitmap out(picture.Width(), picture.Height());
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const vcl::TColor c = picture.GetPixel(x, y);
            out.SetPixel(x, y, Luma(vcl::GetRValue(c), vcl::GetGValue(c), vcl::GetBValue(c)) > threshold ? vcl::clWhite : vcl::clBlack);
        }
    return out;
}

TEST(AssistFrame, CropHasTheWorkingShapeStaysInsideAndHoldsHairAndChin) {
    struct Case {
        int w, h;
        Ellipse face;
    };
    const Case cases[] = {
        {1000, 1400, {500, 400, 120, 150}},  // head and shoulders
        {1000, 2200, {560, 360, 150, 185}},  // full length
        {3000, 2000, {2600, 300, 200, 250}},  // off to a side, near the top
        {800, 600, {100, 120, 60, 80}},      // face at the top-left corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " face at " << c.face.cx << "," << c.face.cy);
        FaceGeometry g;
        g.centre = {c.face.cx, c.face.cy};
        g.rx = c.face.rx;
        g.ry = c.face.ry;
        const auto frame = assist::FrameAroundFace(c.w, c.h, g);
        ASSERT_TRUE(frame.has_value());
        EXPECT_GE(frame->Left, 0);
        EXPECT_GE(frame->Top, 0);
        EXPECT_LE(frame->Right, c.w);
        EXPECT_LE(frame->Bottom, c.h);
        EXPECT_NEAR(double(frame->Width()) / frame->Height(), 212.0 / 160.0, 0.01);
        // The face region and some room above it lie inside wherever the photo allows.
        EXPECT_LE(frame->Left, c.face.cx - c.face.rx);
        EXPECT_GE(frame->Right, c.face.cx + c.face.rx);
        EXPECT_LE(frame->Top, std::max(0.0, c.face.cy - c.face.ry * 1.4));
        EXPECT_GE(frame->Bottom, std::min(double(c.h), c.face.cy + c.face.ry));
    }
}

TEST(AssistFrame, FaceFillingThePhotoOpensItWhole) {
    FaceGeometry g;
    g.centre = {106, 85};
    g.rx = 40;
    g.ry = 55;
    EXPECT_FALSE(assist::FrameAroundFace(212, 160, g).has_value());
    // The same face in a much larger picture is framed.
    EXPECT_TRUE(assist::FrameAroundFace(800, 600, g).has_value());
    // A tall crop round the head: a frame of the working shape as wide as the photo would cut
    // off the forehead and the hair above it.
    FaceGeometry head;
    head.centre = {180, 240};
    head.rx = 150;
    head.ry = 160;
    EXPECT_FALSE(assist::FrameAroundFace(360, 440, head).has_value());
}

TEST(AssistFrame, CropCopiesTheRectangle) {
    const vcl::TBitmap photo = MakeBitmap(30, 20, [](int x, int y) { return vcl::RGBColor(std::uint8_t(x), std::uint8_t(y), 7); });
    const vcl::TBitmap crop = assist::CropBitmap(photo, {5, 3, 25, 18});
    ASSERT_EQ(crop.Width(), 20);
    ASSERT_EQ(crop.Height(), 15);
    EXPECT_EQ(crop.GetPixel(0, 0), photo.GetPixel(5, 3));
    EXPECT_EQ(crop.GetPixel(19, 14), photo.GetPixel(24, 17));
}

// Drawn portraits of several sizes and places on the working picture.
const Ellipse kFaces[] = {{106, 95, 42, 55}, {90, 100, 35, 48}, {120, 90, 50, 60}};

TEST(AssistHair, ThresholdMakesHairBlackAndFaceWhite) {
    for (const Ellipse& f : kFaces) {
        const vcl::TBitmap picture = DrawPortrait(212, 160, f);
        const auto t = assist::ProposeThreshold(picture, GeometryOf(picture));
        ASSERT_TRUE(t.has_value());
        EXPECT_GE(*t, Luma(45, 35, 30));
        EXPECT_LT(*t, Luma(224, 172, 140));
        // Leaning to the hair: the light background stays white.
        EXPECT_LT(*t, Luma(170, 190, 215));
    }
}

TEST(AssistHair, SeedLiesInTheHairOutsideTheFace) {
    for (const Ellipse& f : kFaces) {
        const vcl::TBitmap picture = DrawPortrait(212, 160, f);
        const FaceGeometry g = GeometryOf(picture);
        const vcl::TBitmap binarised = Binarise(picture, *assist::ProposeThreshold(picture, g));
        const auto seed = assist::ProposeSeed(binarised, g);
        ASSERT_TRUE(seed.has_value());
        EXPECT_TRUE(seed->darkHair);
        EXPECT_EQ(picture.GetPixel(seed->point.X, seed->point.Y), kPortraitHair);
        EXPECT_FALSE(f.Inside(seed->point.X, seed->point.Y));
    }
}

TEST(AssistHair, LightHairGetsASeedThatGrowsNothing) {
    const Ellipse f = kFaces[0];
    const vcl::TBitmap picture = DrawPortrait(212, 160, f, vcl::RGBColor(235, 230, 220));
    const FaceGeometry g = GeometryOf(picture);
    const auto t = assist::ProposeThreshold(picture, g);
    ASSERT_TRUE(t.has_value());
    EXPECT_LT(*t, Luma(224, 172, 140));  // the face stays white
    const vcl::TBitmap binarised = Binarise(picture, *t);
    const auto seed = assist::ProposeSeed(binarised, g);
    ASSERT_TRUE(seed.has_value());
    EXPECT_FALSE(seed->darkHair);
    const vcl::TPoint p = seed->point;
    for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        EXPECT_EQ(binarised.GetPixel(p.X + dx, p.Y + dy), vcl::clWhite);
    EXPECT_FALSE(f.Inside(p.X, p.Y));
}

TEST(AssistHair, FaceAtThePictureTopLeavesNoBandToSearch) {
    FaceGeometry g;
    g.centre = {100, 40};
    g.rx = 40;
    g.ry = 45;  // forehead at -5
    const vcl::TBitmap picture(212, 160);
    EXPECT_FALSE(assist::ProposeThreshold(picture, g).has_value());
    EXPECT_FALSE(assist::ProposeSeed(picture, g).has_value());
}

TEST(AssistOutline, FilledOutlineMatchesTheFaceRegion) {
    for (const Ellipse& f : kFaces) {
        const vcl::TBitmap picture = DrawPortrait(212, 160, f);
        const auto points = assist::ProposeOutline(GeometryOf(picture), 212, 160);
        ASSERT_EQ(points.size(), 12u);
        EXPECT_GE(OutlineIoU(points, f, 212, 160), 0.85);
    }
}

TEST(AssistOutline, PointsStayOnThePicture) {
    FaceGeometry g;
    g.centre = {200, 150};
    g.rx = 40;
    g.ry = 50;
    for (const vcl::TPoint& p : assist::ProposeOutline(g, 212, 160)) {
        EXPECT_GE(p.X, 0);
        EXPECT_LE(p.X, 211);
        EXPECT_GE(p.Y, 0);
        EXPECT_LE(p.Y, 159);
    }
}

TEST(AssistParts, EyesAndBrowsInTheUpperHalfMouthInTheLower) {
    for (const Ellipse& f : kFaces) {
        const vcl::TBitmap picture = DrawPortrait(212, 160, f);
        const FaceGeometry g = GeometryOf(picture);
        const assist::PartCentres c = assist::PlaceParts(g, assist::PartBox::Whole(40, 25), assist::PartBox::Whole(46, 14), assist::PartBox::Whole(46, 14));
        for (assist::PointD p : {c.leftEye, c.rightEye, c.leftBrow, c.rightBrow}) {
            EXPECT_LT(p.y, f.cy);
            EXPECT_GT(p.y, f.cy - f.ry);
        }
        EXPECT_GT(c.mouth.y, f.cy);
        EXPECT_LT(c.mouth.y, f.cy + f.ry);
        EXPECT_LT(c.leftEye.x, f.cx);
        EXPECT_GT(c.rightEye.x, f.cx);
        // A 25-pixel eye and a 14-pixel brow stamped there do not overlap.
        EXPECT_LE(c.leftBrow.y + 7, c.leftEye.y - 12.5);
    }
}

// Where a part's ink lands when it is stamped at a centre: columns and rows, inclusive.
struct Inked {
    int left, right, top, bottom;
};
Inked InkAt(assist::PointD centre, const assist::PartBox& part) {
    const vcl::TPoint corner = assist::StampCorner(centre, part.width, part.height);
    return {corner.X + part.inkLeft, corner.X + part.inkRight, corner.Y + part.inkTop, corner.Y + part.inkBottom};
}

TEST(AssistParts, BrowsApartAndAboveTheirEyes) {
    const assist::PartBox eye{40, 25, 3, 37, 1, 22}, wideBrow{46, 14, 2, 43, 3, 9};
    const assist::PartBox leftBrow{46, 14, 3, 44, 1, 10}, rightBrow{46, 14, 1, 42, 1, 10};
    struct Case {
        const char* name;
        double eyeGap;  // between the eye centres
        assist::PartBox left, right;
    };
    const std::vector<Case> cases{
        {"eyes far apart", 70, wideBrow, wideBrow},
        {"eyes as far apart as a brow is wide", 42, wideBrow, wideBrow},
        {"eyes close together", 30, wideBrow, wideBrow},
        {"an odd gap, twins with ink off centre", 37, leftBrow, rightBrow},
        {"eyes on top of each other", 0, leftBrow, rightBrow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaceGeometry g = assist::GeometryFromBox({60, 30, 90, 90});
        g.leftEye = {105 - c.eyeGap / 2, 66.5};
        g.rightEye = {105 + c.eyeGap / 2, 66.5};
        const assist::PartCentres at = assist::PlaceParts(g, eye, c.left, c.right);
        const Inked l = InkAt(at.leftBrow, c.left), r = InkAt(at.rightBrow, c.right);
        EXPECT_GE(r.left - l.right - 1, 2) << "blank columns between the brows";
        for (auto [brow, eyeAt] : {std::pair{l, g.leftEye}, std::pair{r, g.rightEye}})
            EXPECT_LT(brow.bottom + 1, InkAt(eyeAt, eye).top) << "a blank row between brow and eye";
        // Far enough apart already: each brow straight above its eye.
        if (c.eyeGap >= 70) {
            EXPECT_DOUBLE_EQ(at.leftBrow.x, g.leftEye.x);
        }
    }
}

TEST(AssistSeed, InTheLargestPieceOfHairThatKeepsTheFace) {
    const FaceGeometry g = assist::GeometryFromBox({76, 40, 60, 60});
    struct Piece {
        int x0, y0, x1, y1;
    };
    struct Case {
        const char* name;
        std::vector<Piece> black;
        std::optional<vcl::TPoint> seed;  // nearest the middle above the forehead
    };
    // The middle above the forehead: a tenth of the half height over its top.
    const int aimY = int(std::lround(g.Top() - 0.1 * g.ry));
    ASSERT_EQ(int(std::lround(g.centre.x)), 106);
    ASSERT_GT(aimY, 30);
    const std::vector<Case> cases{
        {"one piece over the head", {{70, 20, 140, 40}}, vcl::TPoint{106, std::min(aimY, 39)}},
        {"the larger of two", {{10, 10, 20, 20}, {90, 5, 120, 30}}, vcl::TPoint{106, 29}},
        {"the largest takes the bottom-left pixel: the next", {{0, 100, 100, 160}, {90, 5, 120, 30}}, vcl::TPoint{106, 29}},
        {"no black", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const vcl::TBitmap picture = MakeBitmap(212, 160, [&](int x, int y) {
            for (const Piece& p : c.black)
                if (x >= p.x0 && x < p.x1 && y >= p.y0 && y < p.y1) return vcl::clBlack;
            return vcl::clWhite;
        });
        const std::optional<vcl::TPoint> seed = assist::SeedInTheHair(picture, g);
        ASSERT_EQ(seed.has_value(), c.seed.has_value());
        if (seed) {
            EXPECT_EQ(seed->X, c.seed->X);
            EXPECT_EQ(seed->Y, c.seed->Y);
        }
    }
}

// A leaning head's skull, face, neck and hair zone are the upright head's, turned with it.
TEST(AssistHead, LeansWithTheFace) {
    FaceGeometry upright = assist::GeometryFromBox({76, 40, 60, 60});
    FaceGeometry leaning = upright;
    leaning.tilt = 25;
    const assist::HeadShape straight(upright), turned(leaning);
    int inHead = 0;
    for (int y = 0; y < 160; y += 3)
        for (int x = 0; x < 212; x += 3) {
            const assist::PointD p = leaning.Leaning({double(x), double(y)});
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            EXPECT_EQ(turned.InHead(p.x, p.y), straight.InHead(x, y));
            EXPECT_EQ(turned.InFace(p.x, p.y), straight.InFace(x, y));
            EXPECT_EQ(turned.InHairZone(p.x, p.y), straight.InHairZone(x, y));
            EXPECT_EQ(turned.BesideTheNeck(p.x, p.y), straight.BesideTheNeck(x, y));
            inHead += straight.InHead(x, y);
        }
    EXPECT_GT(inHead, 100);
}

// Hair hangs from the crown: of three pieces of hair, the one over the forehead and the one
// joined to it down the temple stay; a piece beside the jaw alone goes, upright or leaning.
TEST(AssistHead, HairKeptOnlyWhereItHangsFromTheCrown) {
    for (const double tilt : {0.0, 20.0}) {
        SCOPED_TRACE(tilt);
        FaceGeometry f = assist::GeometryFromBox({76, 40, 60, 60});
        f.tilt = tilt;
        const assist::HeadShape head(f);
        constexpr int w = 212, h = 160;
        std::vector<std::uint8_t> hair(std::size_t(w) * h, 0), want(hair.size(), 0);
        auto paint = [&](double ux0, double ux1, double uy0, double uy1, bool kept) {
            for (double uy = uy0; uy <= uy1; uy += 0.4 / f.ry)
                for (double ux = ux0; ux <= ux1; ux += 0.4 / f.rx) {
                    const assist::PointD p = f.Leaning({f.centre.x + ux * f.rx, f.centre.y + uy * f.ry});
                    const std::size_t i = std::size_t(std::lround(p.y)) * w + std::size_t(std::lround(p.x));
                    hair[i] = 1, want[i] = kept;
                }
        };
        paint(-0.8, 0.8, -1.3, -1.1, true);    // over the forehead
        paint(0.8, 1.1, -1.3, -0.2, true);     // down the right temple, joined to it
        paint(-1.3, -1.05, 0.3, 0.7, false);  // beside the left jaw, alone
        assist::KeepHairFromTheCrown(hair, head, w, h);
        EXPECT_EQ(hair, want);
    }
}

TEST(AssistOutline, LeansWithTheFace) {
    FaceGeometry g = assist::GeometryFromBox({60, 20, 90, 90});
    const std::vector<vcl::TPoint> upright = assist::ProposeOutline(g, 212, 160);
    g.tilt = 20;  // clockwise: the forehead goes right, the chin left
    const std::vector<vcl::TPoint> leaning = assist::ProposeOutline(g, 212, 160);
    EXPECT_GT(leaning[0].X, upright[0].X + 10);
    EXPECT_LT(leaning[6].X, upright[6].X - 10);
    EXPECT_GT(leaning[3].Y, upright[3].Y + 10);  // the right cheek goes down
}

TEST(AssistParts, StampCornerCentresThePart) {
    EXPECT_EQ(assist::StampCorner({50, 40}, 40, 25), (vcl::TPoint{30, 28}));
    EXPECT_EQ(assist::StampCorner({10.4, 5.6}, 1, 1), (vcl::TPoint{10, 5}));
}

TEST(AssistParts, ChoiceTakesTheFirstBitmapAndItsTwin) {
    struct Case {
        std::vector<std::string> captions;
        std::optional<assist::PartChoice> expected;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{"a.jpg", "b.gif"}, std::nullopt},
        {{"a.jpg", "b.bmp", "c.bmp"}, assist::PartChoice{"b.bmp", "b.bmp"}},
        {{"brow_left.bmp", "brow_right.bmp"}, assist::PartChoice{"brow_left.bmp", "brow_right.bmp"}},
        {{"Brow_LEFT.BMP", "brow_Right.bmp"}, assist::PartChoice{"Brow_LEFT.BMP", "brow_Right.bmp"}},
        {{"brow_left.bmp", "other.bmp"}, assist::PartChoice{"brow_left.bmp", "brow_left.bmp"}},
    };
    for (const Case& c : cases) {
        const auto got = assist::ChoosePart(c.captions);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(got->left, c.expected->left);
            EXPECT_EQ(got->right, c.expected->right);
        }
    }
}

TEST(AssistFace, PicksTheSkinColouredFaceAndPlacesFeatures) {
    // Two candidate boxes of equal size and votes: the one over skin wins; a lone vote does not.
    class TwoFaces : public assist::FeatureDetector {
    public:
        std::vector<assist::FaceCandidate> Faces(const vcl::TBitmap&) override {
            return {{{0, 0, 60, 60}, 5}, {{100, 50, 160, 110}, 5}, {{100, 150, 130, 180}, 1}};
        }
        std::vector<vcl::TRect> Eyes(const vcl::TBitmap&, const vcl::TRect&) override {
            // One plausible eye on the left, one implausible box at the chin.
            return {{112, 68, 124, 76}, {125, 100, 135, 108}};
        }
        assist::MouthFinding Mouths(const vcl::TBitmap&, const vcl::TRect&) override { return {{{120, 92, 140, 100}}}; }
    } detector;
    const vcl::TBitmap picture = MakeBitmap(200, 160, [](int x, int y) {
        return x >= 100 && x < 160 && y >= 50 && y < 110 ? kPortraitSkin : vcl::RGBColor(90, 120, 200);
    });
    const auto g = assist::FindFace(picture, detector);
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->box.x, 100);
    EXPECT_EQ(g->leftEye.x, 118);
    EXPECT_EQ(g->leftEye.y, 72);
    EXPECT_EQ(g->rightEye.y, 72);  // level with the one found
    EXPECT_FALSE(g->eyesFound);
    EXPECT_TRUE(g->mouthFound);
    EXPECT_EQ(g->mouth.y, 96);
}

TEST(AssistFace, NothingWithoutAFace) {
    SkinKeyDetector detector;
    EXPECT_FALSE(assist::FindFace(vcl::TBitmap(50, 50), detector).has_value());
    EXPECT_FALSE(assist::FindFace(vcl::TBitmap(), detector).has_value());
}

}  // namespace
}  // namespace qv::test
