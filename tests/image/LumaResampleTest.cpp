/*
 * Checks the brightness formula and the bilinear scaling of bitmaps. The fast brightness function
 * is held against the plain one, which is itself checked against fixed values. The scaling tests
 * go from whole steps, where pixels are merely copied, to fractions, whose weighted sums are
 * truncated and read white outside the source. The last test runs inside the application object
 * with a headless window system, which collects the messages shown.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "image/Luma.h"
#include "image/Resample.h"
#include "platform/Application.h"
#include "platform/HeadlessWindowSystem.h"

using namespace vcl;

TEST(Luma, MatchesTheExtendedPrecisionTable) {
    struct Case {
        int r, g, b, luma;
    } cases[] = {{255, 255, 255, 254}, {128, 128, 128, 127}, {1, 1, 1, 0},     {0, 0, 0, 0},
                 {255, 0, 0, 76},      {0, 255, 0, 149},     {0, 0, 255, 29},   {200, 150, 100, 159},
                 {10, 20, 30, 18},     {2, 2, 2, 1}};
    for (const Case& c : cases) EXPECT_EQ(qv::Luma(c.r, c.g, c.b), c.luma) << c.r << "," << c.g << "," << c.b;
    // Every grey from 1 up comes out one lower than its level; 0 stays 0 and is therefore left
    // out.
    for (int v = 1; v < 256; ++v) EXPECT_EQ(qv::Luma(v, v, v), v - 1) << v;
}

TEST(QuickLuma, EqualsTheLumaOnEveryColour) {
    // Mismatches are counted and asserted once, since the loops visit all 16,777,216 colours.
    long mismatches = 0;
    for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g)
            for (int b = 0; b < 256; ++b) {
                const auto R = std::uint8_t(r), G = std::uint8_t(g), B = std::uint8_t(b);
                mismatches += qv::QuickLuma(R, G, B) != qv::Luma(R, G, B);
            }
    EXPECT_EQ(mismatches, 0);
}

namespace {
// The sums wrap at 256 on purpose. Neighbouring pixels still differ, so a copy that is off by one
// row or column is noticed.
TBitmap Noise(int w, int h) {
    return qv::test::MakeBitmap(w, h, [](int x, int y) {
        return RGBColor(std::uint8_t(x * 7 + y * 13), std::uint8_t(x * 31 ^ y * 3), std::uint8_t(x + y * 5));
    });
}
}  // namespace

TEST(ResampleBilinear, SameSizeCopiesEveryPixel) {
    const TBitmap s = Noise(212, 160);
    EXPECT_TRUE(SamePixels(qv::ResampleBilinear(s, 212, 160, 212, 160), s));
}

TEST(ResampleBilinear, HalvingTakesEveryOtherPixel) {
    const TBitmap s = Noise(424, 320);
    const TBitmap r = qv::ResampleBilinear(s, 424, 320, 212, 160);
    for (int i = 0; i < 160; ++i)
        for (int j = 0; j < 212; ++j) ASSERT_EQ(r.GetPixel(j, i), s.GetPixel(2 * j, 2 * i)) << j << "," << i;
}

TEST(ResampleBilinear, NarrowSourceMixesWhiteIntoTheLastColumn) {
    // 106 wide: target column 211 sits half-way past source column 105, where x + 1 is outside.
    const TBitmap s = qv::test::MakeBitmap(106, 80, [](int x, int y) {
        return x == 105 ? RGBColor(0, std::uint8_t(y), 200) : RGBColor(9, 9, 9);
    });
    const TBitmap r = qv::ResampleBilinear(s, 106, 80, 212, 160);
    for (int i = 0; i < 160; i += 2) {  // rows where dy is 0
        const TColor c = r.GetPixel(211, i);
        const int p[3] = {0, i / 2, 200};
        const int got[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
        // Half the source pixel plus half of white: 200 gives 100 + 127.5 = 227.5, truncated to
        // 227.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(got[k], int(0.5 * p[k] + 127.5)) << "row " << i << " channel " << k;
    }
    EXPECT_EQ(GetRValue(r.GetPixel(211, 0)), 127);  // black there becomes 127
}

TEST(ResampleBilinear, FractionsFollowTheWeightedSum) {
    // 3 x 1 source to 2 x 1: sx = 1.5, target 1 reads source 1 and 2 with dx = 0.5; row 1 outside.
    TBitmap s(3, 1);
    s.SetPixel(0, 0, RGBColor(0, 0, 0));
    s.SetPixel(1, 0, RGBColor(100, 10, 0));
    s.SetPixel(2, 0, RGBColor(201, 20, 255));
    const TBitmap r = qv::ResampleBilinear(s, 3, 1, 2, 1);
    EXPECT_EQ(r.GetPixel(0, 0), RGBColor(0, 0, 0));
    // weights: w00 = 0.5, w10 = 0.5, rows below read 255 with weight 0 (dy = 0).
    EXPECT_EQ(r.GetPixel(1, 0), RGBColor(150, 15, 127));
}

TEST(ResampleBilinear, NonPositiveTargetShowsTheGuardAndAbortsSilently) {
    HeadlessWindowSystem ws;
    SetWindowSystem(&ws);
    Application().Initialize("quorvale");
    for (auto [tw, th] : {std::pair{0, 160}, {212, 0}, {-1, -1}}) {
        bool reached = false;
        // Run takes the abort, so the loop can go on to the next pair; the flag shows that nothing
        // after the call was executed.
        Application().Run([&, tw = tw, th = th] {
            qv::ResampleBilinear(TBitmap(2, 2), 2, 2, tw, th);
            reached = true;
        });
        EXPECT_FALSE(reached);
    }
    // The window system is a local object, so it is taken out of use before it goes out of scope.
    // Its messages can still be read here.
    SetWindowSystem(nullptr);
    ASSERT_EQ(ws.messages.size(), 3u);
    for (const auto& m : ws.messages) {
        EXPECT_FALSE(m.isError);
        EXPECT_EQ(m.title, "quorvale");
        EXPECT_EQ(m.text, "Invalided parameter");
    }
}
