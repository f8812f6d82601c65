// Skin segmentation by HSV and by YCbCr: the two rules at their bounds, and the shared frame
// that whitens the work image and paints skin positions of the feature pane.
#include <gtest/gtest.h>

#include "OpsPanes.h"
#include "TestSupport.h"
#include "ops/ColorReverseGrayscale.h"
#include "ops/SkinSegmentation.h"

using namespace vcl;

namespace {

// Checks the two skin rules on single colours, then runs the segmentation that takes either rule
// as a function. One table supplies both the colours and the expected verdicts, and kRules pairs
// each rule with its column of that table, so the same checks run for both. Segmentation reads its
// colours from the work pane, whitens that pane and paints skin positions white in the feature
// pane, which makes the order of reading and clearing matter. AllWhite is the shared check for a
// cleared or fully painted picture.
struct SkinCase {
    std::uint8_t r, g, b;
    bool hsv, ycbcr;
};

// Neighbouring rows straddle a bound by one step of one channel: blue 37 gives S = (100 - 37) /
// 100 = 0.63, still skin, and blue 36 gives 0.64, which is not. Row order matters too, because the
// segmentation test uses the column of a pixel as index into this table.
const SkinCase kSkinCases[] = {
    {224, 172, 140, true, true},
    {90, 60, 40, true, true},     // V = 90/255, just inside
    {89, 60, 40, false, true},    // V = 89/255, just outside
    {100, 80, 37, true, true},    // S = 0.63
    {100, 80, 36, false, true},   // S = 0.64
    {100, 90, 77, true, true},    // S = 0.23
    {100, 90, 78, false, true},   // S = 0.22
    {200, 100, 50, false, false}, // S = 0.75, Cr about 182
    {100, 37, 40, false, true},   // blue above green
    {10, 0, 0, false, true},      // Cr = 133
    {11, 1, 1, false, true},      // Cr = 133 once stored
    {91, 1, 1, false, true},      // Cr = 173 once stored
    {255, 255, 255, false, false},
    {0, 0, 0, false, false},
    {128, 128, 128, false, false},
    {255, 0, 0, false, false},
    {0, 0, 255, false, false},
    {200, 150, 100, true, true},
};

std::vector<TColor> TableColours() {
    std::vector<TColor> colours;
    for (const auto& c : kSkinCases) colours.push_back(RGBColor(c.r, c.g, c.b));
    return colours;
}

struct Rule {
    const char* name;
    qv::SkinRule isSkin;
    // A pointer to member, so a loop over the rules can pick the hsv or the ycbcr verdict of a row
    // with .* and needs no branch.
    bool SkinCase::*expected;
};
const Rule kRules[] = {{"HSV", qv::IsSkinHsv, &SkinCase::hsv}, {"YCbCr", qv::IsSkinYCbCr, &SkinCase::ycbcr}};

// True for a picture without pixels as well, so a caller that needs a certain size has to check it
// separately.
bool AllWhite(const TBitmap& b) {
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.GetPixel(x, y) != clWhite) return false;
    return true;
}

}  // namespace

TEST(SkinRules, TableOfColoursForBothRules) {
    for (const auto& c : kSkinCases) {
        EXPECT_EQ(qv::IsSkinHsv(c.r, c.g, c.b), c.hsv) << int(c.r) << ',' << int(c.g) << ',' << int(c.b);
        EXPECT_EQ(qv::IsSkinYCbCr(c.r, c.g, c.b), c.ycbcr) << int(c.r) << ',' << int(c.g) << ',' << int(c.b);
    }
}

