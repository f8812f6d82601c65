// The pixel operations run by quorvale-batch on a photograph, each exported pane checked against
// values this test computes on its own: integer means, exact luma, the skin table.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "TestSupport.h"
#include "platform/Picture.h"

using namespace vcl;

namespace {

struct Swatch {
    std::uint8_t r, g, b;
    bool hsvSkin, ycbcrSkin;
};

// Colours whose skin answers are known for both rules, and gray or primary colours whose luma is.
const Swatch kSwatches[] = {
    {224, 172, 140, true, true},  {90, 60, 40, true, true},     {89, 60, 40, false, true},
    {100, 80, 37, true, true},    {100, 80, 36, false, true},   {100, 90, 77, true, true},
    {100, 90, 78, false, true},   {200, 100, 50, false, false}, {100, 37, 40, false, true},
    {10, 0, 0, false, true},      {11, 1, 1, false, true},      {91, 1, 1, false, true},
    {255, 255, 255, false, false}, {0, 0, 0, false, false},     {128, 128, 128, false, false},
    {255, 0, 0, false, false},    {0, 255, 0, false, false},    {0, 0, 255, false, false},
    {10, 20, 30, false, false},   {200, 150, 100, true, true},
};
constexpr int kSwatchCount = int(std::size(kSwatches));
constexpr int kW = 212, kH = 160;

// The work image is a 20 x 20 patchwork of the swatches; the photograph is twice its size, so
// the resample picks photograph pixel (2x, 2y) for work pixel (x, y).
const Swatch& SwatchAt(int x, int y) { return kSwatches[(x / 20 + 11 * (y / 20)) % kSwatchCount]; }
TColor WorkColour(int x, int y) {
    const Swatch& s = SwatchAt(x, y);
    return RGBColor(s.r, s.g, s.b);
}

TColor Gray(int v) { return RGBColor(std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)); }

// floor(0.299 R + 0.587 G + 0.114 B) with the coefficients as the nearest doubles, in exact
// integer arithmetic: every coefficient is a whole multiple of 2^-56.
int ExactLuma(TColor c) {
    using U = unsigned __int128;
    const auto scaled = [](double k) { return U(std::uint64_t(std::ldexp(k, 56))); };
    const U sum = scaled(0.299) * GetRValue(c) + scaled(0.587) * GetGValue(c) + scaled(0.114) * GetBValue(c);
    return int(sum >> 56);
}

// 10 g / 13 rounded down, one lower where that is whole (1 / 1.3 lies just below 10 / 13).
int Strength(int g) { return g == 0 ? 0 : std::min(255, (10 * g - 1) / 13); }

// Horizontal Sobel strength over kW x kH of the red channel of source, 255 outside it.
TBitmap SobelMap(const TBitmap& source) {
    const auto P = [&](int x, int y) { return int(GetRValue(source.GetPixel(x, y))); };
    return qv::test::MakeBitmap(kW, kH, [&](int x, int y) {
        const int g = (P(x + 1, y - 1) + 2 * P(x + 1, y) + P(x + 1, y + 1)) - (P(x - 1, y - 1) + 2 * P(x - 1, y) + P(x - 1, y + 1));
        return Gray(Strength(std::abs(g)));
    });
}

// 3 x 3 sum of blue over the picture, divided by 9.
TBitmap MeanOfBlue(const TBitmap& work) {
    return qv::test::MakeBitmap(work.Width(), work.Height(), [&](int x, int y) {
        int sum = 0;
        for (int j = y - 1; j <= y + 1; ++j)
            for (int i = x - 1; i <= x + 1; ++i)
                if (work.Contains(i, j)) sum += GetBValue(work.GetPixel(i, j));
        return Gray(sum / 9);
    });
}

// Reports the first few differing pixels.
::testing::AssertionResult SamePicture(const TBitmap& got, const TBitmap& want) {
    if (got.Width() != want.Width() || got.Height() != want.Height())
        return ::testing::AssertionFailure() << got.Width() << 'x' << got.Height() << " instead of " << want.Width()
                                             << 'x' << want.Height();
    auto failure = ::testing::AssertionFailure();
    int wrong = 0;
    for (int y = 0; y < want.Height(); ++y)
        for (int x = 0; x < want.Width(); ++x)
            if (got.GetPixel(x, y) != want.GetPixel(x, y) && ++wrong <= 5)
                failure << "(" << x << ',' << y << ") is " << std::hex << got.GetPixel(x, y) << " instead of "
                        << want.GetPixel(x, y) << std::dec << "; ";
    if (wrong == 0) return ::testing::AssertionSuccess();
    return failure << wrong << " pixels differ";
}

}  // namespace

