// Threshold binarisation: the strict luma test at its edges, the mask and its bounds, the
// binarisation file, the threshold box written last, and the seed boxes.
#include <gtest/gtest.h>

#include "RegionPanes.h"
#include "TestSupport.h"
#include "app/WindowSet.h"
#include "image/Luma.h"
#include "image/SharedState.h"
#include "platform/Application.h"
#include "platform/HeadlessWindowSystem.h"
#include "platform/Paths.h"
#include "region/Threshold.h"

using namespace vcl;
using qv::test::FileBytes;
using qv::test::MessageOf;

namespace {

TColor Gray(int v) { return RGBColor(std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)); }

// A colour that is not a gray with exactly this luma.
TColor ColourWithLuma(int luma) {
    // Returns the first match. Red moves in steps of 3 and blue takes four values to keep the
    // search short, while green runs through every level to reach the exact luma.
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; ++g)
            for (int b : {0, 17, 200, 255})
                if (!(r == g && g == b) && qv::Luma(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)) == luma)
                    return RGBColor(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b));
    // Records the failure without stopping the test, so a colour still has to be returned.
    ADD_FAILURE() << "no colour with luma " << luma;
    return 0;
}

struct Pixel {
    std::string what;
    TColor colour;
    bool white;
};

// The expectations rest on a gray of level v having luma v - 1. For T = 100, gray 101 has luma
// 100, which is not greater and stays black, while gray 102 has luma 101 and turns white.
std::vector<Pixel> EdgePixels(int t) {
    // Full white has luma 254 by the same rule, so it turns black from T = 254 on.
    std::vector<Pixel> p = {{"black", Gray(0), false}, {"gray 1", Gray(1), false}, {"white", Gray(255), t <= 253}};
    if (t + 1 <= 255) p.push_back({"gray T+1", Gray(t + 1), false});
    if (t + 2 <= 255) p.push_back({"gray T+2", Gray(t + 2), true});
    // The guards on this and the next line keep the wanted luma at 254 or below, the highest the
    // search is asked for.
    if (t <= 254) p.push_back({"luma exactly T", ColourWithLuma(t), false});
    if (t + 1 <= 254) p.push_back({"luma T+1", ColourWithLuma(t + 1), true});
    return p;
}

class ThresholdTest : public ::testing::Test {
protected:
    // The grid and the mask size live in state shared by the whole program, so each test starts by
    // clearing what an earlier one left there.
    void SetUp() override { qv::ResetState(); }
    qv::SharedState& state = qv::State();
};

}  // namespace

TEST_F(ThresholdTest, WhiteExactlyWhereTheLumaIsStrictlyGreater) {
    for (int t : {0, 1, 100, 127, 253, 254, 255}) {
        qv::test::RegionPanes p;
        const std::vector<Pixel> pixels = EdgePixels(t);
        // One pixel per case in a single row, so index i is at once the case, the picture column
        // and the grid column.
        TBitmap row(int(pixels.size()), 1);
        for (std::size_t i = 0; i < pixels.size(); ++i) row.SetPixel(int(i), 0, pixels[i].colour);
        p.feature.SetPicture(row);
        qv::BinarisePane(p.feature, p.result, t, qv::SharedStore());
        const TBitmap& out = p.result.Picture().Bitmap();
        ASSERT_EQ(out.Width(), int(pixels.size()));
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const auto& px = pixels[i];
            EXPECT_EQ(out.GetPixel(int(i), 0), px.white ? clWhite : clBlack) << "T=" << t << ' ' << px.what;
            EXPECT_EQ(state.RegionGrid[i][0], px.white ? 255 : 0) << "T=" << t << ' ' << px.what;
        }
    }
}

