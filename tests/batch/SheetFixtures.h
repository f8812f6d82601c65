#pragma once
// Reading a contact sheet back: where its tiles are and what colours they hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "batch/ContactSheet.h"
#include "platform/Bitmap.h"

namespace qv::test {

// The tiles of a sheet, row by row: the stretches of it that are not its background and start
// with a tile's frame colour at their top left (the count above them does not).
inline std::vector<vcl::TRect> SheetTiles(const vcl::TBitmap& sheet) {
    auto blank = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (sheet.GetPixel(x, y) != sheet::kSheetColour) return false;
        return true;
    };
    std::vector<vcl::TRect> tiles;
    for (int top = 0; top < sheet.Height();) {
        if (blank(0, sheet.Width(), top, top + 1)) {
            ++top;
            continue;
        }
        int bottom = top;
        while (bottom < sheet.Height() && !blank(0, sheet.Width(), bottom, bottom + 1)) ++bottom;
        for (int left = 0; left < sheet.Width();) {
            if (blank(left, left + 1, top, bottom)) {
                ++left;
                continue;
            }
            int right = left;
            while (right < sheet.Width() && !blank(right, right + 1, top, bottom)) ++right;
            if (sheet.GetPixel(left, top) == sheet::kFrameColour) tiles.push_back({left, top, right, bottom});
            left = right;
        }
        top = bottom;
    }
    return tiles;
}

// Tiles of one size in a sheet that leaves the same margin on its left, right and bottom.
inline void ExpectSheetFitsTiles(const vcl::TBitmap& sheet, const std::vector<vcl::TRect>& tiles) {
    ASSERT_FALSE(tiles.empty());
    int left = sheet.Width(), right = 0, bottom = 0;
    for (const vcl::TRect& t : tiles) {
        EXPECT_EQ(t.Width(), tiles.front().Width());
        EXPECT_EQ(t.Height(), tiles.front().Height());
        left = std::min(left, t.Left), right = std::max(right, t.Right), bottom = std::max(bottom, t.Bottom);
    }
    EXPECT_GT(left, 0);
    EXPECT_EQ(sheet.Width() - right, left) << "sheet " << sheet.Width() << " x " << sheet.Height();
    EXPECT_EQ(sheet.Height() - bottom, left) << "sheet " << sheet.Width() << " x " << sheet.Height();
}

// The first pixel of the colour in the rectangle, row by row.
inline std::optional<vcl::TPoint> FirstOfColour(const vcl::TBitmap& b, const vcl::TRect& r, vcl::TColor colour) {
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (b.GetPixel(x, y) == colour) return vcl::TPoint{x, y};
    return std::nullopt;
}

inline bool HasColour(const vcl::TBitmap& b, const vcl::TRect& r, vcl::TColor colour) {
    return FirstOfColour(b, r, colour).has_value();
}

}  // namespace qv::test
