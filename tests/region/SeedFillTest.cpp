// Seed fill: the cells it labels, the mask bounds it keeps to, and depth it never needs.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "RegionReference.h"
#include "region/SeedFill.h"

using qv::Grid;
using qv::test::NewGrid;

namespace {

// Pictures in grid coordinates, one string per grid row y (first string y = 0), one character
// per x: '#' black (0), '.' white (255); in the expectation 'R' is the region label 128.
// Cells beyond the drawing stay 255 (7 where noted).
void Draw(Grid& g, const std::vector<std::string>& rows) {
    // The last branch takes '.' and any other character alike, so a stray letter draws white.
    // Strings are indexed by y first and the grid by x first, hence the swapped subscripts.
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x) g[x][y] = rows[y][x] == '#' ? 0 : rows[y][x] == 'R' ? 128 : 255;
}

// Turns cells back into strings, so a failed comparison prints as a drawing. A value other than 0,
// 128 or 255 becomes '?', which no expected picture contains, so it shows up as a mismatch.
std::vector<std::string> Picture(const Grid& g, std::size_t w, std::size_t h) {
    std::vector<std::string> rows(h, std::string(w, '?'));
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x) {
            const auto v = g[x][y];
            rows[y][x] = v == 0 ? '#' : v == 128 ? 'R' : v == 255 ? '.' : '?';
        }
    return rows;
}

struct FillCase {
    const char* name;
    std::vector<std::string> before;
    int x, y, maskWidth, maskHeight;
    std::vector<std::string> after;
};

}  // namespace

TEST(SeedFill, LabelsTheFourConnectedAreaWithinTheMask) {
    // The mask limits the steps, not the seed, which is labelled whatever its value or place. With
    // mask 0 x 0 a step right would need x < -1, while a step left needs only x >= 1, so seed (3,
    // 2) covers columns 0 to 3 and rows 0 to 2. With mask 3 x 3 and seed (5, 1), row 2 is entered
    // from row 1, but leaving it upwards would need y < 2.
    const FillCase cases[] = {
        {"black seed: its 4-connected area only, corner contacts stay out",
         {"##....", "##....", "..#...", "...##.", "......"}, 0, 0, 6, 5,
         {"RR....", "RR....", "..#...", "...##.", "......"}},
        {"black seed in the middle of a ring",
         {"#####", "#...#", "#.#.#", "#...#", "#####"}, 0, 2, 5, 5,
         {"RRRRR", "R...R", "R.#.R", "R...R", "RRRRR"}},
        {"white seed: itself and the black areas of its four neighbours",
         {"#.#.#", "..#..", "##.##", ".....", "#.#.#"}, 2, 2, 5, 5,
         {"#.R.#", "..R..", "RRRRR", ".....", "#.#.#"}},
        {"white seed with no black neighbour: only itself",
         {"#.#", "...", "#.#"}, 1, 1, 3, 3,
         {"#.#", ".R.", "#.#"}},
        {"mask bounds: cells right of and below the mask are never reached",
         {"#####", "#####", "#####"}, 0, 0, 3, 2,
         {"RRR##", "RRR##", "#####"}},
        {"mask 0 x 0: only towards smaller x and smaller y",
         {"#####", "#####", "#####", "#####"}, 3, 2, 0, 0,
         {"RRRR#", "RRRR#", "RRRR#", "#####"}},
        {"seed right of the mask: left steps reach every column, up steps stop at the mask",
         {"######", "######", "######", "######"}, 5, 1, 3, 3,
         {"RRRRRR", "RRRRRR", "RRRRRR", "######"}},
    };
    for (const FillCase& c : cases) {
        auto g = NewGrid(255);
        Draw(*g, c.before);
        qv::SeedFill(*g, c.x, c.y, c.maskWidth, c.maskHeight);
        EXPECT_EQ(Picture(*g, c.after[0].size(), c.after.size()), c.after) << c.name;
    }
}

TEST(SeedFill, TopRowClickOfTheWorkPictureStartsInGridRow159) {
    // Picture row r is grid row 159 - r: a click at (5, 0) fills the black run along grid row
    // 159 and not the one along grid row 0.
    auto g = NewGrid(255);
    // Both runs are black, so a start row left unflipped would label row 0 and fail both checks
    // below.
    for (int x = 0; x < 10; ++x) (*g)[x][159] = (*g)[x][0] = 0;
    qv::SeedFill(*g, 5, 159 - 0, 212, 160);
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ((*g)[x][159], 128) << x;
        EXPECT_EQ((*g)[x][0], 0) << x;
    }
}

TEST(SeedFill, AllBlackMasksFillWithoutDeepRecursion) {
    const std::pair<int, int> sizes[] = {{212, 160}, {640, 480}};
    for (auto [w, h] : sizes) {
        auto g = NewGrid(0);
        qv::SeedFill(*g, w / 2, h / 2, w, h);
        // Counts over the whole grid, not just the mask: for 212 x 160 a single label outside the
        // mask would push the total past 33,920.
        long marked = 0;
        for (int x = 0; x < qv::kGridWidth; ++x)
            for (int y = 0; y < qv::kGridHeight; ++y) marked += (*g)[x][y] == 128;
        EXPECT_EQ(marked, long(w) * h) << w << 'x' << h;
    }
}

TEST(SeedFill, StaysInsideTheGridWhenTheMaskIsWiderThanIt) {
    auto g = NewGrid(0);
    // The seed is the grid's last cell, and the mask alone would still allow a step to x = 640,
    // since 639 < 699. The grid's own size has to stop it.
    qv::SeedFill(*g, 639, 479, 700, 500);
    EXPECT_EQ((*g)[0][0], 128);
    EXPECT_EQ((*g)[639][479], 128);
}

TEST(SeedFill, AgreesWithTheRecursiveVisitOnRandomMasks) {
    std::mt19937 rng(4242);
    for (int trial = 0; trial < 40; ++trial) {
        auto g = NewGrid(255);
        const int blackPercent = 35 + int(rng() % 40);
        for (int x = 0; x < 240; ++x)
            for (int y = 0; y < 180; ++y) (*g)[x][y] = int(rng() % 100) < blackPercent ? 0 : (rng() % 9 == 0 ? 7 : 255);
        // Every fifth trial has width 0 and every seventh height 0, and the seed is drawn
        // independently of the mask, so it often lies outside it.
        const int maskW = trial % 5 == 0 ? 0 : int(rng() % 240), maskH = trial % 7 == 0 ? 0 : int(rng() % 180);
        const int x = int(rng() % 240), y = int(rng() % 180);
        // Copied before either fill runs, because both label their grid in place.
        auto want = std::make_unique<Grid>(*g);
        qv::test::ReferenceSeedFill(*want, x, y, maskW, maskH);
        qv::SeedFill(*g, x, y, maskW, maskH);
        EXPECT_TRUE(*g == *want) << "trial " << trial << " seed " << x << ',' << y << " mask " << maskW << 'x' << maskH;
    }
}
