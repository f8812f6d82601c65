// The same-size canvas rectangle copy the threshold starts with: pixel for pixel, clipped to
// both pictures, leaving alone what has no source pixel.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Canvas.h"

using namespace vcl;

TEST(SameSizeCopyRect, CopiesEachPixelFromItsShiftedSourceWithinBothPictures) {
    const TBitmap source = qv::test::MakeBitmap(
        37, 23, [](int x, int y) { return RGBColor(std::uint8_t(x * 7), std::uint8_t(y * 11), std::uint8_t(x ^ y)); });
    struct Case {
        TRect dest, src;
    };
    const Case cases[] = {
        {Rect(0, 0, 37, 23), Rect(0, 0, 37, 23)},      // the whole picture, as the threshold does
        {Rect(5, 3, 20, 13), Rect(10, 2, 25, 12)},     // inside both
        {Rect(-4, -2, 30, 20), Rect(0, 0, 34, 22)},    // destination starts outside
        {Rect(2, 2, 32, 22), Rect(-3, -5, 27, 15)},    // source starts outside
        {Rect(30, 15, 50, 30), Rect(20, 10, 40, 25)},  // both run past their pictures
        {Rect(0, 0, 10, 10), Rect(40, 30, 50, 40)},    // no source pixel at all
    };
    for (const Case& c : cases) {
        TBitmap dest = qv::test::MakeBitmap(33, 21, [](int x, int y) { return RGBColor(1, std::uint8_t(x), std::uint8_t(y)); });
        const TBitmap before = dest;
        dest.Canvas().CopyRect(c.dest, const_cast<TBitmap&>(source).Canvas(), c.src);
        for (int y = 0; y < dest.Height(); ++y)
            for (int x = 0; x < dest.Width(); ++x) {
                const bool inDest = x >= c.dest.Left && x < c.dest.Right && y >= c.dest.Top && y < c.dest.Bottom;
                const int sx = x - c.dest.Left + c.src.Left, sy = y - c.dest.Top + c.src.Top;
                const TColor want = inDest && source.Contains(sx, sy) ? source.GetPixel(sx, sy) : before.GetPixel(x, y);
                ASSERT_EQ(dest.GetPixel(x, y), want) << x << ',' << y << " dest " << c.dest.Left << ',' << c.dest.Top;
            }
    }
}

TEST(SameSizeCopyRect, ACanvasCopiedOntoItselfReadsTheUnchangedPixels) {
    TBitmap b = qv::test::MakeBitmap(20, 10, [](int x, int y) { return RGBColor(std::uint8_t(x), std::uint8_t(y), 0); });
    const TBitmap before = b;
    b.Canvas().CopyRect(Rect(2, 0, 20, 10), b.Canvas(), Rect(0, 0, 18, 10));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(b.GetPixel(x, y), before.GetPixel(x < 2 ? x : x - 2, y)) << x << ',' << y;
}
