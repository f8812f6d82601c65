// Pen and fill primitives of the canvas, tested by the properties the commands rely on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "platform/Canvas.h"

using namespace vcl;

namespace {

using Pixels = std::set<std::pair<int, int>>;

// A picture where neighbouring pixels differ, so a stray write always shows.
TBitmap Busy(int w, int h) {
    // The casts keep the low 8 bits, so channels wrap instead of saturating: at (23, 17) the red
    // sum 1038 is stored as 14. Red alone differs by 37 from the pixel beside and by 11 from the
    // pixel below, modulo 256.
    return qv::test::MakeBitmap(w, h, [](int x, int y) {
        return RGBColor(std::uint8_t(x * 37 + y * 11), std::uint8_t(x * 5 ^ y * 29), std::uint8_t(x + y * 3));
    });
}

// Pixels whose colour differs between the two pictures.
Pixels Changed(const TBitmap& before, const TBitmap& after) {
    // The bounds come from the first picture, so both must have the same size.
    Pixels out;
    for (int y = 0; y < before.Height(); ++y)
        for (int x = 0; x < before.Width(); ++x)
            if (before.GetPixel(x, y) != after.GetPixel(x, y)) out.insert({x, y});
    return out;
}

Pixels OfColor(const TBitmap& b, TColor c) {
    Pixels out;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.GetPixel(x, y) == c) out.insert({x, y});
    return out;
}

// True when every pixel of the set is reached from start through 8-neighbours inside the set.
bool EightConnected(const Pixels& set, std::pair<int, int> start) {
    // A start outside the set counts as not connected, which also makes an empty set fail.
    if (!set.count(start)) return false;
    Pixels seen{start};
    std::deque<std::pair<int, int>> todo{start};
    while (!todo.empty()) {
        // The pair is copied, not referenced, because pop_front destroys the element on the next
        // line.
        auto [x, y] = todo.front();
        todo.pop_front();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                // The step (0, 0) yields the pixel itself. It is already in seen, so it is not
                // queued again; marking on insertion also keeps a pixel with several neighbours
                // from being queued twice.
                const std::pair<int, int> n{x + dx, y + dy};
                if (set.count(n) && seen.insert(n).second) todo.push_back(n);
            }
    }
    // Seen holds members of the set only, so equal sizes mean that nothing was left unreached.
    return seen.size() == set.size();
}

// Sets the pen alone. Brush and pen position stay as they were, so tests that want a bare outline
// must clear the brush themselves.
void SetPen(TBitmap& b, TColor color, TPenMode mode, TPenStyle style) {
    b.State().Pen.Color = color;
    b.State().Pen.Mode = mode;
    b.State().Pen.Style = style;
}

}  // namespace

// ---- Rectangle outline ------------------------------------------------------------------

TEST(CanvasRectangle, XorFrameDrawnTwiceRestoresThePicture) {
    const TRect cases[] = {
        {3, 4, 20, 15},   {20, 15, 3, 4},   {20, 4, 3, 15},  // corner order does not matter
        {5, 5, 5, 5},     {5, 5, 6, 12},    {5, 5, 12, 6},   // empty, one column, one row
        {5, 5, 7, 7},     {-10, -3, 8, 9},  {10, 10, 40, 30},  // two by two, partly outside
        {0, 0, 24, 18},                                        // the whole picture
    };
    // The dotted pen restores the picture only if its pattern starts at the same pixel on both
    // passes.
    for (const TPenStyle style : {TPenStyle::Solid, TPenStyle::Dot}) {
        for (const TRect& r : cases) {
            TBitmap b = Busy(24, 18);
            const TBitmap before = b;
            SetPen(b, clWhite, TPenMode::Xor, style);
            b.State().Brush.Style = TBrushStyle::Clear;
            b.Canvas().Rectangle(r);
            // XOR with the same value twice gives back the old colour, so this shows that both
            // passes touch the same pixels. A corner painted twice within one pass would also
            // cancel out here; the next test catches that through its counts.
            b.Canvas().Rectangle(r);
            EXPECT_TRUE(SamePixels(b, before)) << r.Left << ',' << r.Top << ',' << r.Right << ',' << r.Bottom;
        }
    }
}

