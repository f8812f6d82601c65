// The road open, threshold, seed, region grow as quorvale-batch runs it, checked against a
// region computed here from the photograph.
#include <gtest/gtest.h>

#include <fstream>

#include "TestSupport.h"
#include "image/Luma.h"
#include "image/Resample.h"
#include "platform/BmpCodec.h"
#include "platform/FileBytes.h"
#include "../region/RegionReference.h"

using namespace vcl;

namespace {

// A head: light skin, dark hair over the top with a thin dark lock hanging off it, dark eyes,
// and some speckle.
TBitmap Photo() {
    return qv::test::MakeBitmap(640, 480, [](int x, int y) {
        // The hair is an ellipse centred on (320, 110) and cut off at y 170. At the lock's columns
        // it still reaches that cut, so the two overlap from y 150 to 169 and form one connected
        // dark area.
        const double hx = (x - 320) / 230.0, hy = (y - 110) / 120.0;
        const bool hair = hx * hx + hy * hy <= 1.0 && y < 170;
        const bool lock = x >= 500 && x < 509 && y >= 150 && y < 330;  // about 3 pixels once resampled
        const bool eye = (std::abs(x - 250) < 20 || std::abs(x - 390) < 20) && std::abs(y - 250) < 10;
        const bool speck = (x * 7 + y * 13) % 97 == 0;
        // Hair and lock are tested before the speckle, so specks fall on the skin alone. Hair luma
        // is about 25 and skin luma stays above 170, far on either side of the threshold of 90
        // used below.
        if (hair || lock) return RGBColor(std::uint8_t(30 + x % 5), 22, std::uint8_t(15 + y % 7));
        if (eye || speck) return RGBColor(40, 35, 30);
        return RGBColor(std::uint8_t(225 - y / 16), std::uint8_t(185 - x / 40), 150);
    });
}

// The threshold's mask of the resampled photograph, as a picture and as grid labels.
TBitmap MaskOf(const TBitmap& photo, int threshold) {
    // Resampling and luma come from the program's own headers; the filling and smoothing are what
    // the reference functions work out separately. The comparison is strict, so a luma equal to
    // the threshold turns black.
    const TBitmap small = qv::ResampleBilinear(photo, photo.Width(), photo.Height(), 212, 160);
    return qv::test::MakeBitmap(212, 160, [&](int x, int y) {
        const TColor c = small.GetPixel(x, y);
        return qv::Luma(GetRValue(c), GetGValue(c), GetBValue(c)) > threshold ? clWhite : clBlack;
    });
}

// Fills from the seed and smooths on a grid whose rows run upwards: picture row r is grid row 159
// - r, so a seed at y 20 starts in row 139. maskW and maskH are the bounds handed to the fill,
// which need not match the mask's real size.
TBitmap ExpectedRegion(const TBitmap& mask, int seedX, int seedY, int maskW, int maskH) {
    auto grid = qv::test::NewGrid(), scratch = qv::test::NewGrid();
    for (int r = 0; r < 160; ++r)
        for (int x = 0; x < 212; ++x) (*grid)[x][159 - r] = mask.GetPixel(x, r) == clWhite ? 255 : 0;
    qv::test::ReferenceSeedFill(*grid, seedX, 159 - seedY, maskW, maskH);
    qv::test::ReferenceSmooth(*grid, *scratch, 20);
    // Label 128 marks the grown region, drawn black. The rest turns white, including dark mask
    // pixels that the fill did not reach.
    return qv::test::MakeBitmap(212, 160, [&](int x, int r) { return (*grid)[x][159 - r] == 128 ? clBlack : clWhite; });
}

int BlackPixels(const TBitmap& b) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) n += b.GetPixel(x, y) == clBlack;
    return n;
}

}  // namespace

