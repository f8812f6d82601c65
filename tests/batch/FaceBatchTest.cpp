// The whole road of a photograph through quorvale-batch: open, threshold, seed, region grow,
// outline, Bezier, skin fill and face with hair; and the inspector and crop from a script.
#include <gtest/gtest.h>

#include <fstream>

#include "TestSupport.h"
#include "platform/BmpCodec.h"
#include "platform/Canvas.h"
#include "platform/FileBytes.h"

using namespace vcl;

namespace {

// A head on a light background: dark hair over the top, skin below.
TBitmap HeadPhoto() {
    // The default 212 x 160 view in this test shows the 640 x 480 picture at about a third, so the
    // script's pane points times three give the spot in the photo.
    return qv::test::MakeBitmap(640, 480, [](int x, int y) {
        const double hx = (x - 320) / 230.0, hy = (y - 110) / 120.0;
        // An ellipse centred on (320, 110), cut off flat at row 170. Red runs from 30 to 34 and
        // blue from 15 to 21, so the hair is not one flat colour and the grow has to cope with
        // small differences.
        if (hx * hx + hy * hy <= 1.0 && y < 170) return RGBColor(std::uint8_t(30 + x % 5), 22, std::uint8_t(15 + y % 7));
        // No channel of the skin falls below 150 and none of the hair rises above 34, so a
        // threshold of 90 parts the two however the channels are weighted.
        return RGBColor(std::uint8_t(225 - y / 16), std::uint8_t(185 - x / 40), 150);
    });
}

// Counts exact matches only; a shade one step away is not counted.
int Count(const TBitmap& b, TColor c) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) n += b.GetPixel(x, y) == c;
    return n;
}

// TColor keeps red in its low byte, so this is red 255, green 255, blue 0, and kSkin is red 252,
// green 241, blue 160.
constexpr TColor kYellow = 0x0000FFFFu;
constexpr TColor kSkin = 0x00A0F1FCu;

}  // namespace

TEST(FaceBatch, PhotoToFaceWithHairWritesTheCombinedFaceAndHandsItToTheCompositionWindow) {
    qv::test::TempRoot root;
    qv::test::WriteBmp(HeadPhoto(), (root.Path() / "head.bmp").string());
    // The steps depend on each other: the photo is thresholded at 90 before the seed goes down at
    // (100, 20), which is about (302, 60) in the photo and so inside the hair. The region is
    // exported straight after the grow, because the expected face is built from it below.
    const auto r = qv::test::RunBatch(root,
                                    "answer head.bmp\n"
                                    "click Form1.Open1\n"
                                    "scroll Form1.ScrollBar1 90\n"
                                    "mouse down Form1.Image3 100 20\n"
                                    "click Form1.Button2\n"
                                    "export Form1.Image5 region.bmp\n"
                                    "# the face outline, six clicks and back to the first point\n"
                                    "mouse down Form1.Image2 106 40\n"
                                    "mouse down Form1.Image2 160 50 right\n"
                                    "mouse down Form1.Image2 165 110\n"
                                    "mouse down Form1.Image2 106 150\n"
                                    "mouse down Form1.Image2 45 110\n"
                                    "mouse down Form1.Image2 50 50\n"
                                    "click Form1.Button3\n"
                                    "click Form1.N2\n"
                                    "click Form1.N3\n"
                                    "click Form1.N4\n"
                                    "print state\n"
                                    "print Form1.ListBox1\n"
                                    "print Form1.Image4\n"
                                    "print Form2.Image2\n"
                                    "export Form1.Image4 face.bmp\n"
                                    "export Form2.Image2 cartoon.bmp\n");
    ASSERT_EQ(r.status, 0) << r.out;
    // Six points are listed but OutlineCount is 7, since closing the outline adds the first point
    // again. The right-button press at (160, 50) counts as a point like the others.
    EXPECT_EQ(r.out,
              "state: OutlineCount=7 MaskWidth=212 MaskHeight=160 SelectionRect=0,0,0,0\n"
              "Form1.ListBox1 = X座標=>106, Y座標=>40 | X座標=>160, Y座標=>50 | X座標=>165, Y座標=>110 | "
              "X座標=>106, Y座標=>150 | X座標=>45, Y座標=>110 | X座標=>50, Y座標=>50\n"
              "Form1.Image4 = 240x320\n"
              "Form2.Image2 = 240x320\n");

    // The same face built here from the canvas primitives and the region the grow left.
    TBitmap region = bmp::Decode(ReadFileBytes((root.Path() / "region.bmp").string()));
    ASSERT_EQ(region.Width(), 212);
    // The expected picture takes its hair from this same export, so an empty region would still
    // match; this bound rules that out.
    ASSERT_GT(Count(region, clBlack), 3000) << "the hair was grown";
    TBitmap want(240, 320);
    want.State().Pen.Color = kYellow;
    // Seven points make two cubic pieces, 1 + 2 * 3, and ending on the first point closes the
    // curve so that the fill cannot leak out.
    want.Canvas().PolyBezier({{106, 40}, {160, 50}, {165, 110}, {106, 150}, {45, 110}, {50, 50}, {106, 40}});
    want.State().Brush.Color = kSkin;
    // The seed is the integer mean of the seven points, the first counted twice: 738 / 7 = 105 and
    // 550 / 7 = 78. The fill runs until it meets yellow, so the curve has to be drawn first.
    want.Canvas().FloodFill((106 + 160 + 165 + 106 + 45 + 50 + 106) / 7, (40 + 50 + 110 + 150 + 110 + 50 + 40) / 7,
                            kYellow, TFillStyle::Border);
    // The region covers the whole outline, so drawn opaque its background would wipe out the face.
    region.Transparent = true;
    want.Canvas().Draw(0, 0, region);

    const auto file = ReadFileBytes(root.Host("D:\\RG\\2.bmp"));
    EXPECT_EQ(file, bmp::Encode(want));
    const TBitmap written = bmp::Decode(file);
    EXPECT_GT(Count(written, kSkin), 2000);
    EXPECT_GT(Count(written, kYellow), 100) << "the outline where the hair leaves it";
    EXPECT_EQ(Count(written, clBlack), Count(region, clBlack)) << "all of the hair, nothing else black";
    // The fill's own seed, well below the hair, which ends near row 56.
    EXPECT_EQ(written.GetPixel(105, 78), kSkin);
    EXPECT_EQ(written.GetPixel(0, 0), clWhite);
    for (const char* name : {"face.bmp", "cartoon.bmp"})
        EXPECT_TRUE(SamePixels(bmp::Decode(ReadFileBytes((root.Path() / name).string())), want)) << name;
}

