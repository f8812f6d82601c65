// Colour reverse and grayscale: per-pixel rules, and both start from the work image every time.
#include <gtest/gtest.h>

#include "OpsPanes.h"
#include "TestSupport.h"
#include "ops/ColorReverseGrayscale.h"

using namespace vcl;
using qv::test::Gray;

namespace {

// Runs Grayscale and ColorReverse from the work pane into the feature pane and compares the result
// pixel by pixel. Known colours go through a one-row picture so that column x matches table row x,
// while a small synthetic photo serves for the complement and for repeated runs. The repeated runs
// show that neither operation reads the feature pane back, and that the work pane keeps its pixels
// for the next command.
struct LumaCase {
    std::uint8_t r, g, b;
    int luma;
};

// The nonzero grays come out one below their input (255 to 254, 128 to 127, 1 to 0), so a version
// that rounds to nearest would fail these rows.
const LumaCase kLumaCases[] = {
    {255, 255, 255, 254}, {0, 0, 0, 0},     {128, 128, 128, 127}, {1, 1, 1, 0},         {255, 0, 0, 76},
    {0, 255, 0, 149},     {0, 0, 255, 29},  {10, 20, 30, 18},     {200, 150, 100, 159},
};

// The formulas stay inside a byte without wrapping: red reaches 6 * 40 = 240, green 4 * 60 + 3 =
// 243, and blue falls to 255 - 6 * 4 * 9 = 39.
TBitmap Photo() {
    return qv::test::MakeBitmap(7, 5, [](int x, int y) {
        return RGBColor(std::uint8_t(x * 40), std::uint8_t(y * 60 + 3), std::uint8_t(255 - x * y * 9));
    });
}

}  // namespace

TEST(Grayscale, GivesTheLumaOfEachPixelInAllThreeBytes) {
    std::vector<TColor> colours;
    for (const auto& c : kLumaCases) colours.push_back(RGBColor(c.r, c.g, c.b));
    qv::test::OpsPanes p;
    p.work.SetPicture(qv::test::RowPicture(colours));
    qv::Grayscale(p.work, p.feature);
    const TBitmap& out = p.Bmp(p.feature);
    ASSERT_EQ(out.Width(), int(colours.size()));
    ASSERT_EQ(out.Height(), 1);
    for (int x = 0; x < out.Width(); ++x) {
        const auto& c = kLumaCases[x];
        EXPECT_EQ(out.GetPixel(x, 0), Gray(c.luma)) << int(c.r) << ',' << int(c.g) << ',' << int(c.b);
    }
}

TEST(ColorReverse, ComplementsEveryByteAndReplacesTheFeaturePicture) {
    qv::test::OpsPanes p;
    const TBitmap photo = Photo();
    p.work.SetPicture(photo);
    p.feature.SetPicture(TBitmap(30, 40));  // something larger shown before
    qv::ColorReverse(p.work, p.feature);
    const TBitmap& out = p.Bmp(p.feature);
    ASSERT_EQ(out.Width(), 7);
    ASSERT_EQ(out.Height(), 5);
    // The pane has AutoSize set, so it must follow the new picture down from 30 x 40.
    EXPECT_EQ(p.feature.Width(), 7);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            const TColor c = photo.GetPixel(x, y);
            EXPECT_EQ(out.GetPixel(x, y), RGBColor(std::uint8_t(255 - GetRValue(c)), std::uint8_t(255 - GetGValue(c)),
                                                   std::uint8_t(255 - GetBValue(c))));
        }
    EXPECT_TRUE(SamePixels(p.Bmp(p.work), photo));
}

TEST(ColorReverse, RunTwiceOrAfterGrayscaleStillStartsFromTheWorkImage) {
    qv::test::OpsPanes p;
    const TBitmap photo = Photo();
    p.work.SetPicture(photo);
    qv::ColorReverse(p.work, p.feature);
    // Held by value: Bmp returns a reference into the pane, and comparing through that after the
    // next run would compare the pane with itself.
    const TBitmap once = p.Bmp(p.feature);
    qv::ColorReverse(p.work, p.feature);
    EXPECT_TRUE(SamePixels(p.Bmp(p.feature), once));

    qv::Grayscale(p.work, p.feature);
    const TBitmap grayOnce = p.Bmp(p.feature);
    // The feature pane now holds grayscale. Reversing that instead of the work image would give a
    // gray picture and not match the first result.
    qv::ColorReverse(p.work, p.feature);
    EXPECT_TRUE(SamePixels(p.Bmp(p.feature), once));
    qv::Grayscale(p.work, p.feature);
    EXPECT_TRUE(SamePixels(p.Bmp(p.feature), grayOnce));
    EXPECT_TRUE(SamePixels(p.Bmp(p.work), photo));
}

TEST(ColorReverse, WhiteWorkImageGivesBlackAndGrayscaleGives254) {
    qv::test::OpsPanes p;
    p.work.SetPicture(TBitmap(4, 3));
    qv::ColorReverse(p.work, p.feature);
    EXPECT_TRUE(SamePixels(p.Bmp(p.feature), qv::test::MakeBitmap(4, 3, [](int, int) { return clBlack; })));
    qv::Grayscale(p.work, p.feature);
    EXPECT_TRUE(SamePixels(p.Bmp(p.feature), qv::test::MakeBitmap(4, 3, [](int, int) { return Gray(254); })));
}

TEST(ColorReverse, BeforeAnyOpenBothLeaveAnEmptyPictureAndRaiseNothing) {
    // The list deduces one function pointer type, so both commands must keep the same signature.
    for (auto command : {&qv::ColorReverse, &qv::Grayscale}) {
        qv::test::OpsPanes p;
        EXPECT_NO_THROW(command(p.work, p.feature));
        EXPECT_TRUE(p.feature.Picture().HasBitmap());
        EXPECT_TRUE(p.Bmp(p.feature).Empty());
        EXPECT_EQ(p.feature.Width(), 240);  // an empty picture does not resize the pane
        EXPECT_TRUE(p.Bmp(p.work).Empty());
    }
}
