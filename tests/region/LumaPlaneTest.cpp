// The per-picture luma behind the threshold: exact, and computed afresh whenever the picture
// differs from the one before.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "image/Luma.h"
#include "region/LumaPlane.h"

using namespace vcl;

TEST(QuickLuma, EqualsTheLumaOnEveryColour) {
    long mismatches = 0;
    for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g)
            for (int b = 0; b < 256; ++b) {
                const auto R = std::uint8_t(r), G = std::uint8_t(g), B = std::uint8_t(b);
                mismatches += qv::QuickLuma(R, G, B) != qv::Luma(R, G, B);
            }
    EXPECT_EQ(mismatches, 0);
}

TEST(LumaPlane, FollowsEveryChangeOfThePicture) {
    auto plasma = [](int w, int h, int seed) {
        return qv::test::MakeBitmap(w, h, [=](int x, int y) {
            return RGBColor(std::uint8_t(x * 7 + seed), std::uint8_t(y * 13 + x), std::uint8_t(x * y + seed * 3));
        });
    };
    auto expected = [](const TBitmap& b) {
        std::vector<std::uint8_t> out;
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x) {
                const TColor c = b.GetPixel(x, y);
                out.push_back(std::uint8_t(qv::Luma(GetRValue(c), GetGValue(c), GetBValue(c))));
            }
        return out;
    };
    TBitmap onePixel = plasma(21, 16, 1);
    onePixel.SetPixel(20, 15, RGBColor(128, 128, 128));  // the last byte of the picture differs
    TBitmap firstByte = plasma(21, 16, 1);
    firstByte.SetPixel(0, 0, clWhite);
    struct Step {
        const char* name;
        TBitmap picture;
    } const steps[] = {
        {"first picture", plasma(21, 16, 1)},
        {"the same again", plasma(21, 16, 1)},
        {"one pixel changed at the end", onePixel},
        {"one pixel changed at the start", firstByte},
        {"another size, same pixel count", plasma(16, 21, 1)},
        {"another picture", plasma(212, 160, 9)},
        {"empty", TBitmap()},
        {"back to the first", plasma(21, 16, 1)},
    };
    qv::LumaPlane plane;
    for (const Step& s : steps) EXPECT_EQ(plane.Of(s.picture), expected(s.picture)) << s.name;
}