TEST(CanvasRectangle, SolidOutlineCoversExactlyTheBorderPixels) {
    struct Case {
        TRect rect;
        // Right and bottom are exclusive. {3, 4, 20, 15} is 17 wide and 11 high: two rows and two
        // columns make 56, less the 4 corners counted twice, gives 52. For {-4, 2, 10, 8} the
        // visible part is row 2 with x 0 to 9, column 9 with y 3 to 7, and row 7 with x 0 to 8, so
        // 24.
        int expected;  // outline pixels inside a 24 x 18 picture
    } const cases[] = {
        {{3, 4, 20, 15}, 2 * 17 + 2 * 11 - 4},
        {{20, 15, 3, 4}, 2 * 17 + 2 * 11 - 4},
        {{5, 5, 6, 12}, 7},
        {{5, 5, 12, 6}, 7},
        {{5, 5, 6, 6}, 1},
        {{5, 5, 5, 9}, 0},
        {{-4, 2, 10, 8}, 10 + 5 + 9},  // left column outside: top row, right column, bottom row
    };
    for (const auto& c : cases) {
        TBitmap b(24, 18);
        const TBitmap before = b;
        SetPen(b, clWhite, TPenMode::Xor, TPenStyle::Solid);
        b.State().Brush.Style = TBrushStyle::Clear;
        b.Canvas().Rectangle(c.rect);
        // A pixel inverted twice would be white again and missing from this set, so double
        // painting shows up as too low a count below.
        const Pixels changed = Changed(before, b);
        // XOR once inverts each outline pixel once: all changed pixels are black now.
        EXPECT_EQ(OfColor(b, clBlack), changed);
        // Some cases give their corners in reverse, so the edges are put in order before
        // comparing; r and bo remain one past the last column and row.
        const int l = std::min(c.rect.Left, c.rect.Right), r = std::max(c.rect.Left, c.rect.Right);
        const int t = std::min(c.rect.Top, c.rect.Bottom), bo = std::max(c.rect.Top, c.rect.Bottom);
        for (auto [x, y] : changed) {
            // The two position checks confine the changed pixels to the border, and the count
            // after the loop then proves that no border pixel is missing.
            EXPECT_TRUE(x == l || x == r - 1 || y == t || y == bo - 1) << x << ',' << y;
            EXPECT_TRUE(x >= l && x < r && y >= t && y < bo) << x << ',' << y;
        }
        EXPECT_EQ(int(changed.size()), c.expected);
    }
}

TEST(CanvasRectangle, DottedPenPaintsEveryOtherPixelAlongTheOutline) {
    // The picture is larger than the 4 x 3 rectangle, so a dot painted past the right or bottom
    // edge would show up in the comparison.
    TBitmap b(6, 5);
    SetPen(b, clBlack, TPenMode::Copy, TPenStyle::Dot);
    b.State().Brush.Style = TBrushStyle::Clear;
    b.Canvas().Rectangle(Rect(0, 0, 4, 3));
    // Outline order from the top-left, clockwise: (0,0) (1,0) (2,0) (3,0) (3,1) (3,2) (2,2)
    // (1,2) (0,2) (0,1); the even positions are painted.
    const Pixels expected{{0, 0}, {2, 0}, {3, 1}, {2, 2}, {0, 2}};
    EXPECT_EQ(OfColor(b, clBlack), expected);
}