TEST(SkinRules, StoredValuesThatSitExactlyOnABound) {
    // Compared exactly, not within a tolerance: these values sit on a limit, where the smallest
    // error in the stored float could turn the verdict.
    EXPECT_EQ(qv::SkinCrCb(10, 0, 0).Cr, 133.0f);
    EXPECT_EQ(qv::SkinCrCb(11, 1, 1).Cr, 133.0f);
    // Kept in extended precision this Cr lies just above 173; stored in single it is 173.
    EXPECT_EQ(qv::SkinCrCb(91, 1, 1).Cr, 173.0f);
    EXPECT_EQ(qv::SkinHsv(100, 80, 37).S, 0.63f);
    EXPECT_EQ(qv::SkinHsv(100, 90, 77).S, 0.23f);
    EXPECT_EQ(qv::SkinHsv(255, 10, 10).V, 1.0f);
    // The hue is in radians; 0.387 is about 22 degrees.
    EXPECT_NEAR(qv::SkinHsv(224, 172, 140).H, 0.387, 0.001);
    EXPECT_NEAR(qv::SkinCrCb(224, 172, 140).Cr, 156.59, 0.01);
    EXPECT_NEAR(qv::SkinCrCb(224, 172, 140).Cb, 103.04, 0.01);
    EXPECT_NEAR(qv::SkinCrCb(100, 37, 40).Cb, 118.82, 0.01);
    EXPECT_NEAR(qv::SkinCrCb(10, 0, 0).Cb, 126.31, 0.01);
    // Gray has no hue and black has a largest channel of zero, so both need a defined result, here
    // 0, in place of a division by zero.
    EXPECT_EQ(qv::SkinHsv(90, 90, 90).H, 0.0f);
    EXPECT_EQ(qv::SkinHsv(0, 0, 0).S, 0.0f);
}

// Works in one direction only: a colour that is not ruled out may get either verdict here. The
// steps 3, 5 and 7 cut the colour cube down to 86 * 52 * 37 = 165464 samples.
TEST(SkinRules, HsvNeverCallsSkinWhatItsBoundsRuleOut) {
    // Blue above green (hue past pi), gray, or a largest channel below 90.
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; b += 7) {
                const bool ruledOut = b > g || (r == g && g == b) || std::max({r, g, b}) < 90;
                if (ruledOut) {
                    ASSERT_FALSE(qv::IsSkinHsv(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b))) << r << ',' << g << ',' << b;
                }
            }
    // The stepped loops meet gray only at multiples of 105, that is 0, 105 and 210, so all 256
    // levels are tried here, for both rules.
    for (int v = 0; v < 256; ++v) {
        EXPECT_FALSE(qv::IsSkinHsv(std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)));
        EXPECT_FALSE(qv::IsSkinYCbCr(std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)));
    }
}

TEST(SkinSegmentation, WhitensSkinPositionsOfTheFeaturePaneAndClearsTheWorkImage) {
    const std::vector<TColor> colours = TableColours();
    const int n = int(colours.size());
    for (const Rule& rule : kRules) {
        SCOPED_TRACE(rule.name);
        qv::test::OpsPanes p;
        p.work.SetPicture(qv::test::RowPicture(colours));
        // The feature pane shows something else (taller than the work image): only skin
        // positions of the work image's colours change.
        const TBitmap shown = qv::test::MakeBitmap(n + 2, 3, [](int x, int y) { return qv::test::Gray(10 * x + y); });
        // The grays run up to 10 * 19 + 2 = 192 with the 18 table rows, so no pixel is white
        // beforehand and each painted one shows.
        p.feature.SetPicture(shown);
        qv::SkinSegmentation(p.work, p.feature, rule.isSkin);
        const TBitmap& out = p.Bmp(p.feature);
        ASSERT_EQ(out.Width(), n + 2);
        ASSERT_EQ(out.Height(), 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < n + 2; ++x) {
                // The work image is one row of n pixels, so the two extra columns and the lower
                // rows must keep their gray. The test x < n has to come before the table is
                // indexed.
                const bool skin = y == 0 && x < n && kSkinCases[x].*rule.expected;
                EXPECT_EQ(out.GetPixel(x, y), skin ? clWhite : shown.GetPixel(x, y)) << x << ',' << y;
            }
        // Clearing repaints the picture at its own size; it does not replace it with an empty one,
        // which AllWhite alone would accept.
        EXPECT_EQ(p.Bmp(p.work).Width(), n);
        EXPECT_TRUE(AllWhite(p.Bmp(p.work)));
        EXPECT_TRUE(p.Bmp(p.work).Transparent);
    }
}

