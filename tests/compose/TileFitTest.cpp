#include <gtest/gtest.h>

#include "compose/TileFit.h"
#include "TestSupport.h"

namespace qv {
namespace {

using vcl::TBitmap;
using vcl::TColor;

struct FitCase {
    int w, h, tileW, tileH;
    TileFit expected;
};

class TileFitTable : public ::testing::TestWithParam<FitCase> {};

TEST_P(TileFitTable, GivesTheTargetRectangle) {
    const FitCase& c = GetParam();
    const TileFit f = FitIntoTile(c.w, c.h, c.tileW, c.tileH);
    EXPECT_EQ(f.X0, c.expected.X0);
    EXPECT_EQ(f.Y0, c.expected.Y0);
    EXPECT_EQ(f.Width, c.expected.Width);
    EXPECT_EQ(f.Height, c.expected.Height);
    EXPECT_EQ(f.Scaled, c.expected.Scaled);
}

// The eye gallery's tiles are 75 x 65, the others 92 x 69. 150 x 130 and 30 x 130 only come out
// right with the ratio rounded to single precision (65.0000015 -> 65, 14.999999 -> 14).
INSTANTIATE_TEST_SUITE_P(
    Cases, TileFitTable,
    ::testing::Values(FitCase{60, 40, 75, 65, {7, 12, 60, 40, false}},      //
                      FitCase{150, 100, 75, 65, {0, 7, 75, 50, true}},      //
                      FitCase{100, 200, 75, 65, {21, 0, 32, 65, true}},     //
                      FitCase{150, 130, 75, 65, {0, 0, 75, 65, true}},      //
                      FitCase{1, 1, 75, 65, {37, 32, 1, 1, false}},         //
                      FitCase{1, 1, 92, 69, {45, 34, 1, 1, false}},         //
                      FitCase{76, 10, 75, 65, {0, 28, 75, 9, true}},        //
                      FitCase{75, 65, 75, 65, {0, 0, 75, 65, false}},       //
                      FitCase{92, 69, 92, 69, {0, 0, 92, 69, false}},       //
                      FitCase{30, 130, 75, 65, {30, 0, 14, 65, true}},      //
                      FitCase{200, 150, 92, 69, {0, 0, 92, 69, true}},      // 92 x 0.75 = 69: full width
                      FitCase{200, 150, 75, 65, {0, 4, 75, 56, true}},      //
                      FitCase{5000, 1, 75, 65, {0, 32, 75, 0, true}},       // too flat to show a row
                      FitCase{1, 5000, 75, 65, {37, 0, 0, 65, true}}));     // too narrow to show a column

constexpr TColor kSilver = 0x00C0C0C0;

TEST(MakeTile, EmptyPictureGivesPlainSilver) {
    const TBitmap tile = MakeTile(TBitmap(), 92, 69);
    ASSERT_EQ(tile.Width(), 92);
    ASSERT_EQ(tile.Height(), 69);
    for (int y = 0; y < 69; ++y)
        for (int x = 0; x < 92; ++x) ASSERT_EQ(tile.GetPixel(x, y), kSilver) << x << ',' << y;
}

TEST(MakeTile, SmallPictureIsCentredUnscaledOnSilver) {
    const TBitmap part = test::MakeBitmap(3, 2, [](int x, int y) { return vcl::RGBColor(std::uint8_t(10 * x), 50, std::uint8_t(100 + y)); });
    const TBitmap tile = MakeTile(part, 75, 65);  // at (36, 31)
    for (int y = 0; y < 65; ++y)
        for (int x = 0; x < 75; ++x) {
            const bool inside = x >= 36 && x < 39 && y >= 31 && y < 33;
            ASSERT_EQ(tile.GetPixel(x, y), inside ? part.GetPixel(x - 36, y - 31) : kSilver) << x << ',' << y;
        }
}

// Scaled pictures are averaged over the area each tile pixel covers, not sampled.
TEST(MakeTile, ScaledPictureIsAreaAveraged) {
    const TColor red = vcl::RGBColor(255, 0, 0), blue = vcl::RGBColor(0, 0, 255);
    // 150 x 100 -> 75 x 50 at (0, 7): every tile pixel covers 2 x 2 source pixels; the column
    // at 37 covers the red/blue seam.
    const TBitmap halves = test::MakeBitmap(150, 100, [&](int x, int) { return x < 75 ? red : blue; });
    const TBitmap tile = MakeTile(halves, 75, 65);
    EXPECT_EQ(tile.GetPixel(36, 30), red);
    EXPECT_EQ(tile.GetPixel(37, 30), vcl::RGBColor(128, 0, 128));
    EXPECT_EQ(tile.GetPixel(38, 30), blue);
    EXPECT_EQ(tile.GetPixel(10, 6), kSilver);
    EXPECT_EQ(tile.GetPixel(10, 7), red);
    EXPECT_EQ(tile.GetPixel(10, 56), red);
    EXPECT_EQ(tile.GetPixel(10, 57), kSilver);

    // 225 x 65 -> 75 x 21: three source columns 0, 90, 180 per tile column; sampling would pick
    // one of them, the average is 90 whatever the rows' uneven weights.
    const TBitmap stripes = test::MakeBitmap(225, 65, [](int x, int) {
        const std::uint8_t v = std::uint8_t(90 * (x % 3));
        return vcl::RGBColor(v, v, v);
    });
    const TBitmap striped = MakeTile(stripes, 75, 65);  // at (0, 22), 21 rows
    for (int y = 22; y < 43; ++y)
        for (int x = 0; x < 75; ++x) ASSERT_EQ(striped.GetPixel(x, y), vcl::RGBColor(90, 90, 90)) << x << ',' << y;
    EXPECT_EQ(striped.GetPixel(0, 21), kSilver);
    EXPECT_EQ(striped.GetPixel(0, 43), kSilver);

    // 76 x 10 -> 75 x 9 at y0 = 28: a fractional ratio keeps a flat colour flat (weights sum up).
    const TColor flat = vcl::RGBColor(10, 200, 30);
    const TBitmap strip = test::MakeBitmap(76, 10, [&](int, int) { return flat; });
    const TBitmap stripTile = MakeTile(strip, 75, 65);
    for (int y = 0; y < 65; ++y)
        for (int x = 0; x < 75; ++x)
            ASSERT_EQ(stripTile.GetPixel(x, y), (y >= 28 && y < 37) ? flat : kSilver) << x << ',' << y;
}

}  // namespace
}  // namespace qv