// Pictures of many widths (whole blocks of pixels and the ones left over) with colours at random:
// every pixel and grid cell is white exactly where its luma is above the threshold.
TEST_F(ThresholdTest, EveryPixelOfAnyWidthFollowsTheRule) {
    // A fixed start value gives the same sequence on each run. The unsigned multiplication wraps
    // by definition, and the byte is taken from bits 16 to 23 of the state.
    std::uint32_t seed = 7;
    const auto next = [&] { return std::uint8_t((seed = seed * 1103515245u + 12345u) >> 16); };
    for (const int width : {1, 15, 16, 17, 40, 53, 212}) {
        TBitmap picture(width, 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < width; ++x) picture.SetPixel(x, y, RGBColor(next(), next(), next()));
        // The outer values check both extremes: every luma is above -1, so all pixels turn white,
        // and none is above 255, so all turn black.
        for (const int t : {-1, 0, 1, 100, 254, 255}) {
            qv::test::RegionPanes p;
            p.feature.SetPicture(picture);
            qv::BinarisePane(p.feature, p.result, t, qv::SharedStore());
            const TBitmap& out = p.result.Picture().Bitmap();
            ASSERT_EQ(out.Width(), width);
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < width; ++x) {
                    // The expectation is read back from the picture instead of the generator. The
                    // order in which the three next() arguments are evaluated is unspecified, so
                    // the channels may be dealt out differently by another compiler.
                    const TColor c = picture.GetPixel(x, y);
                    const bool white = qv::Luma(GetRValue(c), GetGValue(c), GetBValue(c)) > t;
                    ASSERT_EQ(out.GetPixel(x, y), white ? clWhite : clBlack) << width << " wide, T=" << t << " at " << x << "," << y;
                    ASSERT_EQ(state.RegionGrid[std::size_t(x)][std::size_t(y)], white ? 255 : 0)
                        << width << " wide, T=" << t << " at " << x << "," << y;
                }
        }
    }
}

TEST_F(ThresholdTest, WritesTheBinarisationFileInTheWorkLayoutAndShowsTheThresholdLast) {
    qv::test::TempRoot root;
    qv::test::RegionPanes p;
    p.feature.SetPicture(qv::test::MakeBitmap(212, 160, [](int x, int y) {
        return RGBColor(std::uint8_t(x + y), std::uint8_t(x * 3), std::uint8_t(y * 5));
    }));
    // Setting the position and calling the handler are separate steps here, since this bar stands
    // on a bare form and not in the main window.
    p.bar.SetPosition(100);
    qv::ThresholdChanged(p.bar, p.feature, p.result, p.edit1, qv::SharedStore());
    EXPECT_EQ(p.edit1.Text(), "100");
    EXPECT_EQ(p.result.Width(), 212);
    EXPECT_EQ(p.result.Height(), 160);
    EXPECT_EQ(state.MaskWidth, 212);
    EXPECT_EQ(state.MaskHeight, 160);

    const auto file = FileBytes(root.Host("D:\\RG\\3.bmp"));
    // A row takes 212 * 3 = 636 bytes, already a multiple of four, so it has no padding. 160 rows
    // make 101,760 bytes, and the 54 header bytes bring that to 101,814.
    ASSERT_EQ(file.size(), 101814u);
    // Builds the number from little-endian bytes, lowest first. The bytes are promoted to int, so
    // the result is signed and compares with the plain literals below.
    const auto u32 = [&](int at) { return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24; };
    const auto u16 = [&](int at) { return file[at] | file[at + 1] << 8; };
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(u32(2), 101814);
    EXPECT_EQ(u32(6), 0);
    EXPECT_EQ(u32(10), 54);
    EXPECT_EQ(u32(14), 40);
    EXPECT_EQ(u32(18), 212);
    // The height is positive, which in a BMP means the rows are stored from the bottom up; the
    // pixel loop below relies on it.
    EXPECT_EQ(u32(22), 160);
    EXPECT_EQ(u16(26), 1);
    EXPECT_EQ(u16(28), 24);
    EXPECT_EQ(u32(30), 0);
    EXPECT_EQ(u32(34), 101760);
    for (int at = 38; at < 54; at += 4) EXPECT_EQ(u32(at), 0) << at;

    // Pixel data from byte 54, bottom row first; every pixel black or white and the grid in
    // picture order (row 0 at the top).
    const TBitmap& out = p.result.Picture().Bitmap();
    int whites = 0;
    for (int r = 0; r < 160; ++r)
        for (int x = 0; x < 212; ++x) {
            // Picture row 0 is the last row in the file, at 54 + 159 * 636 = 101,178, and row 159
            // starts at byte 54. The grid is not flipped: its y is the picture row.
            const std::size_t at = 54 + std::size_t(159 - r) * 636 + std::size_t(x) * 3;
            const TColor c = out.GetPixel(x, r);
            ASSERT_TRUE(c == clWhite || c == clBlack);
            const std::uint8_t v = c == clWhite ? 255 : 0;
            ASSERT_EQ(file[at], v);
            ASSERT_EQ(file[at + 1], v);
            ASSERT_EQ(file[at + 2], v);
            ASSERT_EQ(state.RegionGrid[x][r], v);
            whites += v == 255;
        }
    // Of 33,920 pixels, more than 1,000 must fall on each side, so the loop above cannot pass on a
    // picture of one colour.
    EXPECT_GT(whites, 1000);
    EXPECT_LT(whites, 212 * 160 - 1000);
}

