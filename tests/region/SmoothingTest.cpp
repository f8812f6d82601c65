// The 20 erosion/dilation rounds: the same outcome as the plain 25-cell passes, strips that
// vanish or survive, and the cells the passes never touch.
#include <gtest/gtest.h>

#include <random>

#include "RegionReference.h"
#include "region/Smoothing.h"

using qv::Grid;
using qv::test::NewGrid;

namespace {

bool SameGrid(const Grid& a, const Grid& b, int* badX = nullptr, int* badY = nullptr) {
    for (int x = 0; x < qv::kGridWidth; ++x)
        for (int y = 0; y < qv::kGridHeight; ++y)
            if (a[x][y] != b[x][y]) {
                if (badX) *badX = x, *badY = y;
                return false;
            }
    return true;
}

void FillRect(Grid& g, int x0, int y0, int x1, int y1, std::int32_t v) {  // inclusive corners
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) g[x][y] = v;
}

}  // namespace

TEST(Smoothing, MatchesThePlainTwentyFiveCellPassesOnRandomMasks) {
    std::mt19937 rng(20261216);
    struct Mix {
        int region, white, black, other;  // weights of 128, 255, 0 and odd values
        int rounds;
    };
    const Mix mixes[] = {
        {1, 1, 1, 0, 20}, {3, 1, 0, 0, 20}, {1, 3, 0, 0, 20}, {8, 1, 1, 0, 20}, {1, 8, 1, 0, 20},
        {2, 2, 1, 1, 20}, {1, 1, 0, 0, 1},  {5, 1, 2, 1, 3},  {1, 1, 1, 0, 0},
    };
    for (const Mix& mix : mixes) {
        for (int trial = 0; trial < 3; ++trial) {
            auto region = NewGrid(), scratch = NewGrid();
            std::discrete_distribution<int> pick({double(mix.region), double(mix.white), double(mix.black), double(mix.other)});
            const std::int32_t odd[] = {-1, 7, 127, 129, 254, 256, 383};
            // Blobs of one label give the passes edges to work on; noise gives isolated cells.
            const std::int32_t labels[] = {128, 255, 0, 0};
            for (int x = 0; x < qv::kGridWidth; ++x)
                for (int y = 0; y < qv::kGridHeight; ++y) {
                    const int k = pick(rng);
                    (*region)[x][y] = k == 3 ? odd[rng() % 7] : labels[k];
                    (*scratch)[x][y] = std::int32_t(rng() % 512) - 100;
                }
            for (int blob = 0; blob < 30; ++blob) {
                const int x = int(rng() % 230) - 10, y = int(rng() % 180) - 10, w = int(rng() % 25), h = int(rng() % 25);
                const int k = pick(rng);
                FillRect(*region, std::max(0, x), std::max(0, y), std::min(639, x + w), std::min(479, y + h),
                         k == 3 ? 129 : labels[k]);
            }
            auto wantRegion = std::make_unique<Grid>(*region), wantScratch = std::make_unique<Grid>(*scratch);
            qv::test::ReferenceSmooth(*wantRegion, *wantScratch, mix.rounds);
            qv::SmoothRegion(*region, *scratch, mix.rounds);
            int bx = -1, by = -1;
            EXPECT_TRUE(SameGrid(*region, *wantRegion, &bx, &by))
                << "region differs at " << bx << ',' << by << " rounds " << mix.rounds << " trial " << trial;
            EXPECT_TRUE(SameGrid(*scratch, *wantScratch, &bx, &by))
                << "scratch differs at " << bx << ',' << by << " rounds " << mix.rounds << " trial " << trial;
        }
    }
}

// A few regions on white, some in the border band, which no pass changes but whose region cells
// the dilation grows from: each round looks only at the columns round the region, so a region
// that grows sideways out of them must come out as the plain passes leave it.
TEST(Smoothing, FewRegionsOnWhiteMatchThePlainPasses) {
    std::mt19937 rng(20261218);
    for (int trial = 0; trial < 60; ++trial) {
        auto region = NewGrid(), scratch = NewGrid();
        FillRect(*region, 0, 0, 211, 159, 255);
        const int blobs = 1 + int(rng() % 4);
        for (int blob = 0; blob < blobs; ++blob) {
            const int x = int(rng() % 212), y = int(rng() % 160), w = int(rng() % 12), h = int(rng() % 12);
            FillRect(*region, x, y, std::min(211, x + w), std::min(159, y + h), blob == 3 ? 0 : 128);
        }
        // A line in the band: along the top rows, or down a side.
        if (trial % 3 == 0) FillRect(*region, 20 + trial, 0, 30 + trial, 1, 128);
        if (trial % 3 == 1) FillRect(*region, 210, 40, 211, 60 + trial, 128);
        auto want = std::make_unique<Grid>(*region), wantScratch = std::make_unique<Grid>(*scratch);
        qv::test::ReferenceSmooth(*want, *wantScratch, qv::kSmoothingRounds);
        qv::SmoothRegion(*region, *scratch);
        int bx = -1, by = -1;
        EXPECT_TRUE(SameGrid(*region, *want, &bx, &by)) << "region differs at " << bx << ',' << by << " trial " << trial;
        EXPECT_TRUE(SameGrid(*scratch, *wantScratch, &bx, &by)) << "scratch differs at " << bx << ',' << by << " trial " << trial;
    }
}

