// The hair trial's simulated grow against the real one, and the seed it keeps.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

#include "assist/GrowTrial.h"
#include "assist/HeadShape.h"
#include "region/SeedFill.h"
#include "region/Smoothing.h"

namespace qv::test {
namespace {

using assist::TwoLevel;

constexpr int kW = 212, kH = 160;

TwoLevel Draw(const std::function<bool(int, int)>& black) {
    TwoLevel p{kW, kH, std::vector<std::uint8_t>(std::size_t(kW) * kH)};
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) p.black[std::size_t(y) * kW + x] = black(x, y);
    return p;
}

// What Region Grow itself makes of the seed: the seed fill and the smoothing on the grids.
std::vector<std::uint8_t> RealGrow(const TwoLevel& p, int seedX, int seedY) {
    auto grid = std::make_unique<Grid>(), scratch = std::make_unique<Grid>();
    for (auto& column : *grid) column.fill(255);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) (*grid)[x][y] = p.Black(x, y) ? 0 : 255;
    SeedFill(*grid, seedX, seedY, kW, kH);
    SmoothRegion(*grid, *scratch);
    std::vector<std::uint8_t> region(p.black.size());
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) region[std::size_t(y) * kW + x] = (*grid)[x][y] == 128;
    return region;
}

TEST(GrowTrial, SimulatedGrowIsTheRealGrow) {
    std::mt19937 random(7);
    // Blobs of every size: thin strips the smoothing removes, thick ones it keeps, and areas
    // that touch the picture's edge, where the outer two rows and columns stay as filled.
    std::vector<std::pair<int, int>> centres;
    std::vector<int> radii;
    for (int i = 0; i < 40; ++i) {
        centres.push_back({int(random() % kW), int(random() % kH)});
        radii.push_back(1 + int(random() % 12));
    }
    const TwoLevel p = Draw([&](int x, int y) {
        if (y % 23 == 0 && x < 150) return true;  // one-pixel lines joining some blobs
        for (std::size_t i = 0; i < centres.size(); ++i) {
            const int dx = x - centres[i].first, dy = y - centres[i].second;
            if (dx * dx + dy * dy <= radii[i] * radii[i]) return true;
        }
        return false;
    });
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{
             {0, 0}, {kW - 1, kH - 1}, {0, kH - 1}, {0, 23}, centres[0], centres[5], centres[17], {106, 80}}) {
        SCOPED_TRACE(testing::Message() << "seed " << x << "," << y);
        EXPECT_EQ(assist::SimulateGrow(p, x, y), RealGrow(p, x, y));
    }
}

// A face in the middle of the picture and its hair zone.
assist::FaceGeometry Face() {
    assist::FaceGeometry f;
    f.centre = {106, 88};
    f.rx = 30;
    f.ry = 38;
    f.box = {76, 56, 60, 70};
    return f;
}

bool Hair(int x, int y) { return assist::HeadShape(Face()).InHairZone(x, y); }
bool Wall(int x, int y) { return x < 40 && y < 60; }                    // dark, apart from the head
bool Collar(int x, int y) { return x < 70 && y > 110; }                  // down to the bottom-left
bool LeftStrip(int x, int y) { return x < 6 && y > 40; }                // reaches the bottom-left
bool Core(int x, int y) { return assist::HeadShape(Face()).InFaceCore(x, y); }
bool Specks(int x, int y) { return Hair(x, y) && x % 9 == 0 && y % 9 == 0; }