TEST(CanvasRectangle, BrushFillsTheInsideUnlessClear) {
    for (const bool clear : {false, true}) {
        TBitmap b(10, 10);
        SetPen(b, clRed, TPenMode::Copy, TPenStyle::Solid);
        b.State().Brush.Color = clBlue;
        b.State().Brush.Style = clear ? TBrushStyle::Clear : TBrushStyle::Solid;
        b.Canvas().Rectangle(Rect(2, 2, 8, 7));
        // The rectangle is 6 wide and 5 high: 18 outline pixels remain red, so the fill must not
        // run over them, and the inside is 4 x 3 = 12.
        EXPECT_EQ(OfColor(b, clRed).size(), 2u * 6 + 2u * 5 - 4) << clear;
        EXPECT_EQ(OfColor(b, clBlue).size(), clear ? 0u : 4u * 3) << clear;
        EXPECT_EQ(b.GetPixel(3, 3), clear ? clWhite : clBlue);
    }
}

// ---- Lines ------------------------------------------------------------------------------

TEST(CanvasLine, PaintsAnUnbrokenPathWithoutItsEndPoint) {
    struct Case {
        int x0, y0, x1, y1;
    } const cases[] = {
        {2, 3, 17, 3}, {17, 3, 2, 3},   {4, 1, 4, 14},  {4, 14, 4, 1},  {1, 1, 14, 14},
        {14, 1, 1, 14}, {2, 5, 18, 9}, {18, 9, 2, 5},  {3, 2, 7, 15},  {7, 15, 3, 2},
        {5, 5, 6, 5},  {5, 5, 6, 6},
    };
    for (const auto& c : cases) {
        TBitmap b(20, 16);
        SetPen(b, clBlack, TPenMode::Copy, TPenStyle::Solid);
        b.Canvas().MoveTo(c.x0, c.y0);
        b.Canvas().LineTo(c.x1, c.y1);
        const Pixels painted = OfColor(b, clBlack);
        const std::string where = std::to_string(c.x0) + "," + std::to_string(c.y0) + " -> " +
                                  std::to_string(c.x1) + "," + std::to_string(c.y1);
        // One pixel is painted per step along the longer axis. From (2, 5) to (18, 9) the
        // distances are 16 and 4, so 16 pixels, the end point not included.
        EXPECT_EQ(int(painted.size()), std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0))) << where;
        EXPECT_TRUE(painted.count({c.x0, c.y0})) << where;
        EXPECT_FALSE(painted.count({c.x1, c.y1})) << where;
        // Adding the end point closes the path: start to end through 8-neighbours.
        Pixels withEnd = painted;
        withEnd.insert({c.x1, c.y1});
        EXPECT_TRUE(EightConnected(withEnd, {c.x0, c.y0})) << where;
        // The pen moves to the end point although that pixel is left unpainted; the next LineTo
        // starts there and paints it.
        EXPECT_EQ(b.State().PenPos, (TPoint{c.x1, c.y1})) << where;
    }
}

TEST(CanvasLine, ZeroLengthPaintsNothingAndJoinedLinesShareTheirCorner) {
    TBitmap b(12, 12);
    const TBitmap white = b;
    SetPen(b, clWhite, TPenMode::Xor, TPenStyle::Solid);
    b.Canvas().MoveTo(4, 4);
    // The pen stays at (4, 4) afterwards, which is where the polygon below begins.
    b.Canvas().LineTo(4, 4);
    EXPECT_TRUE(SamePixels(b, white));
    // A closed polygon of lines under XOR: every pixel inverted exactly once.
    b.Canvas().LineTo(9, 4);
    b.Canvas().LineTo(9, 8);
    b.Canvas().LineTo(4, 8);
    b.Canvas().LineTo(4, 4);
    // The sides paint 5, 4, 5 and 4 pixels. Each corner belongs to the line that starts there; if
    // the line ending there painted it too, XOR would turn it white again and the count would drop
    // below 18.
    EXPECT_EQ(OfColor(b, clBlack).size(), 2u * 5 + 2u * 4);
    EXPECT_EQ(Changed(white, b), OfColor(b, clBlack));
}

