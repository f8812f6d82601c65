// Low-pass filter: blue channel into FilterGrid, 3 x 3 mean with a fixed divisor of 9, result
// into the source pane.
#include <gtest/gtest.h>

#include <memory>

#include "OpsPanes.h"
#include "TestSupport.h"
#include "image/SharedState.h"
#include "ops/LowPassFilter.h"
#include "platform/Errors.h"

using namespace vcl;
using qv::test::Gray;

namespace {

// Exercises the filter from the work pane to the source pane, with the state store and the
// reported size kept in the fixture so that several runs in one test share them. Run passes gw and
// gh by reference, and Cells looks into FilterGrid, where the blue values stay after a run.
// Expected pictures are built from plain arithmetic on those values. Since the grid outlives a
// run, several tests check that old cells neither leak into a smaller picture nor change when a
// run is refused.
class LowPassFilter : public ::testing::Test {
protected:
    void Run() { qv::LowPassFilter(p.work, p.source, *state, gw, gh); }
    qv::Grid& Cells() { return state->All().FilterGrid; }
    // Expected picture for a w x h result given by fn(x, y) -> gray level.
    template <class Fn>
    static TBitmap Expected(int w, int h, Fn fn) {
        return qv::test::MakeBitmap(w, h, [&](int x, int y) { return Gray(fn(x, y)); });
    }

    qv::test::OpsPanes p;
    std::unique_ptr<qv::StateStore> state = std::make_unique<qv::StateStore>();
    // A size no run reports, so an untouched value can be told from the 0 that an empty work image
    // gives.
    int gw = -1, gh = -1;
};

// Gives 0 inside, 1 on an edge and 2 in a corner: (5, 4) of a 6 x 5 picture meets both conditions
// and gives 2. The result serves as an index into the table of expected levels.
int EdgeCount(int x, int y, int w, int h) { return (x == 0 || x == w - 1) + (y == 0 || y == h - 1); }

}  // namespace

TEST_F(LowPassFilter, BlueOfAllOnesGives255InsideAnd170OnEdgesAnd113InCorners) {
    // Red and green vary so that only blue can explain the result.
    p.work.SetPicture(qv::test::MakeBitmap(6, 5, [](int x, int y) {
        return RGBColor(std::uint8_t(x * 30), std::uint8_t(y * 50), 255);
    }));
    Run();
    // The divisor stays 9 even where fewer cells exist: 9 * 255 / 9 = 255, 6 * 255 / 9 = 170, and
    // 4 * 255 / 9 = 113 with the fraction dropped.
    const int levels[] = {255, 170, 113};  // nine, six or four cells inside
    EXPECT_TRUE(SamePixels(p.Bmp(p.source), Expected(6, 5, [&](int x, int y) { return levels[EdgeCount(x, y, 6, 5)]; })));
    EXPECT_EQ(p.source.Width(), 6);
    EXPECT_EQ(p.source.Height(), 5);
    EXPECT_EQ(gw, 6);
    EXPECT_EQ(gh, 5);
}

TEST_F(LowPassFilter, BlueZeroGivesBlackWhateverRedAndGreen) {
    p.work.SetPicture(qv::test::MakeBitmap(5, 4, [](int x, int y) { return RGBColor(255, std::uint8_t(x * y * 20), 0); }));
    Run();
    EXPECT_TRUE(SamePixels(p.Bmp(p.source), Expected(5, 4, [](int, int) { return 0; })));
}

// One cell of 255 adds 255 / 9 = 28 to every mean that includes it. At (3, 2) its whole block lies
// within the picture, so no border effect mixes in.
TEST_F(LowPassFilter, SinglePixelSpreadsTo28OverItsThreeByThreeBlock) {
    p.work.SetPicture(qv::test::MakeBitmap(7, 6, [](int x, int y) {
        return x == 3 && y == 2 ? RGBColor(0, 0, 255) : RGBColor(200, 90, 0);
    }));
    Run();
    EXPECT_TRUE(SamePixels(p.Bmp(p.source), Expected(7, 6, [](int x, int y) {
        return (x >= 2 && x <= 4 && y >= 1 && y <= 3) ? 28 : 0;
    })));
}

TEST_F(LowPassFilter, GridKeepsTheBlueChannelAndMeansAreOverUnfilteredValues) {
    // A ramp in blue: a filter that read its own output would drift from the plain mean.
    const TBitmap photo = qv::test::MakeBitmap(9, 7, [](int x, int y) {
        return RGBColor(7, 7, std::uint8_t(x * 25 + y * 3));
    });
    p.work.SetPicture(photo);
    Run();
    const TBitmap& out = p.Bmp(p.source);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
            // The grid is indexed column first. The ramp peaks at 8 * 25 + 6 * 3 = 218, so the
            // byte cast in the picture loses nothing.
            EXPECT_EQ(Cells()[x][y], x * 25 + y * 3);
            int sum = 0;
            // Neighbours outside the picture are left out of the sum but not of the divisor. At
            // (0, 0) the cells 0, 25, 3 and 28 add up to 56, giving 56 / 9 = 6.
            for (int j = y - 1; j <= y + 1; ++j)
                for (int i = x - 1; i <= x + 1; ++i)
                    if (i >= 0 && i < 9 && j >= 0 && j < 7) sum += i * 25 + j * 3;
            EXPECT_EQ(out.GetPixel(x, y), Gray(sum / 9)) << x << ',' << y;
        }
    EXPECT_TRUE(SamePixels(p.Bmp(p.work), photo));
}