TEST_F(ThresholdTest, BeforeAnyOpenTheEmptyFeaturePaneIsBinarisedAsWhite240x320) {
    qv::test::TempRoot root;
    qv::test::RegionPanes p;
    // An empty pane counts as white, whose luma is 254. That is above 0, so the first result is
    // white, but not above 254, so the second is black.
    for (auto [t, colour] : {std::pair{0, clWhite}, std::pair{254, clBlack}}) {
        p.bar.SetPosition(t);
        qv::ThresholdChanged(p.bar, p.feature, p.result, p.edit1, qv::SharedStore());
        EXPECT_EQ(p.feature.Picture().Width(), 240);
        EXPECT_EQ(p.feature.Picture().Height(), 320);
        const TBitmap& out = p.result.Picture().Bitmap();
        ASSERT_EQ(out.Width(), 240);
        ASSERT_EQ(out.Height(), 320);
        EXPECT_EQ(out.GetPixel(0, 0), colour);
        EXPECT_EQ(out.GetPixel(239, 319), colour);
        EXPECT_EQ(state.MaskWidth, 240);
        EXPECT_EQ(state.MaskHeight, 320);
        EXPECT_EQ(state.RegionGrid[239][319], colour == clWhite ? 255 : 0);
        EXPECT_EQ(FileBytes(root.Host("d:\\RG\\3.bmp")).size(), 54u + 720u * 320u);
        EXPECT_EQ(p.edit1.Text(), std::to_string(t));
    }
}

TEST_F(ThresholdTest, GridCellsOutsideThePictureKeepTheirValues) {
    qv::test::RegionPanes p;
    // 7 is neither of the values binarising writes, so a cell still holding it was not touched.
    for (auto& column : state.RegionGrid) column.fill(7);
    p.feature.SetPicture(TBitmap(212, 160));
    qv::BinarisePane(p.feature, p.result, 10, qv::SharedStore());
    // A new bitmap is white, so the last cell inside the picture becomes 255. The next two cells
    // checked are the first ones past its right and bottom edges.
    EXPECT_EQ(state.RegionGrid[211][159], 255);
    EXPECT_EQ(state.RegionGrid[212][0], 7);
    EXPECT_EQ(state.RegionGrid[0][160], 7);
    EXPECT_EQ(state.RegionGrid[639][479], 7);

    // A picture larger than the grid fills the grid and writes nothing beyond it.
    p.feature.SetPicture(TBitmap(700, 500));
    // At T = 254 white turns black, so the corner cell must change from 7 to 0, which proves that
    // it was written.
    qv::BinarisePane(p.feature, p.result, 254, qv::SharedStore());
    EXPECT_EQ(state.RegionGrid[639][479], 0);
    // The mask keeps the picture's full width and is not cut to the grid's 640 columns, so code
    // that walks the mask must check the grid's bounds itself.
    EXPECT_EQ(state.MaskWidth, 700);
    EXPECT_EQ(p.result.Picture().Width(), 700);
}

