// The per-picture luma behind the threshold: exact, and computed afresh whenever the picture
// differs from the one before.
#include <gtest/gtest.h>

#include <functional>

#include "TestSupport.h"
#include "image/Luma.h"
#include "platform/Canvas.h"
#include "region/LumaPlane.h"

using namespace vcl;

namespace {

// What the plane must hold for a picture seen as width x height: the luma of each pixel, and
// white's beyond the picture.
std::vector<std::uint8_t> Expected(const TBitmap& b, int width, int height) {
    std::vector<std::uint8_t> out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const TColor c = b.Contains(x, y) ? b.GetPixel(x, y) : clWhite;
            out.push_back(std::uint8_t(qv::Luma(GetRValue(c), GetGValue(c), GetBValue(c))));
        }
    return out;
}

TBitmap Plasma(int w, int h, int seed) {
    return qv::test::MakeBitmap(w, h, [=](int x, int y) {
        return RGBColor(std::uint8_t(x * 7 + seed), std::uint8_t(y * 13 + x), std::uint8_t(x * y + seed * 3));
    });
}

TEST(LumaPlane, FollowsEveryChangeOfThePicture) {
    TBitmap onePixel = Plasma(21, 16, 1);
    onePixel.SetPixel(20, 15, RGBColor(128, 128, 128));  // the last byte of the picture differs
    TBitmap firstByte = Plasma(21, 16, 1);
    firstByte.SetPixel(0, 0, clWhite);
    struct Step {
        const char* name;
        TBitmap picture;
        int width, height;
    } const steps[] = {
        {"first picture", Plasma(21, 16, 1), 21, 16},
        {"the same again", Plasma(21, 16, 1), 21, 16},
        {"one pixel changed at the end", onePixel, 21, 16},
        {"one pixel changed at the start", firstByte, 21, 16},
        {"another size, same pixel count", Plasma(16, 21, 1), 16, 21},
        {"another picture", Plasma(212, 160, 9), 212, 160},
        {"seen larger than it is", Plasma(212, 150, 9), 212, 160},
        {"seen smaller than it is", Plasma(212, 170, 9), 200, 160},
        {"empty", TBitmap(), 3, 2},
        {"back to the first", Plasma(21, 16, 1), 21, 16},
    };
    qv::LumaPlane plane;
    for (const Step& s : steps) {
        const std::uint8_t* luma = plane.For(s.picture, s.width, s.height);
        const std::size_t n = std::size_t(s.width) * std::size_t(s.height);
        EXPECT_EQ(std::vector<std::uint8_t>(luma, luma + n), Expected(s.picture, s.width, s.height)) << s.name;
    }
}

// The same bitmap written in place between two calls: its pixels are not the ones the plane
// was made from, whatever wrote them.
TEST(LumaPlane, SeesAPictureChangedInPlace) {
    TBitmap picture = Plasma(30, 20, 4);
    qv::LumaPlane plane;
    const std::function<void(TBitmap&)> writes[] = {
        [](TBitmap& b) { b.SetPixel(29, 19, clBlack); },
        [](TBitmap& b) { b.ScanLine(7)[5] ^= 0xFF; },
        [](TBitmap& b) { b.Bits()[0] ^= 0x80; },
        [](TBitmap& b) { b.Canvas().FillRect(TRect{2, 2, 9, 9}); },
    };
    for (const auto& write : writes) {
        plane.For(picture, 30, 20);
        write(picture);
        const std::uint8_t* luma = plane.For(picture, 30, 20);
        EXPECT_EQ(std::vector<std::uint8_t>(luma, luma + 600), Expected(picture, 30, 20));
    }
}

}  // namespace