TEST(CanvasLine, LinesOutsideThePicturePaintNothingThere) {
    TBitmap b(10, 10);
    const TBitmap white = b;
    SetPen(b, clBlack, TPenMode::Copy, TPenStyle::Solid);
    // Both x values fit a 32-bit int, but their distance of 4,000,000,000 does not. The line runs
    // above the picture, so nothing may be painted.
    b.Canvas().MoveTo(-2000000000, -5);
    b.Canvas().LineTo(2000000000, -5);
    EXPECT_TRUE(SamePixels(b, white));
    b.Canvas().MoveTo(-5, 3);
    b.Canvas().LineTo(15, 3);
    // The line covers x from -5 to 14, of which 0 to 9 lie inside the picture.
    EXPECT_EQ(OfColor(b, clBlack).size(), 10u);
}

// ---- Poly-Bezier ------------------------------------------------------------------------

TEST(CanvasPolyBezier, DrawsOnlyForThreeNPlusOnePoints) {
    // Ten points allow chains of one, two and three segments, with n = 4, 7 and 10; the loop
    // includes the full pool for the last of these.
    const std::vector<TPoint> pool{{5, 5},   {20, 2},  {40, 30}, {50, 10}, {60, 40},
                                   {30, 45}, {10, 35}, {15, 20}, {25, 25}, {35, 15}};
    for (std::size_t n = 0; n <= pool.size(); ++n) {
        TBitmap b(64, 48);
        const TBitmap white = b;
        SetPen(b, clYellow, TPenMode::Copy, TPenStyle::Solid);
        // This position is not in the pool, so a curve that moved the pen to one of its points
        // would be noticed.
        b.State().PenPos = TPoint{1, 1};
        b.Canvas().PolyBezier(std::vector<TPoint>(pool.begin(), pool.begin() + long(n)));
        // The lower bound is needed: for n = 0 the unsigned n - 1 wraps to a value divisible by 3,
        // and for n = 1 the remainder is 0 as well, so both would pass as drawn.
        const bool drawn = n >= 4 && (n - 1) % 3 == 0;
        EXPECT_EQ(!SamePixels(b, white), drawn) << n << " points";
        EXPECT_EQ(b.State().PenPos, (TPoint{1, 1})) << "pen position is neither used nor moved";
    }
}

TEST(CanvasPolyBezier, ChainHasNoGapsAndPassesThroughItsEndPoints) {
    const std::vector<std::vector<TPoint>> chains{
        {{10, 10}, {60, 0}, {90, 90}, {120, 40}},
        {{100, 20}, {10, 10}, {10, 70}, {100, 60}},                                   // backwards bulge
        {{5, 50}, {5, 50}, {120, 50}, {120, 50}},                                     // straight, doubled controls
        {{30, 30}, {30, 30}, {30, 30}, {30, 30}},                                     // a single point
        {{20, 70}, {60, -40}, {100, 120}, {20, 10}},                                  // crossing itself
        {{40, 10}, {90, 5}, {110, 60}, {70, 70}, {30, 80}, {0, 40}, {40, 10}},        // closed, two segments
        {{0, 0}, {200, 0}, {-80, 79}, {127, 79}},                                     // leaves the picture
    };
    for (std::size_t i = 0; i < chains.size(); ++i) {
        const auto& pts = chains[i];
        TBitmap b(128, 80);
        SetPen(b, clYellow, TPenMode::Copy, TPenStyle::Solid);
        b.Canvas().PolyBezier(pts);
        const Pixels painted = OfColor(b, clYellow);
        // Segments share end points, so these sit at indexes 0, 3, 6; the points between them are
        // controls.
        for (std::size_t k = 0; k < pts.size(); k += 3)
            EXPECT_TRUE(painted.count({pts[k].X, pts[k].Y})) << "chain " << i << " end point " << k;
        // The last chain leaves the picture, and its visible part may fall into separate pieces,
        // so connectivity is not asked of it. Keep that chain last when adding others. Its end
        // points are corner pixels of the 128 x 80 picture and are still checked above.
        if (i + 1 < chains.size()) {
            EXPECT_TRUE(EightConnected(painted, {pts[0].X, pts[0].Y})) << "chain " << i;
        }
        // Inner control points are not on the curve (unless it runs through them).
        if (i == 0) {
            // The control point at y 0 only pulls the curve, whose y never falls below about 9.
            // Joining the points with straight lines would paint (60, 0) and fail here.
            EXPECT_FALSE(painted.count({60, 0}));
        }
    }
}

