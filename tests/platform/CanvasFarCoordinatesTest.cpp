// Drawing with coordinates anywhere in the 32-bit range: scripts and a mouse held outside a pane
// send such values. Each primitive must finish at once, paint only inside the picture and paint
// there exactly what the same figure with nearby coordinates paints.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ReferenceLine.h"
#include "TestSupport.h"
#include "platform/Canvas.h"

using namespace vcl;

namespace {

constexpr int kMin = INT_MIN, kMax = INT_MAX;

// A pattern in which a shift by one pixel shows: a step right adds 37 to red and a step down adds
// 11, both modulo 256. A flat picture would hide a copy or stroke that is off by one.
TBitmap Busy(int w, int h) {
    return qv::test::MakeBitmap(w, h, [](int x, int y) {
        return RGBColor(std::uint8_t(x * 37 + y * 11), std::uint8_t(x * 5 ^ y * 29), std::uint8_t(x + y * 3 + 1));
    });
}

// The clear brush leaves the inside of a rectangle unpainted. A test that wants a filled one must
// set its brush after this call.
void SetPen(TBitmap& b, TColor color, TPenMode mode, TPenStyle style) {
    b.State().Pen.Color = color;
    b.State().Pen.Mode = mode;
    b.State().Pen.Style = style;
    b.State().Brush.Style = TBrushStyle::Clear;
}

// Takes 64-bit values so that it can print end points before they are narrowed to int.
std::string Where(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    return std::to_string(x0) + "," + std::to_string(y0) + " -> " + std::to_string(x1) + "," + std::to_string(y1);
}

// The oracle's stroke on a copy of b.
TBitmap ReferenceLine(TBitmap b, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, TPenStyle style) {
    qv::test::XorReferenceLine(b, x0, y0, x1, y1, style != TPenStyle::Solid);
    return b;
}

// White in Xor mode inverts a pixel, so one painted twice would return to its old colour and
// differ from the reference. The picture is taken by value and the caller's stays unchanged. The
// pen position must be the exact end point, even far outside the picture.
TBitmap DrawnLine(TBitmap b, int x0, int y0, int x1, int y1, TPenStyle style) {
    SetPen(b, clWhite, TPenMode::Xor, style);
    b.Canvas().MoveTo(x0, y0);
    b.Canvas().LineTo(x1, y1);
    EXPECT_EQ(b.State().PenPos, (TPoint{x1, y1}));
    return b;
}

}  // namespace

// ---- Lines ------------------------------------------------------------------------------

TEST(CanvasFarLine, PaintsExactlyTheInPicturePixelsOfTheWholeStroke) {
    // Random strokes around a small picture: most cross it, many only graze or miss it; every
    // octant, both pen styles. The walk of the whole stroke is the reference.
    const TBitmap picture = Busy(40, 30);
    // The fixed seed repeats the same strokes on each run, so a failure can be reproduced.
    std::mt19937 random(20240611);
    struct Band {
        // The reference walks the whole stroke, up to 4,000,000 steps in the widest band, so the
        // count falls as the reach grows.
        int reach, count;
    } const bands[] = {{60, 3000}, {3000, 1500}, {2000000, 12}};
    for (const Band& band : bands) {
        std::uniform_int_distribution<int> coord(-band.reach, band.reach);
        for (int i = 0; i < band.count; ++i) {
            // Adding 20 and 15 centres the strokes on the middle of the 40 x 30 picture.
            const int x0 = coord(random) + 20, y0 = coord(random) + 15, x1 = coord(random) + 20, y1 = coord(random) + 15;
            for (const TPenStyle style : {TPenStyle::Solid, TPenStyle::Dot}) {
                const TBitmap want = ReferenceLine(picture, x0, y0, x1, y1, style);
                ASSERT_TRUE(SamePixels(DrawnLine(picture, x0, y0, x1, y1, style), want))
                    << Where(x0, y0, x1, y1) << (style == TPenStyle::Dot ? " dotted" : "");
            }
        }
    }
}