TEST_F(LowPassFilter, ARunAfterALargerPictureIgnoresWhatThatRunLeftBeyondTheEdges) {
    p.work.SetPicture(qv::test::MakeBitmap(10, 8, [](int, int) { return RGBColor(0, 0, 255); }));
    Run();
    const TBitmap small = qv::test::MakeBitmap(4, 3, [](int x, int) { return RGBColor(0, 0, std::uint8_t(x * 60 + 30)); });
    p.work.SetPicture(small);
    Run();
    const TBitmap second = p.Bmp(p.source);
    // Column 4 is the first one beyond the 4 x 3 picture, so the mean at column 3 would pick it up
    // if the bounds were ignored: at (3, 0) the sum 720 gives 80, but two stale cells of 255 would
    // make it 136.
    EXPECT_EQ(Cells()[4][0], 255);  // the earlier run's cell is still there

    qv::test::OpsPanes fresh;
    auto freshState = std::make_unique<qv::StateStore>();
    int w = 0, h = 0;
    fresh.work.SetPicture(small);
    qv::LowPassFilter(fresh.work, fresh.source, *freshState, w, h);
    // The fresh store has no earlier run in it, so equal pictures mean the leftovers had no
    // influence.
    EXPECT_TRUE(SamePixels(second, fresh.Bmp(fresh.source)));
    EXPECT_EQ(gw, 4);
    EXPECT_EQ(gh, 3);
}

TEST_F(LowPassFilter, TinyPictures) {
    p.work.SetPicture(qv::test::RowPicture({RGBColor(0, 0, 200)}));
    Run();
    EXPECT_EQ(p.Bmp(p.source).GetPixel(0, 0), Gray(200 / 9));
    // Only the row itself contributes: 270 / 9 = 30, then 279 / 9 = 31, then 189 / 9 = 21.
    p.work.SetPicture(qv::test::RowPicture({RGBColor(0, 0, 90), RGBColor(0, 0, 180), RGBColor(0, 0, 9)}));
    Run();
    EXPECT_TRUE(SamePixels(p.Bmp(p.source), qv::test::RowPicture({Gray(30), Gray(31), Gray(21)})));
}

TEST_F(LowPassFilter, BeforeAnyOpenTheSourcePaneGetsAnEmptyPicture) {
    p.source.SetPicture(TBitmap(50, 40));
    // A marker that shows an empty work image writes no cell, although the source picture and both
    // sizes are still replaced.
    Cells()[0][0] = 77;
    EXPECT_NO_THROW(Run());
    EXPECT_TRUE(p.source.Picture().HasBitmap());
    EXPECT_TRUE(p.Bmp(p.source).Empty());
    EXPECT_EQ(Cells()[0][0], 77);
    EXPECT_EQ(gw, 0);
    EXPECT_EQ(gh, 0);
}

TEST_F(LowPassFilter, PicturesLargerThanTheGridAreRefusedBeforeAnythingIsWritten) {
    // One past the limit on each side in turn, with the other side small, so each bound is tested
    // by itself.
    for (const auto& [w, h] : {std::pair{641, 2}, std::pair{2, 481}}) {
        p.work.SetPicture(qv::test::MakeBitmap(w, h, [](int, int) { return RGBColor(0, 0, 99); }));
        const TBitmap before(3, 3);
        p.source.SetPicture(before);
        // Set again for each size, so the check after the error speaks for this run alone.
        gw = gh = -1;
        try {
            Run();
            ADD_FAILURE() << "no error for " << w << " x " << h;
        } catch (const EPlatformError& e) {
            EXPECT_NE(std::string(e.what()).find("640 x 480"), std::string::npos) << e.what();
        }
        EXPECT_EQ(Cells()[0][0], 0);
        EXPECT_TRUE(SamePixels(p.Bmp(p.source), before));
        EXPECT_EQ(gw, -1);
    }
}

TEST_F(LowPassFilter, TheLargestPictureThatFitsIsFiltered) {
    p.work.SetPicture(qv::test::MakeBitmap(640, 480, [](int, int) { return RGBColor(0, 0, 255); }));
    Run();
    const TBitmap& out = p.Bmp(p.source);
    // The last cell of the grid is a corner with four cells inside; the next two points are an
    // edge and the interior.
    EXPECT_EQ(out.GetPixel(639, 479), Gray(113));
    EXPECT_EQ(out.GetPixel(639, 200), Gray(170));
    EXPECT_EQ(out.GetPixel(320, 240), Gray(255));
    EXPECT_EQ(Cells()[639][479], 255);
}

TEST(GridMean3x3, CellsOutsideThePictureCountZeroAndAreNotRead) {
    auto grid = std::make_unique<qv::Grid>();
    for (auto& column : *grid) column.fill(90);  // what an earlier, larger run might leave
    // 3 x 2 picture held in the grid.
    struct Case {
        // With every cell at 90, each cell inside the 3 x 2 picture adds 10 to the mean: four at
        // (0, 0) give 40, six at (1, 0) give 60. A centre may lie outside: (-1, 0) still touches
        // two cells and gives 20, while (4, 1) touches none.
        int x, y, mean;
    } cases[] = {{0, 0, 40}, {1, 0, 60}, {2, 1, 40}, {1, 1, 60}, {-1, 0, 20}, {3, 1, 20}, {4, 1, 0}, {1, 2, 30}};
    for (const auto& c : cases) EXPECT_EQ(qv::GridMean3x3(*grid, 3, 2, c.x, c.y), c.mean) << c.x << ',' << c.y;
}