// ---- Flood fill -------------------------------------------------------------------------

TEST(CanvasFloodFill, FillingAClosedOutlineEqualsTheFilledRectangle) {
    // Each rectangle is at least 3 wide and high, so its midpoint lies inside the outline. {10,
    // 10, 13, 13} has the single inside pixel (11, 11), and 23 / 2 gives exactly 11.
    const TRect rects[] = {{4, 3, 30, 20}, {0, 0, 32, 24}, {10, 10, 13, 13}, {1, 1, 4, 20}};
    for (const TRect& r : rects) {
        TBitmap filled(32, 24);
        SetPen(filled, clYellow, TPenMode::Copy, TPenStyle::Solid);
        // The style is not set, so the test counts on a new bitmap's brush being solid.
        filled.State().Brush.Color = RGBColor(252, 241, 160);
        filled.Canvas().Rectangle(r);  // outline plus solid inside

        TBitmap flooded(32, 24);
        SetPen(flooded, clYellow, TPenMode::Copy, TPenStyle::Solid);
        flooded.State().Brush.Style = TBrushStyle::Clear;
        flooded.Canvas().Rectangle(r);  // outline only
        // The brush must be solid again before the flood fill, since a clear one paints nothing.
        flooded.State().Brush = TBrush{RGBColor(252, 241, 160), TBrushStyle::Solid};
        flooded.Canvas().FloodFill((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, clYellow, TFillStyle::Border);
        EXPECT_TRUE(SamePixels(flooded, filled)) << r.Left << ',' << r.Top << ',' << r.Right << ',' << r.Bottom;
    }
}

TEST(CanvasFloodFill, BorderModeStopsAtTheBorderColourAndThePictureEdge) {
    // A yellow staircase wall: (6, 0..2) then (7, 3..7). The white pixels (7, 2) and (6, 3)
    // touch only diagonally, which a 4-connected fill does not pass.
    auto isWall = [](int x, int y) { return (x == 6 && y <= 2) || (x == 7 && y >= 3); };
    // The sides part at the step: (6, 3) belongs to the left and (7, 2) to the right, so a
    // diagonal leak from either start would colour pixels expected to stay white.
    auto leftSide = [](int x, int y) { return x < 6 || (x == 6 && y >= 3); };
    for (const bool startLeft : {true, false}) {
        TBitmap b = qv::test::MakeBitmap(12, 8, [&](int x, int y) { return isWall(x, y) ? clYellow : clWhite; });
        b.State().Brush.Color = clBlue;
        if (startLeft) b.Canvas().FloodFill(2, 6, clYellow, TFillStyle::Border);
        else b.Canvas().FloodFill(11, 0, clYellow, TFillStyle::Border);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 12; ++x) {
                // The equality picks the filled side for both starts: a pixel on the right gives
                // false, which matches startLeft being false.
                const TColor want = isWall(x, y) ? clYellow : (leftSide(x, y) == startLeft) ? clBlue : clWhite;
                EXPECT_EQ(b.GetPixel(x, y), want) << x << ',' << y << (startLeft ? " from the left" : " from the right");
            }
    }
}