TEST(FaceBatch, InspectorAndCropFromAScript) {
    qv::test::TempRoot root;
    // Apart from the red pixel at (3, 4), each pixel's colour holds its own coordinates, so a
    // shifted or overdrawn pixel shows up in the comparison.
    const TBitmap photo = qv::test::MakeBitmap(
        90, 70, [](int x, int y) { return x == 3 && y == 4 ? RGBColor(255, 0, 0) : RGBColor(std::uint8_t(x), std::uint8_t(y), 9); });
    qv::test::WriteBmp(photo, (root.Path() / "small.bmp").string());
    const auto r = qv::test::RunBatch(root,
                                    "answer small.bmp\n"
                                    "click Form1.Open1\n"
                                    "mouse move Form1.Image1 3 4\n"
                                    "print Form1.Label5\nprint Form1.Label6\nprint Form1.Label7\n"
                                    "print Form1.Label16\nprint Form1.Label17\nprint Form1.Label18\n"
                                    "print Form1.Label9\nprint Form1.Label10\n"
                                    "mouse down Form1.Image1 10 20\n"
                                    "mouse move Form1.Image1 30 25\n"
                                    "mouse move Form1.Image1 200 -5\n"
                                    "print state\n"
                                    "print Form1.Label9\n"
                                    "mouse up Form1.Image1 200 -5\n"
                                    "print state\n"
                                    "print Form1.Image6\n"
                                    "export Form1.Image1 source.bmp\n"
                                    "export Form1.Image6 crop.bmp\n");
    ASSERT_EQ(r.status, 0) << r.out;
    // For pure red the three values are 16 + 0.257 * 255 = 81.535, 128 - 0.148 * 255 = 90.26 and
    // 128 + 0.439 * 255 = 239.945. The drag to (200, -5) is clamped to the 90 x 70 photo, giving
    // the corner 90,0, while Label9 still shows the raw 200.
    EXPECT_EQ(r.out,
              "Form1.Label5 = 255\nForm1.Label6 = 0\nForm1.Label7 = 0\n"
              "Form1.Label16 = 81.535\nForm1.Label17 = 90.26\nForm1.Label18 = 239.945\n"
              "Form1.Label9 = 3\nForm1.Label10 = 4\n"
              "state: OutlineCount=0 MaskWidth=0 MaskHeight=0 SelectionRect=10,20,90,0\n"
              "Form1.Label9 = 200\n"
              "state: OutlineCount=0 MaskWidth=0 MaskHeight=0 SelectionRect=10,20,90,0\n"
              "Form1.Image6 = 169x249\n");
    EXPECT_TRUE(SamePixels(bmp::Decode(ReadFileBytes((root.Path() / "source.bmp").string())), photo))
        << "the frame is gone";
    // Dragged up and right: the band lies above the crop pane's origin, so only white shows.
    const TBitmap crop = bmp::Decode(ReadFileBytes((root.Path() / "crop.bmp").string()));
    // The photo has no white pixel, so a full count of 42081 means that none of it reached the
    // crop.
    EXPECT_EQ(Count(crop, clWhite), 169 * 249);
}