TEST(RegionBatch, OpenThresholdSeedAndGrowGiveTheRegionComputedFromThePhoto) {
    qv::test::TempRoot root;
    const TBitmap photo = Photo();
    qv::test::WriteBmp(photo, (root.Path() / "head.bmp").string());
    const auto r = qv::test::RunBatch(root,
                            "answer head.bmp\n"
                            "click Form1.Open1\n"
                            "scroll Form1.ScrollBar1 90\n"
                            "mouse down Form1.Image3 100 20 right\n"
                            "click Form1.Button2\n"
                            "print Form1.Edit1\n"
                            "print Form1.Edit6\n"
                            "print Form1.Edit7\n"
                            "print Form1.Image5\n"
                            "print state\n"
                            "export Form1.Image5 work.bmp\n");
    ASSERT_EQ(r.status, 0) << r.out;
    // Edit6 and Edit7 hold the seed's x and y. Growing replaces the x with GOGO and leaves the y,
    // here 20, as the click set it.
    EXPECT_EQ(r.out,
              "Form1.Edit1 = 90\nForm1.Edit6 = GOGO\nForm1.Edit7 = 20\nForm1.Image5 = 212x160\n"
              "state: OutlineCount=0 MaskWidth=212 MaskHeight=160 SelectionRect=0,0,0,0\n");

    const TBitmap mask = MaskOf(photo, 90);
    // The threshold leaves its mask in 3.bmp, which is checked first: if it differs, the region
    // grown from it cannot be expected to match.
    EXPECT_EQ(ReadFileBytes(root.Host("d:\\RG\\3.bmp")), bmp::Encode(mask));
    const TBitmap want = ExpectedRegion(mask, 100, 20, 212, 160);
    // The hair is there and the lock hanging off it was smoothed away.
    EXPECT_GT(BlackPixels(want), 3000);
    // Pixel (167, 75) comes from about (504, 225) in the photo, in the middle of the lock. It must
    // be black before the growing and white after it, or the smoothing would go untested.
    EXPECT_EQ(mask.GetPixel(167, 75), clBlack);
    EXPECT_EQ(want.GetPixel(167, 75), clWhite);

    const auto regionFile = ReadFileBytes(root.Host("D:\\RG\\2.bmp"));
    EXPECT_EQ(regionFile, bmp::Encode(want));
    // The exported pane is decoded and compared by pixels, so its file need not be encoded like
    // the work file.
    EXPECT_TRUE(SamePixels(bmp::Decode(ReadFileBytes((root.Path() / "work.bmp").string())), want));
}

TEST(RegionBatch, ALaterRunGrowsOnTheFileLeftBehindWithZeroMaskBounds) {
    qv::test::TempRoot root;
    const TBitmap photo = Photo();
    qv::test::WriteBmp(photo, (root.Path() / "head.bmp").string());
    // This run is here for the mask it leaves in 3.bmp. The next run is a new process on the same
    // root and neither opens the photo nor moves the bar.
    ASSERT_EQ(qv::test::RunBatch(root, "answer head.bmp\nclick Form1.Open1\nscroll Form1.ScrollBar1 90\n").status, 0);

    // A new run: no threshold change yet, so the fill only goes left and down from the seed.
    const auto r = qv::test::RunBatch(root,
                            "click Form1.Button2\n"
                            "type Form1.Edit6 150\n"
                            "type Form1.Edit7 30\n"
                            "click Form1.Button2\n"
                            "click Form1.Button2\n"
                            "print Form1.Edit6\n");
    // A failed event makes the exit status 1 but does not end the script: the lines after the
    // first error still run, and the final print appears.
    EXPECT_EQ(r.status, 1);
    // Button2 is clicked three times. The first finds the text Edit6 where a number is needed, the
    // second grows from the typed (150, 30) and writes GOGO, and the third fails on that GOGO.
    EXPECT_EQ(r.out,
              "error: 'Edit6' is not a valid integer value.\n"
              "error: 'GOGO' is not a valid integer value.\n"
              "Form1.Edit6 = GOGO\n");
    const TBitmap mask = MaskOf(photo, 90);
    const TBitmap want = ExpectedRegion(mask, 150, 30, 0, 0);
    EXPECT_FALSE(SamePixels(want, ExpectedRegion(mask, 150, 30, 212, 160))) << "the bounds make a difference here";
    // The third click failed after the second had written this file, so the match also shows that
    // a refused click leaves the earlier region in place.
    EXPECT_EQ(ReadFileBytes(root.Host("D:\\RG\\2.bmp")), bmp::Encode(want));
}