TEST(CanvasFloodFill, StartCasesAndRepeatedFills) {
    struct Case {
        const char* name;
        int x, y;
        TBrushStyle brush;
        TFillStyle style;
        TColor color;
        // The wall fills column 4 from top to bottom, leaving columns 0 to 3 on the left (24
        // pixels) and 5 to 7 on the right (18). Border mode spreads until it meets the given
        // colour, while Surface mode spreads over that colour and paints nothing if the start
        // pixel has another.
        std::size_t painted;  // pixels of the brush colour afterwards (picture 8 x 6, wall at x 4)
    } const cases[] = {
        {"border from the left", 1, 1, TBrushStyle::Solid, TFillStyle::Border, clYellow, 4 * 6},
        {"border from the wall", 4, 1, TBrushStyle::Solid, TFillStyle::Border, clYellow, 0},
        {"border from outside", -1, 1, TBrushStyle::Solid, TFillStyle::Border, clYellow, 0},
        {"border from beyond the right", 8, 1, TBrushStyle::Solid, TFillStyle::Border, clYellow, 0},
        {"clear brush", 1, 1, TBrushStyle::Clear, TFillStyle::Border, clYellow, 0},
        {"surface on white", 6, 2, TBrushStyle::Solid, TFillStyle::Surface, clWhite, 3 * 6},
        {"surface on the wall", 4, 0, TBrushStyle::Solid, TFillStyle::Surface, clYellow, 6},
        {"surface of another colour", 6, 2, TBrushStyle::Solid, TFillStyle::Surface, clRed, 0},
    };
    for (const auto& c : cases) {
        TBitmap b = qv::test::MakeBitmap(8, 6, [](int x, int) { return x == 4 ? clYellow : clWhite; });
        b.State().Brush = TBrush{clBlue, c.brush};
        b.Canvas().FloodFill(c.x, c.y, c.color, c.style);
        EXPECT_EQ(OfColor(b, clBlue).size(), c.painted) << c.name;
    }
    // Filling again from a pixel already of the brush colour repaints the same area.
    TBitmap b = qv::test::MakeBitmap(8, 6, [](int x, int) { return x == 4 ? clYellow : clWhite; });
    b.State().Brush.Color = clBlue;
    b.Canvas().FloodFill(1, 1, clYellow, TFillStyle::Border);
    const TBitmap once = b;
    // The second start differs from the first and is already blue. Blue is not the border colour,
    // so the fill may spread, but it must still stop at the wall.
    b.Canvas().FloodFill(2, 4, clYellow, TFillStyle::Border);
    EXPECT_TRUE(SamePixels(b, once));
    // A surface fill in its own colour ends.
    b.Canvas().FloodFill(1, 1, clBlue, TFillStyle::Surface);
    // Painting blue over blue leaves no trace, so a fill that recognised finished pixels by their
    // changed colour would never end.
    EXPECT_TRUE(SamePixels(b, once));
}

TEST(CanvasFloodFill, LargeAreaIsFilledWithoutRecursion) {
    // A serpentine corridor on a big picture: a recursive fill would exhaust the stack.
    TBitmap b = qv::test::MakeBitmap(2000, 1000, [](int x, int y) {
        // Walls stand at rows 1, 5, 9 and so on up to 997, with a one-pixel gap at the right end
        // in rows 1, 9, 17 and at the left end in rows 5, 13, 21. The fill has to cross the full
        // width between gaps, roughly 250 times 2000 steps in one connected path.
        if (y % 4 == 1 && x != (y % 8 == 1 ? 1999 : 0)) return clYellow;
        return clWhite;
    });
    b.State().Brush.Color = clBlue;
    b.Canvas().FloodFill(0, 0, clYellow, TFillStyle::Border);
    EXPECT_EQ(OfColor(b, clWhite).size(), 0u);
    // Row 999 lies behind the last wall, so this pixel turns blue only if the fill got through the
    // whole corridor.
    EXPECT_EQ(b.GetPixel(1000, 999), clBlue);
}