TEST(CanvasFarLine, StrokesAcrossTheWholeRangeMatchTheSameSlopeNearby) {
    // A stroke from S to S + n (p, q) paints the same pixels relative to S for every n, and they
    // repeat every max(|p|, |q|) steps. So a stroke through the picture from near -2^31 to near
    // 2^31 paints there what the same slope and phase from -m (p, q) to m (p, q) paints.
    const TBitmap picture = Busy(40, 30);
    const std::pair<int, int> slopes[] = {{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2},  {7, 3},
                                          {3, 7}, {5, 4}, {4, 5}, {1, 6}, {6, 1}, {7, 6}};
    const std::pair<int, int> offsets[] = {{0, 0}, {3, 2}, {-5, 4}, {20, 15}};
    for (auto [p, q] : slopes) {
        for (const int signX : {1, -1}) {
            for (const int signY : {1, -1}) {
                for (auto [ox, oy] : offsets) {
                    const int step = std::max(p, q);
                    // The 100 held back leaves room for the offsets, at most 20, so the later
                    // casts to int lose nothing. For slope (7, 3) far is 306783363 and near is 85:
                    // at offset (0, 0) the far stroke starts at (-2147483541, -920350089), the
                    // near one at (-595, -255).
                    const std::int64_t far = (std::int64_t(kMax) - 100) / step, near = 600 / step;
                    for (const bool reversed : {false, true}) {
                        // Both strokes start a whole number of (p, q) steps before the offset
                        // point, so they pass through it in the same phase. The sums are made in
                        // 64 bits.
                        std::int64_t fx0 = ox - signX * p * far, fy0 = oy - signY * q * far;
                        std::int64_t fx1 = ox + signX * p * (far - 1), fy1 = oy + signY * q * (far - 1);
                        std::int64_t nx0 = ox - signX * p * near, ny0 = oy - signY * q * near;
                        std::int64_t nx1 = ox + signX * p * (near - 1), ny1 = oy + signY * q * (near - 1);
                        if (reversed) {
                            std::swap(fx0, fx1), std::swap(fy0, fy1);
                            std::swap(nx0, nx1), std::swap(ny0, ny1);
                        }
                        // With step 1 the offset point lies 2147483547 steps from the far start
                        // but 600 from the near one: odd against even, so alternate dots would
                        // fall on different pixels.
                        const TPenStyle style = TPenStyle::Solid;  // the dots' phase differs
                        const TBitmap want = ReferenceLine(picture, nx0, ny0, nx1, ny1, style);
                        // An offset inside the picture lies on the stroke, so the reference must
                        // have changed something; otherwise two untouched pictures would compare
                        // equal. The offset (-5, 4) is exempt, since a vertical stroke there
                        // misses the picture.
                        if (ox >= 0 && oy >= 0) {
                            ASSERT_FALSE(SamePixels(want, picture)) << "runs through the picture";
                        }
                        const TBitmap got = DrawnLine(picture, int(fx0), int(fy0), int(fx1), int(fy1), style);
                        ASSERT_TRUE(SamePixels(got, want)) << Where(fx0, fy0, fx1, fy1) << " like " << Where(nx0, ny0, nx1, ny1);
                    }
                }
            }
        }
    }
}