TEST_F(ThresholdTest, AFailedFileWriteKeepsTheShownThresholdButNotTheResult) {
    qv::test::TempRoot root(false);  // no work folder
    qv::test::RegionPanes p;
    // A text that differs from the bar's position 7 shows whether the box was rewritten. The box
    // is updated only after the file is written, whereas the result pane, grid and mask size are
    // already set when the write fails.
    p.edit1.SetText("42");
    p.feature.SetPicture(TBitmap(212, 160));
    p.bar.SetPosition(7);
    EXPECT_EQ(MessageOf([&] { qv::ThresholdChanged(p.bar, p.feature, p.result, p.edit1, qv::SharedStore()); }),
              "Cannot create file " + root.Host("d:\\RG\\3.bmp"));
    EXPECT_EQ(p.edit1.Text(), "42");
    EXPECT_EQ(p.result.Picture().Width(), 212);
    EXPECT_EQ(p.result.Picture().Bitmap().GetPixel(5, 5), clWhite);
    EXPECT_EQ(state.RegionGrid[5][5], 255);
    EXPECT_EQ(state.MaskWidth, 212);
}

TEST_F(ThresholdTest, AFeaturePaneHoldingAnotherGraphicStopsBeforeTheFile) {
    qv::test::TempRoot root;
    qv::test::RegionPanes p;
    // A graphic that is not a bitmap has no pixels to read, so the handler must raise its error
    // before it creates the file.
    p.feature.Picture().AssignOther("icon", 32, 32);
    p.feature.SetSize(32, 32);
    EXPECT_EQ(MessageOf([&] { qv::ThresholdChanged(p.bar, p.feature, p.result, p.edit1, qv::SharedStore()); }),
              vcl::msg::kNotABitmap);
    EXPECT_FALSE(std::filesystem::exists(root.Host("d:\\RG\\3.bmp")));
    EXPECT_EQ(p.edit1.Text(), "0");
}

// Through the main window: the scroll bar's change and a click on the result pane.
class MainWindowThreshold : public qv::test::HeadlessWindows {};

TEST_F(MainWindowThreshold, EachNewScrollPositionBinarisesAndWritesOnce) {
    qv::TForm1& f = *qv::Form1;
    f.Image2->SetPicture(qv::test::MakeBitmap(212, 160, [](int x, int) { return Gray(x); }));
    const std::string file = root.Host("d:\\RG\\3.bmp");
    f.ScrollBar1->SetPosition(100);
    EXPECT_EQ(f.Edit1->Text(), "100");
    ASSERT_EQ(f.Image3->Picture().Width(), 212);
    // gray x has luma x - 1: white from x = 102 on
    EXPECT_EQ(f.Image3->Picture().Bitmap().GetPixel(101, 0), clBlack);
    EXPECT_EQ(f.Image3->Picture().Bitmap().GetPixel(102, 0), clWhite);
    // With the file deleted, its presence after each later move tells whether that move wrote it
    // again.
    std::filesystem::remove(file);
    f.ScrollBar1->SetPosition(100);  // no move, no change event
    EXPECT_FALSE(std::filesystem::exists(file));
    f.ScrollBar1->SetPosition(101);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(f.Edit1->Text(), "101");
    EXPECT_TRUE(ws.messages.empty());
}

TEST_F(MainWindowThreshold, AnyButtonOnTheResultPanePicksTheSeed) {
    qv::TForm1& f = *qv::Form1;
    TEventArgs click;
    click.Button = TMouseButton::Right;
    click.X = 37;
    click.Y = 120;
    EXPECT_TRUE(f.Fire("Image3", TEventKind::MouseDown, click));
    EXPECT_EQ(f.Edit6->Text(), "37");
    // The boxes take the click in picture coordinates, unflipped: 120 stays 120 and does not
    // become grid row 159 - 120 = 39.
    EXPECT_EQ(f.Edit7->Text(), "120");
    EXPECT_EQ(f.Edit1->Text(), "0");
    // Picking a seed must not start a binarisation, so the pane still has no bitmap and the
    // threshold box keeps its text.
    EXPECT_FALSE(f.Image3->Picture().HasBitmap());
}