TEST(Smoothing, AStripUpToFourCellsWideVanishesAndFiveSurvives) {
    struct Case {
        bool vertical;
        int width;
        bool survives;
    };
    const Case cases[] = {{true, 1, false},  {true, 3, false},  {true, 4, false}, {true, 5, true},
                          {false, 4, false}, {false, 5, true},  {true, 6, true},  {false, 2, false}};
    for (const Case& c : cases) {
        auto region = NewGrid(), scratch = NewGrid();
        FillRect(*region, 0, 0, 211, 159, 255);
        // Clear of the border band, with white on both sides.
        if (c.vertical) FillRect(*region, 100, 10, 100 + c.width - 1, 149, 128);
        else FillRect(*region, 20, 70, 190, 70 + c.width - 1, 128);
        const auto before = std::make_unique<Grid>(*region);
        qv::SmoothRegion(*region, *scratch);
        if (c.survives) {
            EXPECT_TRUE(SameGrid(*region, *before)) << "width " << c.width << (c.vertical ? " vertical" : " horizontal");
        } else {
            auto white = NewGrid();
            FillRect(*white, 0, 0, 211, 159, 255);
            EXPECT_TRUE(SameGrid(*region, *white)) << "width " << c.width << (c.vertical ? " vertical" : " horizontal");
        }
    }
}

TEST(Smoothing, NeverChangesTheBorderBandOrARegionFencedByBlack) {
    auto region = NewGrid(), scratch = NewGrid();
    FillRect(*region, 0, 0, 211, 159, 255);
    // Region lines in the band with white all round: one cell wide, they would vanish inside.
    FillRect(*region, 0, 0, 1, 159, 128);      // left two columns
    FillRect(*region, 211, 0, 211, 159, 128);  // right column
    FillRect(*region, 0, 159, 211, 159, 128);  // top row of the picture (grid row 159)
    FillRect(*region, 30, 0, 40, 0, 128);      // part of grid row 0
    (*region)[100][1] = 255;                   // a white band cell beside region cells
    (*region)[101][1] = 128;
    // A thin region fenced by black cells: neither white nor region, so nothing moves.
    FillRect(*region, 60, 60, 80, 80, 0);
    FillRect(*region, 62, 62, 62, 78, 128);
    // Cells outside the work window are never read or written.
    FillRect(*region, 212, 0, 639, 479, 128);
    FillRect(*region, 0, 160, 211, 479, 255);
    const auto before = std::make_unique<Grid>(*region);
    qv::SmoothRegion(*region, *scratch);
    for (int x = 0; x < qv::kGridWidth; ++x)
        for (int y = 0; y < qv::kGridHeight; ++y) {
            const bool band = x < 2 || x > 209 || y < 2 || y > 157;
            const bool fenced = x >= 60 && x <= 80 && y >= 60 && y <= 80;
            if (band || fenced) {
                ASSERT_EQ((*region)[x][y], (*before)[x][y]) << x << ',' << y;
            }
        }
    // The band is still read: the white cells beside the region lines grow into region.
    EXPECT_EQ((*region)[2][80], 128);
    EXPECT_EQ((*region)[3][80], 128);
    EXPECT_EQ((*region)[4][80], 255);
    // The scratch copy covers the work window only.
    EXPECT_EQ((*scratch)[211][100], 128);
    EXPECT_EQ((*scratch)[212][0], 0);
    EXPECT_EQ((*scratch)[0][160], 0);
}

TEST(Smoothing, OpensASquareWithANotch) {
    // A 9 x 9 region square with one white cell in its lower edge: erosion leaves the 5 x 5 core
    // less the core row within reach of the notch, dilation grows that back by two cells, so the
    // notched edge row is lost and the square settles at 9 x 8 from the first round on.
    auto region = NewGrid(), scratch = NewGrid();
    FillRect(*region, 0, 0, 211, 159, 255);
    FillRect(*region, 50, 50, 58, 58, 128);
    (*region)[54][50] = 255;
    auto want = NewGrid();
    FillRect(*want, 0, 0, 211, 159, 255);
    FillRect(*want, 50, 51, 58, 58, 128);
    qv::SmoothRegion(*region, *scratch);
    int bx = -1, by = -1;
    EXPECT_TRUE(SameGrid(*region, *want, &bx, &by)) << bx << ',' << by;
}