// The expected pixels are written out here and need no reference walk. The end point is left out:
// a stroke from kMin to x = 4 paints 0 to 3. On the anti-diagonal x + y stays kMin + 4 + kMax = 3.
// Backwards from the odd kMax, an even number of steps leads to odd x, hence the dots at 1, 3 and
// 5.
TEST(CanvasFarLine, ExtremeEndPoints) {
    struct Case {
        const char* name;
        int x0, y0, x1, y1;
        TPenStyle style;
        std::set<std::pair<int, int>> painted;  // inside a 6 x 4 picture
    } const cases[] = {
        {"row across the range", kMin, 2, kMax, 2, TPenStyle::Solid, {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}},
        // 2^31 steps from -2^31 to 0: the dots fall on even x.
        {"dotted row across the range", kMin, 1, kMax, 1, TPenStyle::Dot, {{0, 1}, {2, 1}, {4, 1}}},
        {"dotted row backwards", kMax, 1, kMin, 1, TPenStyle::Dot, {{1, 1}, {3, 1}, {5, 1}}},
        {"column across the range", 3, kMax, 3, kMin, TPenStyle::Solid, {{3, 0}, {3, 1}, {3, 2}, {3, 3}}},
        {"diagonal across the range", kMin, kMin, kMax, kMax, TPenStyle::Solid, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"anti-diagonal", kMin + 4, kMax, kMax, kMin + 4, TPenStyle::Solid, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
        {"ends inside, starts far", kMin, 0, 4, 0, TPenStyle::Solid, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"starts inside, goes far", 2, 3, kMax, 3, TPenStyle::Solid, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        {"far beside the picture", kMin, -1, kMax, -1, TPenStyle::Solid, {}},
        {"from far to far below", kMin, kMax, kMax, kMax, TPenStyle::Solid, {}},
        {"a point far away", kMax, kMax, kMax, kMax, TPenStyle::Solid, {}},
    };
    for (const auto& c : cases) {
        TBitmap b(6, 4);
        SetPen(b, clBlack, TPenMode::Copy, c.style);
        b.Canvas().MoveTo(c.x0, c.y0);
        b.Canvas().LineTo(c.x1, c.y1);
        std::set<std::pair<int, int>> painted;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                if (b.GetPixel(x, y) == clBlack) painted.insert({x, y});
        EXPECT_EQ(painted, c.painted) << c.name;
    }
}

// ---- Rectangles -------------------------------------------------------------------------

namespace {

// A coordinate far outside a 60 x 50 picture moved near it, keeping its parity: the frame's
// pixels inside the picture and the dot pattern along them stay the same.
int Near(int c) {
    // Edges in or close to the picture must not move, or the visible part of the frame would
    // change.
    if (c >= -1000 && c <= 1000) return c;
    // In two's complement c & 1 is 1 for negative odd numbers too: kMin becomes -1000, kMin + 1
    // becomes -1001 and kMax becomes 1001. kMax - 1 becomes 1000, so these two stay in order and
    // one apart.
    return c < 0 ? -1000 - int(c & 1) : 1000 + int(c & 1);
}

}  // namespace

// The cases include swapped edges, empty rectangles and widths such as kMax - kMin = 2^32 - 1,
// which does not fit an int.
TEST(CanvasFarRectangle, FramesMatchTheirNearbyTwinsAndXorTwiceRestores) {
    const TRect cases[] = {
        {kMin, 0, 5, 5},        {5, 5, kMin, 0},       {kMax, kMax, 10, 10},   {kMin, kMin, kMax, kMax},
        {kMin, 3, kMax, 40},    {12, kMin, 30, kMax},  {kMin + 1, -7, 59, 49}, {kMax - 1, kMin + 1, -3, 20},
        {kMin, kMin, kMin, 9},  {kMax, 1, kMax - 1, 2}, {kMax, kMax, kMax, kMax}, {-1, kMin, 0, kMax},
        {kMin, -1, kMax, 0},    {10, 10, kMax, 11},
    };
    for (const TPenStyle style : {TPenStyle::Solid, TPenStyle::Dot}) {
        for (const TRect& r : cases) {
            const std::string where = std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) +
                                      "," + std::to_string(r.Bottom) + (style == TPenStyle::Dot ? " dotted" : "");
            const TBitmap photo = Busy(60, 50);
            TBitmap far = photo, near = photo;
            SetPen(far, clWhite, TPenMode::Xor, style);
            SetPen(near, clWhite, TPenMode::Xor, style);
            far.Canvas().Rectangle(r);
            near.Canvas().Rectangle(TRect{Near(r.Left), Near(r.Top), Near(r.Right), Near(r.Bottom)});
            EXPECT_TRUE(SamePixels(far, near)) << where;
            // The second frame must hit the same pixels with the same dots as the first, since Xor
            // undoes itself only then.
            far.Canvas().Rectangle(r);
            EXPECT_TRUE(SamePixels(far, photo)) << where;
        }
    }
}

TEST(CanvasFarRectangle, FilledFrameAcrossTheRangeCoversThePicture) {
    TBitmap b(8, 6);
    SetPen(b, clRed, TPenMode::Copy, TPenStyle::Solid);
    // Set after SetPen, which would put the clear brush back.
    b.State().Brush = TBrush{clBlue, TBrushStyle::Solid};
    // All four edges lie outside the picture, so only the fill may show and no red.
    b.Canvas().Rectangle(TRect{kMin, kMin, kMax, kMax});
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(b.GetPixel(x, y), clBlue) << x << ',' << y;
    // Bottom is exclusive, so 4 makes row 3 the last one. No row is left between the edges for the
    // brush, and the side edges are out of sight.
    b.Canvas().Rectangle(TRect{kMin, 2, kMax, 4});  // top and bottom rows 2 and 3 in the pen
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(b.GetPixel(x, y), (y == 2 || y == 3) ? clRed : clBlue) << x << ',' << y;
}

// ---- Copy, stretch and draw -------------------------------------------------------------

TEST(CanvasFarCopy, EqualExtentsAcrossTheRangeShiftLikeNearbyOnes) {
    TBitmap source = Busy(40, 30);
    // Source and destination have equal extents, so the copy is a pure shift. In the first case
    // both are 2^32 - 4 wide and the source starts 3 further right: destination x takes source x +
    // 3, as in the nearby twin with its width of 1997.
    struct Case {
        TRect dest, src, nearDest, nearSrc;
    } const cases[] = {
        {{kMin, kMin, kMax - 3, kMax - 2}, {kMin + 3, kMin + 2, kMax, kMax}, {-1000, -1000, 997, 998}, {-997, -998, 1000, 1000}},
        {{kMin + 5, 0, kMax, 30}, {kMin, 0, kMax - 5, 30}, {-995, 0, 1000, 30}, {-1000, 0, 995, 30}},
        {{3, 2, kMax, kMax}, {0, 0, kMax - 3, kMax - 2}, {3, 2, 1000, 1000}, {0, 0, 997, 998}},
    };
    for (const auto& c : cases) {
        // The 50 x 40 destination is larger than the source, so some pixels have no source pixel.
        // Both copies start with the same contents, which shows whether those are treated alike.
        TBitmap far = Busy(50, 40), near = far;
        far.Canvas().CopyRect(c.dest, TCanvas(source), c.src);
        near.Canvas().CopyRect(c.nearDest, TCanvas(source), c.nearSrc);
        EXPECT_TRUE(SamePixels(far, near)) << c.dest.Left << ',' << c.dest.Top;
    }
}

TEST(CanvasFarCopy, StretchesOverTheWholeRange) {
    TBitmap source = Busy(40, 30);
    std::int64_t sum[3] = {0, 0, 0};
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const TColor c = source.GetPixel(x, y);
            sum[0] += GetRValue(c), sum[1] += GetGValue(c), sum[2] += GetBValue(c);
        }
    // Mean of the 40 * 30 = 1200 pixels, rounded half up in whole numbers: a sum of 1800 gives
    // (3600 + 1200) / 2400 = 2, a sum of 1799 gives 1.
    auto round = [](std::int64_t s) { return std::uint8_t((2 * s + 1200) / 2400); };
    const TColor mean = RGBColor(round(sum[0]), round(sum[1]), round(sum[2]));
    // Mirroring turns the nearest column 20 into 40 - 1 - 20 = 19 and row 15 into 30 - 1 - 15 =
    // 14. In the halftone case the half pixel before the picture lies outside it and must not
    // weigh in, or the result would differ from the plain mean.
    struct Case {
        const char* name;
        TStretchMode mode;
        TRect dest, src;
        TColor everywhere;  // the colour of every changed pixel (and which pixels change below)
        bool onlyTwoTwo;    // halftone: only destination (2, 2) covers the picture
    } const cases[] = {
        // Nearest: i * 40 / (2^32 - 1) for i = 2^31 + x is 20 for every x of the picture.
        {"nearest, blown up", TStretchMode::Plain, {kMin, kMin, kMax, kMax}, {0, 0, 40, 30}, source.GetPixel(20, 15), false},
        {"nearest, blown up and mirrored", TStretchMode::Plain, {kMax, kMax, kMin, kMin}, {0, 0, 40, 30},
         source.GetPixel(19, 14), false},
        // Halftone: destination 2 of 4 covers source offsets [2^31 - 1/2, 3 (2^32 - 1) / 4), which
        // hold the whole picture; the others hold none of it.
        {"halftone, shrunk", TStretchMode::Halftone, {0, 0, 4, 4}, {kMin, kMin, kMax, kMax}, mean, true},
    };
    for (const auto& c : cases) {
        TBitmap dest = qv::test::MakeBitmap(12, 9, [](int, int) { return RGBColor(1, 2, 3); });
        dest.State().StretchMode = c.mode;
        dest.Canvas().CopyRect(c.dest, TCanvas(source), c.src);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x) {
                // In the halftone case the other pixels must keep the background colour, both
                // those whose span misses the picture and those outside the 4 x 4 destination.
                const bool changed = c.onlyTwoTwo ? (x == 2 && y == 2) : true;
                ASSERT_EQ(dest.GetPixel(x, y), changed ? c.everywhere : RGBColor(1, 2, 3)) << c.name << ' ' << x << ',' << y;
            }
    }
}

