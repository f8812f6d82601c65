/*
 * Checks a histogram that sorts colours into cubic cells, step levels wide in each channel, and
 * names the most common colour. Of fills a histogram from a pixel list, and both tests query the
 * result. The answer is the truncated mean of the pixels in the fullest cell, not the cell's
 * centre, and an empty histogram has none.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "image/ColourHistogram.h"

namespace {

using Rgb = std::array<int, 3>;

qv::ColourHistogram Of(int step, const std::vector<Rgb>& pixels) {
    qv::ColourHistogram h(step);
    for (const Rgb& p : pixels) h.Add(std::uint8_t(p[0]), std::uint8_t(p[1]), std::uint8_t(p[2]));
    return h;
}

// With step 16, 0 and 15 share a cell and their mean of 7.5 becomes 7.
TEST(ColourHistogram, TheMostCommonColourIsTheMeanOfTheFullestCell) {
    struct Case {
        const char* name;
        int step;
        std::vector<Rgb> pixels;
        std::optional<vcl::TColor> most;
    } cases[] = {
        {"nothing added", 16, {}, std::nullopt},
        {"means truncated", 16, {{0, 0, 0}, {15, 15, 14}, {200, 0, 0}}, vcl::RGBColor(7, 7, 7)},
        {"the fuller cell wins over the earlier one", 16,
         {{0, 0, 0}, {240, 240, 240}, {250, 250, 250}}, vcl::RGBColor(245, 245, 245)},
        // Equal cells: red's cell decides first, then green's, then blue's.
        {"of equals the lowest red cell", 16, {{200, 0, 0}, {20, 250, 250}}, vcl::RGBColor(20, 250, 250)},
        {"of equal red cells the lowest green one", 16, {{5, 200, 0}, {5, 40, 250}}, vcl::RGBColor(5, 40, 250)},
        {"of equal red and green cells the lowest blue one", 16, {{5, 5, 99}, {5, 5, 40}}, vcl::RGBColor(5, 5, 40)},
        {"cells of 32 levels", 32, {{0, 0, 0}, {31, 31, 31}, {32, 0, 0}}, vcl::RGBColor(15, 15, 15)},
    };
    for (const Case& c : cases) EXPECT_EQ(Of(c.step, c.pixels).MostCommon(), c.most) << c.name;
}

TEST(ColourHistogram, CountsEachCellAndNothingOutsideTheCube) {
    const qv::ColourHistogram h = Of(32, {{0, 0, 0}, {31, 31, 31}, {255, 0, 64}, {255, 0, 95}, {255, 0, 96}});
    EXPECT_EQ(h.Total(), 5);
    EXPECT_EQ(h.Side(), 8);
    EXPECT_EQ(h.CellOf(95), 2);
    // With step 32, blue 64 and 95 both fall into cell 2 and 96 into cell 3. Indices run from 0 to
    // 7; -1 and 8 count as empty.
    const struct {
        int r, g, b;
        long count;
    } cells[] = {{0, 0, 0, 2}, {7, 0, 2, 2}, {7, 0, 3, 1}, {0, 0, 1, 0}, {8, 0, 0, 0}, {-1, 0, 0, 0}, {0, 0, -1, 0}};
    for (const auto& c : cells) EXPECT_EQ(h.Count(c.r, c.g, c.b), c.count) << c.r << " " << c.g << " " << c.b;
}

}  // namespace
