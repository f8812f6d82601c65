/*
 * Checks that the median of unsorted values is the middle one, or the larger of the middle two.
 */
#include <gtest/gtest.h>

#include <vector>

#include "image/Median.h"

TEST(Median, TheMiddleValueTheUpperOfTwo) {
    struct Case {
        std::vector<int> values;
        int median;
    } cases[] = {
        {{7}, 7},
        {{3, 1, 2}, 2},
        {{4, 1, 3, 2}, 3},  // an even count: the upper middle, not their mean
        {{5, 5, 1, 5, 9}, 5},
        {{-2, -8, 0, -8}, -2},
    };
    for (Case& c : cases) {
        // The copy keeps the listed values intact for the failure message, whatever Median does to
        // its argument.
        std::vector<int> v = c.values;
        EXPECT_EQ(qv::Median(v), c.median) << ::testing::PrintToString(c.values);
    }
    std::vector<double> halves{2.5, 0.5, 1.5};
    EXPECT_EQ(qv::Median(halves), 1.5);
}