TEST(OpsBatch, TheFourCommandsOnAPhotographMatchIndependentlyComputedPanes) {
    qv::test::TempRoot root;
    const TBitmap photo = qv::test::MakeBitmap(2 * kW, 2 * kH, [](int x, int y) { return WorkColour(x / 2, y / 2); });
    qv::test::WriteBmp(photo, (root.Path() / "photo.bmp").string());

    const auto run = qv::test::RunBatch(root,
                              "answer photo.bmp\n"
                              "click Form1.Open1\n"
                              "export Form1.Image5 work.bmp\n"
                              "click Form1.ColorReverse1\n"
                              "export Form1.Image2 reverse.bmp\n"
                              "click Form1.GrayScale1\n"
                              "export Form1.Image2 gray.bmp\n"
                              "click Form1.LPF1\n"
                              "export Form1.Image1 lpf.bmp\n"
                              "click Form1.SobelsEdgeSetection1\n"
                              "export Form1.Image2 sobel-of-lpf.bmp\n"
                              "click Form1.Undo1\n"
                              "export Form1.Image1 reloaded.bmp\n"
                              "click Form1.SobelsEdgeSetection1\n"
                              "export Form1.Image2 sobel-of-photo.bmp\n"
                              "click Form1.GrayScale1\n"
                              "click Form1.SkinColorSegmentation1\n"
                              "export Form1.Image2 hsv.bmp\n"
                              "export Form1.Image5 hsv-work.bmp\n"
                              "click Form1.YCbCr1\n"
                              "export Form1.Image2 hsv-then-ycbcr.bmp\n"
                              "click Form1.LPF1\n"
                              "export Form1.Image1 lpf-of-white.bmp\n"
                              "answer photo.bmp\n"
                              "click Form1.Open1\n"
                              "click Form1.YCbCr1\n"
                              "export Form1.Image2 ycbcr.bmp\n");
    ASSERT_EQ(run.status, 0) << run.out;
    const auto exported = [&](const char* name) { return LoadPictureFile((root.Path() / name).string()); };

    const TBitmap work = qv::test::MakeBitmap(kW, kH, WorkColour);
    ASSERT_TRUE(SamePicture(exported("work.bmp"), work));

    EXPECT_TRUE(SamePicture(exported("reverse.bmp"), qv::test::MakeBitmap(kW, kH, [&](int x, int y) {
        const TColor c = work.GetPixel(x, y);
        return RGBColor(std::uint8_t(255 - GetRValue(c)), std::uint8_t(255 - GetGValue(c)), std::uint8_t(255 - GetBValue(c)));
    })));
    const TBitmap gray = qv::test::MakeBitmap(kW, kH, [&](int x, int y) { return Gray(ExactLuma(work.GetPixel(x, y))); });
    EXPECT_TRUE(SamePicture(exported("gray.bmp"), gray));
    EXPECT_EQ(ExactLuma(RGBColor(200, 150, 100)), 159);  // the oracle agrees with the known values
    EXPECT_EQ(ExactLuma(RGBColor(255, 255, 255)), 254);

    const TBitmap lpf = MeanOfBlue(work);
    EXPECT_TRUE(SamePicture(exported("lpf.bmp"), lpf));
    EXPECT_TRUE(SamePicture(exported("sobel-of-lpf.bmp"), SobelMap(lpf)));
    EXPECT_TRUE(SamePicture(exported("reloaded.bmp"), photo));
    EXPECT_TRUE(SamePicture(exported("sobel-of-photo.bmp"), SobelMap(photo)));

    const auto whitened = [&](const TBitmap& shown, bool Swatch::*skin) {
        return qv::test::MakeBitmap(kW, kH, [&](int x, int y) { return SwatchAt(x, y).*skin ? clWhite : shown.GetPixel(x, y); });
    };
    EXPECT_TRUE(SamePicture(exported("hsv.bmp"), whitened(gray, &Swatch::hsvSkin)));
    EXPECT_TRUE(SamePicture(exported("hsv-work.bmp"), qv::test::MakeBitmap(kW, kH, [](int, int) { return clWhite; })));
    EXPECT_TRUE(SamePicture(exported("hsv-then-ycbcr.bmp"), whitened(gray, &Swatch::hsvSkin)));
    EXPECT_TRUE(SamePicture(exported("lpf-of-white.bmp"), qv::test::MakeBitmap(kW, kH, [](int x, int y) {
        const int edges = (x == 0 || x == kW - 1) + (y == 0 || y == kH - 1);
        return Gray(edges == 0 ? 255 : edges == 1 ? 170 : 113);
    })));
    EXPECT_TRUE(SamePicture(exported("ycbcr.bmp"), whitened(work, &Swatch::ycbcrSkin)));
}
