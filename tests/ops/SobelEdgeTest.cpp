// Horizontal Sobel strength of the source pane's red channel over the work image's size.
#include <gtest/gtest.h>

#include "OpsPanes.h"
#include "TestSupport.h"
#include "ops/SobelEdge.h"
#include "platform/Errors.h"

using namespace vcl;
using qv::test::Gray;

namespace {

constexpr int kW = 212;
constexpr int kH = 160;

struct Sobel : ::testing::Test {
    qv::test::OpsPanes p;
    // Work image of W x H (only its size counts) and a source picture of the same size.
    template <class Fn>
    const TBitmap& Run(Fn sourceRed, int w = kW, int h = kH) {
        p.work.SetPicture(TBitmap(w, h));
        p.source.SetPicture(qv::test::MakeBitmap(w, h, [&](int x, int y) { return Gray(sourceRed(x, y)); }));
        qv::SobelEdge(p.work, p.source, p.feature);
        return p.Bmp(p.feature);
    }
    // Checks every pixel of the W x H result against want(x, y).
    template <class Fn>
    static void Expect(const TBitmap& out, Fn want, int w = kW, int h = kH) {
        ASSERT_GE(out.Width(), w);
        ASSERT_GE(out.Height(), h);
        int wrong = 0;
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                if (out.GetPixel(x, y) != Gray(want(x, y)) && ++wrong <= 5)
                    ADD_FAILURE() << "at " << x << ',' << y << ": " << int(GetRValue(out.GetPixel(x, y)))
                                  << " instead of " << want(x, y);
    }
};

}  // namespace

TEST(SobelStrength, GradientToGrayLevel) {
    const std::pair<int, int> cases[] = {{0, 0},     {4, 3},     {13, 9},    {26, 19},   {100, 76},
                                         {220, 169}, {165, 126}, {331, 254}, {332, 255}, {1020, 255}};
    for (const auto& [g, h] : cases) EXPECT_EQ(qv::SobelStrength(g), h) << g;
    // Just below 10/13 everywhere: the plain quotient, one lower at exact multiples of 13.
    for (int g = 1; g <= 1020; ++g) ASSERT_EQ(qv::SobelStrength(g), std::min(255, (10 * g - 1) / 13)) << g;
}

TEST_F(Sobel, AllWhiteGivesAllBlack) {
    Expect(Run([](int, int) { return 255; }), [](int, int) { return 0; });
}

TEST_F(Sobel, UniformBlackGivesFullStrengthBesideTheOutsideOnly) {
    Expect(Run([](int, int) { return 0; }), [](int x, int) { return x == 0 || x == kW - 1 ? 255 : 0; });
}

TEST_F(Sobel, UniformGray200) {
    // g = 220 beside the outside, 165 at the corners (one outside sample fewer on that side).
    Expect(Run([](int, int) { return 200; }), [](int x, int y) {
        const bool side = x == 0 || x == kW - 1;
        const bool topOrBottom = y == 0 || y == kH - 1;
        return !side ? 0 : topOrBottom ? 126 : 169;
    });
}

TEST_F(Sobel, VerticalStripeEdge) {
    Expect(Run([](int x, int) { return x < 100 ? 0 : 255; }),
           [](int x, int) { return x == 0 || x == 99 || x == 100 ? 255 : 0; });
}

TEST_F(Sobel, HorizontalEdgeIsNotMeasured) {
    const int half = kH / 2;
    Expect(Run([&](int, int y) { return y < half ? 0 : 255; }), [&](int x, int y) {
        if (x != 0 && x != kW - 1) return 0;
        // Beside the outside (1020 on that side) against the black-over-white column.
        if (y < half - 1) return 255;
        if (y == half - 1) return 255;  // g = 1020 - 255
        if (y == half) return 196;      // g = 1020 - 765
        return 0;
    });
}

TEST_F(Sobel, OnlyTheRedByteIsSampledAndColumnXItselfDoesNotCount) {
    p.work.SetPicture(TBitmap(5, 3));
    p.source.SetPicture(qv::test::MakeBitmap(5, 3, [](int x, int) {
        return RGBColor(std::uint8_t(x * 10), std::uint8_t(250 - x * 50), std::uint8_t(x == 2 ? 255 : 0));
    }));
    qv::SobelEdge(p.work, p.source, p.feature);
    // Middle row: g = 4 * 20 -> 61; top and bottom rows have 255 on both sides: g = 3 * 20 -> 46.
    Expect(p.Bmp(p.feature), [](int x, int y) { return x == 0 || x == 4 ? 255 : y == 1 ? 61 : 46; }, 5, 3);
}

TEST_F(Sobel, LargerSourceIsSampledBeyondTheAreaAndOnlyTheAreaIsWritten) {
    p.work.SetPicture(TBitmap(4, 3));
    // Red 100 inside the 4 x 3 area, 130 in the photograph beyond it.
    p.source.SetPicture(qv::test::MakeBitmap(9, 7, [](int x, int y) { return Gray(x < 4 && y < 3 ? 100 : 130); }));
    const TBitmap shown = qv::test::MakeBitmap(6, 6, [](int, int) { return RGBColor(1, 2, 3); });
    p.feature.SetPicture(shown);
    const TBitmap source = p.Bmp(p.source);
    qv::SobelEdge(p.work, p.source, p.feature);
    const TBitmap& out = p.Bmp(p.feature);
    // Column 3 against the photograph's column 4: g = 645 - 555, 520 - 400, 520 - 430.
    const int lastColumn[] = {69, 92, 69};
    Expect(out, [&](int x, int y) { return x == 0 ? 255 : x == 3 ? lastColumn[y] : 0; }, 4, 3);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            if (x >= 4 || y >= 3) {
                EXPECT_EQ(out.GetPixel(x, y), RGBColor(1, 2, 3)) << x << ',' << y;
            }
    EXPECT_TRUE(SamePixels(p.Bmp(p.source), source));
}

TEST_F(Sobel, SmallerSourceReads255BeyondItsPicture) {
    p.work.SetPicture(TBitmap(4, 2));
    p.source.SetPicture(qv::test::RowPicture({Gray(0), Gray(0)}));  // 2 x 1, all else reads 255
    qv::SobelEdge(p.work, p.source, p.feature);
    // Row 0 beside a black pixel: g = 1020 - 510; row 1 below it: g = 1020 - 765.
    Expect(p.Bmp(p.feature), [](int x, int y) { return x == 3 ? 0 : y == 0 ? 255 : 196; }, 4, 2);
}

TEST_F(Sobel, ASourceThatIsNotABitmapFailsBeforeAnythingIsWritten) {
    p.work.SetPicture(TBitmap(4, 3));
    p.source.Picture().AssignOther("icon", 32, 32);
    const TBitmap shown(4, 3);
    p.feature.SetPicture(shown);
    try {
        qv::SobelEdge(p.work, p.source, p.feature);
        ADD_FAILURE() << "no error";
    } catch (const EPlatformError& e) {
        EXPECT_STREQ(e.what(), msg::kNotABitmap);
    }
    EXPECT_TRUE(SamePixels(p.Bmp(p.feature), shown));
}

TEST_F(Sobel, BeforeAnyOpenNothingIsReadOrWritten) {
    p.source.Picture().AssignOther("icon", 32, 32);  // would fail if it were read
    EXPECT_NO_THROW(qv::SobelEdge(p.work, p.source, p.feature));
    EXPECT_TRUE(p.feature.Picture().IsEmpty());
    EXPECT_FALSE(p.source.Picture().HasBitmap());
}