TEST(SkinSegmentation, ASecondRunWithEitherRuleChangesNothing) {
    qv::test::OpsPanes p;
    p.work.SetPicture(qv::test::MakeBitmap(12, 9, [](int x, int y) {
        return RGBColor(std::uint8_t(150 + x * 8), std::uint8_t(90 + y * 9), std::uint8_t(60 + x * 3));
    }));
    qv::Grayscale(p.work, p.feature);
    qv::SkinSegmentation(p.work, p.feature, qv::IsSkinHsv);
    const TBitmap feature = p.Bmp(p.feature);
    const TBitmap work = p.Bmp(p.work);
    // Guards the test itself: if everything were white already, further painting by the second run
    // could not be seen.
    ASSERT_FALSE(AllWhite(feature));  // some positions kept the grayscale
    for (const Rule& rule : kRules) {
        // The work image is white by now, and white is skin under neither rule, so there is
        // nothing left to paint.
        qv::SkinSegmentation(p.work, p.feature, rule.isSkin);
        EXPECT_TRUE(SamePixels(p.Bmp(p.feature), feature)) << rule.name;
        EXPECT_TRUE(SamePixels(p.Bmp(p.work), work)) << rule.name;
    }
}

TEST(SkinSegmentation, ClassifiesTheColoursTheWorkImageHeldBeforeClearing) {
    // Every pixel is skin, and the work image is cleared first: the feature pane ends all white.
    qv::test::OpsPanes p;
    p.work.SetPicture(qv::test::MakeBitmap(5, 4, [](int, int) { return RGBColor(224, 172, 140); }));
    p.feature.SetPicture(qv::test::MakeBitmap(5, 4, [](int, int) { return clBlack; }));
    // If the colours were read after the clearing, every pixel would be white, none would count as
    // skin, and the feature pane would stay black.
    qv::SkinSegmentation(p.work, p.feature, qv::IsSkinYCbCr);
    EXPECT_TRUE(AllWhite(p.Bmp(p.feature)));
}

TEST(SkinSegmentation, BeforeAnyOpenNothingIsClearedOrPainted) {
    for (const Rule& rule : kRules) {
        qv::test::OpsPanes p;
        EXPECT_NO_THROW(qv::SkinSegmentation(p.work, p.feature, rule.isSkin));
        // No bitmap is created in the feature pane, unlike ColorReverse and Grayscale, which leave
        // an empty one there.
        EXPECT_TRUE(p.feature.Picture().IsEmpty()) << rule.name;
        EXPECT_TRUE(p.Bmp(p.work).Empty());
    }
}

TEST(SkinSegmentation, AnEmptyFeaturePaneGetsACanvasOnlyWhenThereIsSkinToPaint) {
    qv::test::OpsPanes p;
    // Neither colour is skin by the HSV rule: black has V = 0, and the other has S = (200 - 50) /
    // 200 = 0.75.
    p.work.SetPicture(qv::test::RowPicture({clBlack, RGBColor(200, 100, 50)}));
    qv::SkinSegmentation(p.work, p.feature, qv::IsSkinHsv);
    EXPECT_TRUE(p.feature.Picture().IsEmpty());

    // One skin pixel is enough to bring the canvas into being.
    p.work.SetPicture(qv::test::RowPicture({RGBColor(224, 172, 140), clBlack}));
    qv::SkinSegmentation(p.work, p.feature, qv::IsSkinHsv);
    EXPECT_EQ(p.Bmp(p.feature).Width(), 240);  // the pane's own size
    EXPECT_EQ(p.Bmp(p.feature).Height(), 320);
    // The new canvas starts out white, so painting a single white position leaves it uniform; the
    // size checks are what show that it was created.
    EXPECT_TRUE(AllWhite(p.Bmp(p.feature)));
}