TEST(CanvasFarDraw, PicturesPlacedAtTheEndsOfTheRangeAreCutOff) {
    const TBitmap part = Busy(10, 8);
    // At kMax, and at kMax - 5 with a width of 10, the far edge of the drawn picture lies beyond
    // the int range. A sum that wrapped could bring it back into view.
    const std::pair<int, int> places[] = {{kMax, 0}, {0, kMax}, {kMax, kMax}, {kMin, 0}, {0, kMin}, {kMin, kMin}, {kMax - 5, 2}};
    for (auto [x, y] : places) {
        TBitmap b(20, 16);
        const TBitmap white = b;
        b.Canvas().Draw(x, y, part);
        EXPECT_TRUE(SamePixels(b, white)) << x << ',' << y;
    }
    TBitmap b(20, 16);
    // A partly visible picture shows that cutting off does not mean drawing nothing: 10 - 3 = 7
    // columns and 8 - 2 = 6 rows remain, starting with the part's pixel (3, 2).
    b.Canvas().Draw(-3, -2, part);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(b.GetPixel(x, y), (x < 7 && y < 6) ? part.GetPixel(x + 3, y + 2) : clWhite) << x << ',' << y;
}

// ---- Poly-Bezier and flood fill ---------------------------------------------------------

TEST(CanvasFarBezier, FarControlPointsStillJoinTheEndPoints) {
    // A chain is a start point and three more points for each curve, so 4 points make one curve
    // and 7 make two that share the fourth point.
    const std::vector<std::vector<TPoint>> chains{
        {{10, 10}, {kMax, kMin}, {kMin, kMax}, {30, 20}},
        {{kMin, kMin}, {kMax, kMin}, {kMin, kMax}, {kMax, kMax}},
        {{5, 5}, {kMax, kMax}, {kMax, kMax}, {kMax, kMax}, {kMin, 0}, {0, kMin}, {25, 15}},
    };
    for (std::size_t i = 0; i < chains.size(); ++i) {
        TBitmap b(40, 30);
        SetPen(b, clYellow, TPenMode::Copy, TPenStyle::Solid);
        b.Canvas().PolyBezier(chains[i]);
        for (const TPoint& p : {chains[i].front(), chains[i].back()}) {
            // Only end points inside the picture can be read. The second chain has none, so for it
            // the test asks only that the call returns. The last point of a chain must be painted,
            // unlike that of LineTo.
            if (b.Contains(p.X, p.Y)) {
                EXPECT_EQ(b.GetPixel(p.X, p.Y), clYellow) << "chain " << i << " at " << p.X << ',' << p.Y;
            }
        }
    }
}

TEST(CanvasFarFill, FloodFillFromFarAwayPaintsNothing) {
    for (auto [x, y] : {std::pair{kMin, 0}, std::pair{kMax, kMax}, std::pair{0, kMin}}) {
        TBitmap b(8, 6);
        const TBitmap white = b;
        b.State().Brush = TBrush{clBlue, TBrushStyle::Solid};
        // The white picture holds no yellow border, so a fill that started on any pixel inside
        // would turn all of it blue. A far start moved to the nearest edge would therefore show.
        b.Canvas().FloodFill(x, y, clYellow, TFillStyle::Border);
        EXPECT_TRUE(SamePixels(b, white)) << x << ',' << y;
    }
}
