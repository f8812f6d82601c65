// Parts chosen from their pictures: what a part's ink shows, and the choice among a gallery's.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "assist/BrowLook.h"
#include "assist/PartLooks.h"

namespace qv::test {
namespace {

using assist::PartLook;

constexpr int kW = 40, kH = 24;

// A part: ink where ink(x, y) holds, on a background of its own colour.
vcl::TBitmap Part(const std::function<bool(int, int)>& ink, vcl::TColor colour = vcl::clBlack,
                  vcl::TColor background = vcl::clWhite) {
    vcl::TBitmap b(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) b.SetPixel(x, y, ink(x, y) ? colour : background);
    return b;
}

// A stroke two pixels thick along y = f(x) for x in 4..35.
std::function<bool(int, int)> Stroke(std::function<double(double)> f) {
    return [f](int x, int y) { return x >= 4 && x <= 35 && std::abs(y - f(x)) <= 1.0; };
}
double Bow(double x) { const double t = (x - 19.5) / 15.5; return 1 - t * t; }  // 0 at 4 and 35

const auto kFlat = Stroke([](double) { return 12.0; });
const auto kSmile = Stroke([](double x) { return 6 + 10 * Bow(x); });  // middle below the ends
const auto kFrown = Stroke([](double x) { return 16 - 10 * Bow(x); });
const auto kRising = Stroke([](double x) { return 20 - 0.4 * (x - 4); });  // right end higher
const auto kFalling = Stroke([](double x) { return 20 - 0.4 * (35 - x); });
bool Round(int x, int y) { return (x - 20) * (x - 20) + (y - 12) * (y - 12) <= 81; }

TEST(PartLooks, ShapeOfTheInk) {
    struct Case {
        const char* name;
        vcl::TBitmap part;
        int curveSign, slantSign;
    };
    const std::vector<Case> cases{
        {"flat", Part(kFlat), 0, 0},
        {"smile", Part(kSmile), 1, 0},
        {"frown", Part(kFrown), -1, 0},
        {"rising", Part(kRising), 0, 1},
        {"falling", Part(kFalling), 0, -1},
        // The background is the bottom-left pixel's colour, whatever it is.
        {"smile, white ink on black", Part(kSmile, vcl::clWhite, vcl::clBlack), 1, 0},
    };
    auto sign = [](double v) { return v > 0.02 ? 1 : v < -0.02 ? -1 : 0; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PartLook look = assist::LookOfPart(c.part);
        ASSERT_TRUE(look.ink);
        EXPECT_EQ(sign(look.curve), c.curveSign) << look.curve << " slant " << look.slant;
        EXPECT_EQ(sign(look.slant), c.slantSign) << look.slant;
        EXPECT_LT(look.tallness, 0.6);
    }
    const PartLook round = assist::LookOfPart(Part(Round));
    EXPECT_NEAR(round.tallness, 1.0, 0.01);
    EXPECT_FALSE(assist::LookOfPart(Part([](int, int) { return false; })).ink);
    EXPECT_FALSE(assist::LookOfPart(vcl::TBitmap()).ink);
}

TEST(PartLooks, ColoursOfTheInk) {
    const vcl::TColor blue = vcl::RGBColor(60, 90, 200), red = vcl::RGBColor(200, 30, 30);
    // An eye: a coloured iris round a black pupil.
    vcl::TBitmap eye = Part(Round, blue);
    for (int y = 9; y <= 15; ++y)
        for (int x = 17; x <= 23; ++x) eye.SetPixel(x, y, vcl::clBlack);
    const PartLook look = assist::LookOfPart(eye);
    EXPECT_EQ(look.main, blue);
    ASSERT_TRUE(look.iris.has_value());
    EXPECT_EQ(*look.iris, blue);
    // Black and grey ink has no iris colour.
    EXPECT_FALSE(assist::LookOfPart(Part(Round, vcl::RGBColor(128, 128, 128))).iris.has_value());
    EXPECT_EQ(assist::LookOfPart(Part(Round, red)).main, red);
}

std::vector<PartLook> Looks(const std::vector<vcl::TBitmap>& parts) {
    std::vector<PartLook> looks;
    for (const auto& p : parts) looks.push_back(assist::LookOfPart(p));
    return looks;
}

TEST(PartLooks, MouthSmilesForASmileOnly) {
    struct Case {
        const char* name;
        std::vector<vcl::TBitmap> gallery;
        bool smiling;
        int chosen;
    };
    const vcl::TBitmap empty = Part([](int, int) { return false; });
    const std::vector<Case> cases{
        {"smiling", {Part(kFlat), Part(kFrown), Part(kSmile), Part(Round)}, true, 2},
        {"serious", {Part(kSmile), Part(kFrown), Part(kFlat), Part(Round)}, false, 2},
        {"serious, no flat mouth: not the open one", {Part(kSmile), Part(Round), Part(kFrown)}, false, 0},
        {"a part without ink is never chosen", {empty, Part(kSmile)}, false, 1},
        {"the first of equals", {Part(kFlat), Part(kFlat)}, false, 0},
        {"nothing with ink", {empty, vcl::TBitmap()}, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(assist::ChooseMouth(Looks(c.gallery), c.smiling), c.chosen);
    }
}

TEST(PartLooks, EyesBrowsAndBodyByWhatThePhotoShows) {
    const vcl::TColor blue = vcl::RGBColor(60, 90, 200), brown = vcl::RGBColor(130, 80, 40);
    const auto eyes = Looks({Part(Round, blue), Part(Round, brown), Part(Round)});
    EXPECT_EQ(assist::ChooseEyes(eyes, vcl::RGBColor(50, 35, 25)), 1);  // a dark brown iris
    EXPECT_EQ(assist::ChooseEyes(eyes, vcl::RGBColor(70, 100, 170)), 0);
    EXPECT_EQ(assist::ChooseEyes(eyes, std::nullopt), 0);

    EXPECT_EQ(assist::ChooseBrows(Looks({Part(kRising), Part(kFrown), Part(kFlat), Part(kFalling)})), 2);

    const vcl::TColor navy = vcl::RGBColor(30, 30, 90), red = vcl::RGBColor(200, 30, 30);
    const auto bodies = Looks({Part(Round, red), Part(Round, navy)});
    EXPECT_EQ(assist::ChooseBody(bodies, vcl::RGBColor(20, 25, 60)), 1);
    EXPECT_EQ(assist::ChooseBody(bodies, vcl::RGBColor(160, 40, 50)), 0);
    EXPECT_EQ(assist::ChooseBody(bodies, std::nullopt), -1);  // no clothing seen: no body
}

// A flat stroke `thick` pixels thick: a brow drawn heavy or thin.
std::function<bool(int, int)> FlatStroke(int thick) {
    return [thick](int x, int y) { return x >= 4 && x <= 35 && y >= 12 && y < 12 + thick; };
}

TEST(PartLooks, FaintBrowsDrawnThinDarkOnesHeavyAndLevelAlways) {
    const auto gallery = Looks({Part(kRising), Part(FlatStroke(6)), Part(FlatStroke(2)), Part(FlatStroke(4))});
    struct Case {
        const char* name;
        std::optional<bool> faint;
        int chosen;
    };
    const std::vector<Case> cases{
        {"faint: the thinnest level brow", true, 2},
        {"dark: the heaviest level brow", false, 1},
        // Unknown: the most level; of equals, the first.
        {"not seen", std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(assist::ChooseBrows(gallery, c.faint), c.chosen);
    }
}

// A face of even skin with a brow of the given luma in the band above each eye.
vcl::TBitmap FaceWithBrows(int skin, int brow, assist::FaceGeometry& face) {
    face.box = {20, 20, 100, 100};
    face.leftEye = {50, 60}, face.rightEye = {90, 60};
    vcl::TBitmap photo(140, 140);
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 140; ++x) {
            const bool inBrow = y >= 40 && y < 46 && ((x >= 40 && x <= 60) || (x >= 80 && x <= 100));
            const int l = inBrow ? brow : skin;
            photo.SetPixel(x, y, vcl::RGBColor(std::uint8_t(l), std::uint8_t(l), std::uint8_t(l)));
        }
    return photo;
}

TEST(BrowContrast, HowMuchTheBrowsStandOutFromTheSkin) {
    struct Case {
        const char* name;
        int skin, brow;
        double contrast;
    };
    const std::vector<Case> cases{
        {"black brows on light skin", 200, 40, 0.8},
        {"light brows", 200, 150, 0.25},
        {"no brow to be seen", 180, 180, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        assist::FaceGeometry face;
        const vcl::TBitmap photo = FaceWithBrows(c.skin, c.brow, face);
        const std::optional<double> contrast = assist::BrowContrast(photo, face);
        ASSERT_TRUE(contrast);
        EXPECT_NEAR(*contrast, c.contrast, 0.01);
    }
    // A leaning head's bands lie across its brows: nothing is said.
    assist::FaceGeometry leaning;
    const vcl::TBitmap photo = FaceWithBrows(200, 40, leaning);
    leaning.tilt = 15;
    EXPECT_FALSE(assist::BrowContrast(photo, leaning));
}

// An eye half shut: the round eye with a dark lid across its middle.
bool Lidded(int x, int y) { return Round(x, y) && (y <= 9 || y >= 11); }
bool LidBand(int x, int y) { return Round(x, y) && y >= 10 && y <= 12; }

// Two inks: a coloured one (an iris) and a dark one drawn over it.
vcl::TBitmap TwoInks(const std::function<bool(int, int)>& coloured, const std::function<bool(int, int)>& dark) {
    vcl::TBitmap b = Part(coloured, vcl::RGBColor(60, 90, 200));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (dark(x, y)) b.SetPixel(x, y, vcl::clBlack);
    return b;
}

TEST(PartLooks, OpenEyesUnlessThePhotosAreShut) {
    const vcl::TBitmap open = Part(Round, vcl::RGBColor(60, 90, 200));
    const vcl::TBitmap lidded = TwoInks(Lidded, LidBand);
    const vcl::TBitmap arc = Part(kFrown);  // a shut eye drawn as an arc: no iris
    EXPECT_FALSE(assist::LookOfPart(open).lidded);
    EXPECT_TRUE(assist::LookOfPart(lidded).lidded);
    EXPECT_FALSE(assist::LookOfPart(arc).lidded);
    struct Case {
        const char* name;
        std::vector<vcl::TBitmap> gallery;
        bool open;
        int chosen;
    };
    const std::vector<Case> cases{
        {"open: the open eye, whatever comes first", {lidded, arc, open}, true, 2},
        {"shut: the lidded eye", {open, arc, lidded}, false, 2},
        {"shut, nothing lidded: the eye without an iris", {open, arc}, false, 1},
        {"open, only shut eyes: the first", {arc, lidded}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(assist::ChooseEyes(Looks(c.gallery), vcl::RGBColor(70, 100, 170), c.open), c.chosen);
    }
}

TEST(PartLooks, TwinIsTheMirroredPicture) {
    const std::vector<vcl::TBitmap> parts{Part(kFlat), Part(kRising), Part(kSmile), Part(kFalling)};
    EXPECT_EQ(assist::MirrorTwin(parts, 1), 3);
    EXPECT_EQ(assist::MirrorTwin(parts, 3), 1);
    // A part that is its own mirror has no twin, though an equal copy of it is mirrored too.
    EXPECT_EQ(assist::MirrorTwin({Part(kFlat), Part(kFlat)}, 0), -1);
    EXPECT_EQ(assist::MirrorTwin(parts, 2), -1);
    EXPECT_EQ(assist::MirrorTwin(parts, -1), -1);
    EXPECT_EQ(assist::MirrorTwin(parts, 4), -1);
}

TEST(PartLooks, ChoiceNamesThePartAndItsTwin) {
    assist::FaceLook face;
    face.smiling = true;
    const auto mouth = assist::ChooseByLook(assist::PartKind::Mouth, {"m1", "m2"}, {Part(kFlat), Part(kSmile)}, face);
    ASSERT_TRUE(mouth.has_value());
    EXPECT_EQ(mouth->left, "m2");
    EXPECT_EQ(mouth->right, "m2");

    // Only tilted brows, each the mirror of the other: whichever is chosen brings its twin.
    const auto brows = assist::ChooseByLook(assist::PartKind::Brow, {"up", "down"}, {Part(kRising), Part(kFalling)}, face);
    ASSERT_TRUE(brows.has_value());
    EXPECT_EQ(std::set<std::string>({brows->left, brows->right}), std::set<std::string>({"up", "down"}));

    EXPECT_FALSE(assist::ChooseByLook(assist::PartKind::Body, {"b"}, {Part(Round)}, face).has_value());
    EXPECT_FALSE(assist::ChooseByLook(assist::PartKind::Eye, {"e"}, {vcl::TBitmap()}, face).has_value());
}

}  // namespace
}  // namespace qv::test