TEST(GrowTrial, KeepsTheSeedOfTheHairAndNeverAnAreaThatCoversTheFace) {
    struct Case {
        const char* name;
        std::function<bool(int, int)> black;
        bool found;
        bool seedOnHair;
    };
    const std::vector<Case> cases{
        {"hair alone", Hair, true, true},
        {"hair and a dark wall apart", [](int x, int y) { return Hair(x, y) || Wall(x, y); }, true, true},
        // The region joined to the bottom-left pixel would win on fit, but the face-with-hair
        // step would then make the face white.
        {"hair joined to a collar at the bottom-left", [](int x, int y) { return Hair(x, y) || Collar(x, y) || (x < 80 && y > 60 && y < 115 && x > 60); }, false, false},
        {"hair joined to a thin strip down the left edge", [](int x, int y) { return Hair(x, y) || LeftStrip(x, y) || (y > 60 && y < 66 && x < 80); }, false, false},
        {"a dark face with its hair", [](int x, int y) { return Hair(x, y) || Core(x, y) || (std::abs(x - 106) < 4 && y < 70); }, false, false},
        {"a dark face apart from its hair", [](int x, int y) { return Hair(x, y) || Core(x, y); }, true, true},
        {"no hair", [](int, int) { return false; }, false, false},
        {"specks too small to outlive the smoothing", Specks, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TwoLevel p = Draw(c.black);
        const auto trial = assist::BestHairSeed(p, Face());
        ASSERT_EQ(trial.has_value(), c.found);
        if (!trial) continue;
        EXPECT_EQ(Hair(trial->x, trial->y), c.seedOnHair);
        EXPECT_TRUE(p.Black(trial->x, trial->y));
        const std::vector<std::uint8_t> region = assist::SimulateGrow(p, trial->x, trial->y);
        EXPECT_FALSE(region[std::size_t(kH - 1) * kW]);
        EXPECT_TRUE(assist::LooksLikeHair(*trial));
        EXPECT_GT(trial->fit, 0.6);
    }
}

TEST(GrowTrial, PrefersTheHairToABiggerDarkAreaThatFitsWorse) {
    // A dark wall beside the head, larger than the hair, reaching into the hair zone at one
    // side but parted from the hair by a light gap.
    const TwoLevel p = Draw([](int x, int y) { return (Hair(x, y) && x < 130) || (x > 134 && y < 150); });
    const auto trial = assist::BestHairSeed(p, Face());
    ASSERT_TRUE(trial.has_value());
    EXPECT_TRUE(Hair(trial->x, trial->y));
    EXPECT_LT(trial->x, 130);
}

// Every area is grown on the picture as it came, whatever was grown before it: the fit and the
// share in the head reported are those of the kept seed's own grow.
TEST(GrowTrial, EachAreaIsGrownOnThePictureAsItCame) {
    const std::vector<std::pair<const char*, std::function<bool(int, int)>>> pictures{
        {"hair alone", Hair},
        // The crown, apart from the rest of the hair by a light line through the seed's aim:
        // tried first (it starts higher), in the same columns.
        {"the crown apart from the rest of the hair", [](int x, int y) { return Hair(x, y) && (y < 46 || y > 48); }},
        {"hair and a dark wall apart", [](int x, int y) { return Hair(x, y) || Wall(x, y); }},
    };
    const assist::HeadShape head(Face());
    for (const auto& [name, black] : pictures) {
        SCOPED_TRACE(name);
        const TwoLevel p = Draw(black);
        const auto trial = assist::BestHairSeed(p, Face());
        ASSERT_TRUE(trial.has_value());
        const std::vector<std::uint8_t> region = assist::SimulateGrow(p, trial->x, trial->y);
        int size = 0, both = 0, either = 0, inHead = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const bool in = region[std::size_t(y) * kW + x] != 0, zone = head.InHairZone(x, y);
                size += in, both += in && zone, either += in || zone, inHead += in && head.InHead(x, y);
            }
        EXPECT_DOUBLE_EQ(trial->fit, double(both) / either);
        EXPECT_DOUBLE_EQ(trial->inHead, double(inHead) / size);
    }
}

TEST(GrowTrial, OnlyAPictureOfTheWorkingSizeIsGrown) {
    // Region Grow reads back no binarisation of another size.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{kW - 1, kH}, {kW, kH + 1}, {0, 0}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        const TwoLevel p{w, h, std::vector<std::uint8_t>(std::size_t(w) * std::size_t(h), 1)};
        EXPECT_FALSE(assist::BestHairSeed(p, Face()).has_value());
        if (w > 0) {
            EXPECT_EQ(assist::SimulateGrow(p, 1, 1), std::vector<std::uint8_t>(p.black.size()));
        }
    }
}

}  // namespace
}  // namespace qv::test
