// Pixel inspector and crop selection on the source pane.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "FaceWindows.h"
#include "face/Inspector.h"

using namespace vcl;
using qv::test::Busy;

namespace {

// Drives the source pane Image1 with mouse events sent through the main form and checks what comes
// out of them. One group reads the inspector labels after a move and pins the colour formulas and
// number format behind them. The other group presses, moves and releases: a press starts a
// selection in the shared state, moves redraw a dotted frame in Image1, and the release removes
// the frame and fills Image6. Pictures are compared pixel by pixel with an untouched copy of the
// photo, so a leftover dot or a shifted copy fails. The shared state outlives a single drag, so
// loops over cases reset it first.
class Inspector : public qv::test::FaceWindows {
protected:
    // The order red, green, blue, Y, Cb, Cr, x, y must match the label lists in the tests, because
    // whole vectors are compared.
    std::vector<std::string> Labels() const {
        std::vector<std::string> out;
        for (const TLabel* l : {form->Label5, form->Label6, form->Label7, form->Label16, form->Label17, form->Label18,
                                form->Label9, form->Label10})
            out.push_back(l->Caption());
        return out;
    }
};

}  // namespace

// Y is 16 plus 0.257 R, 0.504 G and 0.098 B. White gives 16 + 0.859 * 255 = 235.045, and the mixed
// colour gives 16 + 51.4 + 75.6 + 9.8 = 152.8. Cr of the mixed colour is 128 + 87.8 - 55.2 - 7.1 =
// 153.5.
TEST_F(Inspector, ShowsChannelsYCbCrAndTheRawPosition) {
    // One pixel each of black, white, red, green, blue and a mixed colour.
    const TColor colors[] = {clBlack, clWhite, RGBColor(255, 0, 0), RGBColor(0, 255, 0), RGBColor(0, 0, 255),
                             RGBColor(200, 150, 100)};
    // The picture is one row high, so x picks the colour and a y other than 0 already lies
    // outside.
    form->Image1->SetPicture(qv::test::MakeBitmap(6, 1, [&](int x, int) { return colors[x]; }));
    struct Case {
        int x, y;
        std::vector<std::string> labels;  // R G B Y Cb Cr X Y
    } const cases[] = {
        {0, 0, {"0", "0", "0", "16", "128", "128", "0", "0"}},
        {1, 0, {"255", "255", "255", "235.045", "128", "128", "1", "0"}},
        {2, 0, {"255", "0", "0", "81.535", "90.26", "239.945", "2", "0"}},
        {3, 0, {"0", "255", "0", "144.52", "53.795", "34.16", "3", "0"}},
        {4, 0, {"0", "0", "255", "40.99", "239.945", "109.895", "4", "0"}},
        {5, 0, {"200", "150", "100", "152.8", "98.65", "153.5", "5", "0"}},
        // Outside the picture every channel reads 255; the position is shown as received.
        {-1, 0, {"255", "255", "255", "235.045", "128", "128", "-1", "0"}},
        {6, 0, {"255", "255", "255", "235.045", "128", "128", "6", "0"}},
        {0, 1, {"255", "255", "255", "235.045", "128", "128", "0", "1"}},
        {-300, 9999, {"255", "255", "255", "235.045", "128", "128", "-300", "9999"}},
    };
    for (const auto& c : cases) {
        Move("Image1", c.x, c.y);
        EXPECT_EQ(Labels(), c.labels) << c.x << ',' << c.y;
    }
    // Positions far outside are ordinary input, so they must not raise a message box.
    EXPECT_TRUE(Messages().empty());
}

// A position outside a picture also reads 255 in all channels, so the labels alone could not prove
// that a picture was made. The size and the count of white pixels do that.
TEST_F(Inspector, FirstMoveOverAnEmptySourcePaneGivesItAWhitePicture) {
    // The pane must start empty, or the test would only measure a picture put there by set-up.
    ASSERT_TRUE(form->Image1->Picture().IsEmpty());
    Move("Image1", 5, 7);
    ASSERT_TRUE(form->Image1->Picture().HasBitmap());
    const TBitmap& b = form->Image1->Picture().Bitmap();
    EXPECT_EQ(b.Width(), 119);
    EXPECT_EQ(b.Height(), 111);
    EXPECT_EQ(qv::test::CountColor(b, clWhite), 119 * 111);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"255", "255", "255", "235.045", "128", "128", "5", "7"}));
}

// At most 15 significant digits are kept and trailing zeros dropped: 123456.789012345678 has six
// digits before the point, so nine remain after it, rounded to 789012346. The text with the
// two-byte separator is split into two literals because a hex escape would otherwise swallow the
// digits 26 that follow it.
TEST(InspectorFormat, GeneralFormatWithFifteenDigitsAndTheGivenSeparator) {
    struct Case {
        double value;
        const char* separator;
        const char* text;
    } const cases[] = {
        {16.0, ".", "16"},
        {128.0, ",", "128"},
        {235.045, ".", "235.045"},
        {235.045, ",", "235,045"},
        {90.26, "\xd9\xab", "90\xd9\xab" "26"},  // a separator of more than one byte
        {0.1 + 0.2, ".", "0.3"},                // 0.30000000000000004 at 15 digits
        {1.0 / 3.0, ".", "0.333333333333333"},
        {123456.789012345678, ".", "123456.789012346"},
        {239.94999999999999, ".", "239.95"},
    };
    for (const auto& c : cases) EXPECT_EQ(qv::face::FormatGeneral(c.value, c.separator), c.text) << c.text;
    // The label tests expect a point in values such as 235.045, so they hold only while this
    // separator is a point.
    EXPECT_EQ(qv::face::LocaleDecimalSeparator(), ".") << "tests run under the C locale";
}

TEST(InspectorFormat, ValuesAreStoredAsDoublesAfterAnExtendedSum) {
    // Colours where summing in double would end in other last bits than the extended sum
    // rounded once; the stored value is the latter.
    const long double y = (long double)0.257 * 0 + (long double)0.504 * 0 + (long double)0.098 * 85 + 16;
    // The same terms in the same order, but with products and partial sums in double, which is
    // where the last bits part from the extended sum.
    const double yDouble = 0.257 * 0 + 0.504 * 0 + 0.098 * 85 + 16;
    // Where long double is no wider than double, the two sums agree and the test stops here, since
    // the comparison below would prove nothing.
    ASSERT_NE(double(y), yDouble) << "the case must tell the two apart";
    // The comparison is exact on purpose. A tolerance would hide the last-bit difference that this
    // test is about.
    EXPECT_EQ(qv::face::ToYCbCr(0, 0, 85).Y, double(y));
    const long double cr = (long double)0.439 * 17 - (long double)0.368 * 99 - (long double)0.071 * 201 + 128;
    const double crDouble = 0.439 * 17 - 0.368 * 99 - 0.071 * 201 + 128;
    ASSERT_NE(double(cr), crDouble);
    EXPECT_EQ(qv::face::ToYCbCr(17, 99, 201).Cr, double(cr));
}

// ---- Crop selection ---------------------------------------------------------------------

namespace {

// Puts a 60 by 50 photo into Image1 before each test and keeps its own copy in photo. The copy is
// the reference for what the pane must show once a frame is gone.
class Crop : public qv::test::FaceWindows {
protected:
    // The base set-up has to run first because it sets form, which is null until then.
    void SetUp() override {
        FaceWindows::SetUp();
        form->Image1->SetPicture(photo);
    }
    // Fetched anew at each call, because tests replace the picture in the pane while they run.
    const TBitmap& Source() { return form->Image1->Picture().Bitmap(); }
    const TBitmap& Cropped() { return form->Image6->Picture().Bitmap(); }

    // Pixels of Image1 that differ from the photo must be exactly the inverted dots of the
    // frame of r (outline order from the top-left corner, even positions).
    void ExpectFrame(const TRect& r) {
        // A selection keeps the order in which it was dragged, so Right may be less than Left. The
        // corners are sorted here before the outline is walked.
        const int l = std::min(r.Left, r.Right), rr = std::max(r.Left, r.Right);
        const int t = std::min(r.Top, r.Bottom), b = std::max(r.Top, r.Bottom);
        std::vector<std::pair<int, int>> outline;
        // A rectangle without width or height has no outline, and the pane must then equal the
        // photo.
        if (l < rr && t < b) {
            // The walk goes clockwise along the top, right, bottom and left sides and visits each
            // corner once. Right and bottom are exclusive: 10,10,50,40 gives 40 + 29 + 39 + 28 =
            // 136 points, of which 68 are inverted.
            for (int x = l; x < rr; ++x) outline.push_back({x, t});
            for (int y = t + 1; y < b; ++y) outline.push_back({rr - 1, y});
            // With a height of one pixel the bottom row is the top row again. Without this test
            // its pixels would be listed twice and the frame would gain dots.
            if (b - 1 > t)
                for (int x = rr - 2; x >= l; --x) outline.push_back({x, b - 1});
            // The same guard for a width of one pixel, where the left side is also the right one.
            if (rr - 1 > l)
                for (int y = b - 2; y > t; --y) outline.push_back({l, y});
        }
        TBitmap want = photo;
        // XOR with white flips all bits of the three channels, so a second XOR brings the pixel
        // back. The step of two picks the even positions counted from the top-left corner.
        for (std::size_t i = 0; i < outline.size(); i += 2)
            want.SetPixel(outline[i].first, outline[i].second, photo.GetPixel(outline[i].first, outline[i].second) ^ clWhite);
        // The whole pane is compared, so dots left over from an earlier frame fail as well as
        // missing ones.
        EXPECT_TRUE(SamePixels(Source(), want)) << "frame " << r.Left << ',' << r.Top << ',' << r.Right << ',' << r.Bottom;
    }

    const TBitmap photo = Busy(60, 50);
};

}  // namespace

// A release copies only when the drag ran right and down. The other cases still fill Image6 with
// white over the photo's size, so an empty selection differs from no release at all.
TEST_F(Crop, DragCasesFrameWhileDraggingAndCopyOnRelease) {
    struct Step {
        char kind;  // 'd' down, 'm' move
        int x, y;
    };
    // The rectangle is expected in drag order: 50,40 to 10,10 stays 50,40,10,10 and is not sorted.
    // In the case that leaves the picture, the last move to 100,25 ends at 60,25.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        TRect rect;             // SelectionRect at release
        TRect copied;           // block of the photo expected at Image6's origin (empty: none)
    } const cases[] = {
        {"forward", {{'d', 10, 10}, {'m', 30, 20}, {'m', 50, 40}}, {10, 10, 50, 40}, {10, 10, 50, 40}},
        {"reversed", {{'d', 50, 40}, {'m', 30, 30}, {'m', 10, 10}}, {50, 40, 10, 10}, {}},
        {"reversed in x only", {{'d', 50, 10}, {'m', 10, 40}}, {50, 10, 10, 40}, {}},
        {"zero size", {{'d', 20, 20}}, {20, 20, 20, 20}, {}},
        {"zero height", {{'d', 20, 20}, {'m', 40, 20}}, {20, 20, 40, 20}, {}},
        {"leaving the picture", {{'d', 10, 10}, {'m', -30, 500}, {'m', 100, 25}}, {10, 10, 60, 25}, {10, 10, 60, 25}},
        {"to the far corner", {{'d', 0, 0}, {'m', 60, 50}}, {0, 0, 60, 50}, {0, 0, 60, 50}},
        {"a new drag after another", {{'d', 5, 5}, {'m', 9, 9}, {'d', 2, 3}, {'m', 12, 8}}, {2, 3, 12, 8}, {2, 3, 12, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The selection lives in shared state, so it would carry over from the case before.
        qv::ResetState();
        form->Image1->SetPicture(photo);
        // Image6 holds an earlier crop in red: the white fill covers only Image1's size.
        form->Image6->SetPicture(qv::test::MakeBitmap(169, 249, [](int, int) { return clRed; }));
        TRect last{};
        for (const Step& s : c.steps) {
            if (s.kind == 'd') {
                if (qv::State().Selecting) Up("Image1", s.x, s.y);  // as a real mouse would
                // The release just above may have filled the crop pane for the earlier drag.
                // Painting it red again lets the final check see the work of the last release
                // only.
                form->Image6->SetPicture(qv::test::MakeBitmap(169, 249, [](int, int) { return clRed; }));
                Down("Image1", s.x, s.y);
                // A press sets both corners to the same point, so no frame is expected until the
                // first move.
                last = TRect{s.x, s.y, s.x, s.y};
            } else {
                Move("Image1", s.x, s.y);
                // The moving corner is clamped to 0..60 and 0..50. The upper ends are included
                // because Right and Bottom are exclusive: -30,500 becomes 0,50, and 60,50 still
                // covers the last pixel.
                last.Right = std::clamp(s.x, 0, 60);
                last.Bottom = std::clamp(s.y, 0, 50);
            }
            EXPECT_TRUE(qv::State().Selecting);
            ExpectFrame(last);  // only the latest frame shows
        }
        Up("Image1", -7, -7);  // the release position is not used
        EXPECT_FALSE(qv::State().Selecting);
        EXPECT_EQ(qv::State().SelectionRect, c.rect);
        EXPECT_TRUE(SamePixels(Source(), photo)) << "no trace of the frame";
        // The size is asserted before the loops, because they address 169 by 249 pixels.
        ASSERT_EQ(Cropped().Width(), 169);
        ASSERT_EQ(Cropped().Height(), 249);
        // Both are zero when nothing is to be copied, so the first branch below is then skipped
        // for all pixels.
        const int cw = c.copied.Right - c.copied.Left, ch = c.copied.Bottom - c.copied.Top;
        for (int y = 0; y < 249; ++y)
            for (int x = 0; x < 169; ++x) {
                // Three zones are expected. In the forward case, pixel 0,0 shows the photo's
                // 10,10, pixel 45,35 lies past the 40 by 30 block and is white, and pixel 100,100
                // is beyond 60 by 50 and keeps its red.
                TColor want = clRed;
                if (x < cw && y < ch) want = photo.GetPixel(c.copied.Left + x, c.copied.Top + y);
                else if (x < 60 && y < 50) want = clWhite;
                ASSERT_EQ(Cropped().GetPixel(x, y), want) << x << ',' << y;
            }
        EXPECT_TRUE(Messages().empty());
    }
}

TEST_F(Crop, LeavingThePictureShowsRawPositionsAndWhiteWhileTheFrameStaysClamped) {
    Down("Image1", 10, 10);
    Move("Image1", -30, 500);
    EXPECT_EQ(form->Label9->Caption(), "-30");
    EXPECT_EQ(form->Label10->Caption(), "500");
    EXPECT_EQ(form->Label5->Caption(), "255");
    EXPECT_EQ(form->Label6->Caption(), "255");
    EXPECT_EQ(form->Label7->Caption(), "255");
    // The clamped corner lies left of the pressed one, so Right is 0 and Left is 10. The frame
    // expected next covers x from 0 to 10 and y from 10 to 50.
    EXPECT_EQ(qv::State().SelectionRect, (TRect{10, 10, 0, 50}));
    ExpectFrame(TRect{10, 10, 0, 50});
}

// Without a press nothing is selected: no dots are drawn, the rectangle stays zero, and the crop
// pane does not even get its blank picture.
TEST_F(Crop, MovesWithoutAButtonOnlyInspect) {
    Move("Image1", 20, 20);
    Move("Image1", 40, 30);
    EXPECT_TRUE(SamePixels(Source(), photo));
    EXPECT_EQ(qv::State().SelectionRect, TRect{});
    EXPECT_TRUE(form->Image6->Picture().IsEmpty());
}

// The selection is 200 by 190, while the pane is 169 by 249. The copy is cut off at the right
// edge, and the rows from 190 down stay white.
TEST_F(Crop, FirstReleaseGivesTheCropPaneAWhitePictureOfItsOwnSize) {
    form->Image1->SetPicture(Busy(300, 280));  // larger than the crop pane
    Down("Image1", 100, 90);
    Move("Image1", 300, 280);
    Up("Image1", 0, 0);
    // The expected pixels come from Image1 itself after the release. That the frame is gone is
    // therefore proved by the drag cases, which compare with the untouched photo.
    const TBitmap& big = form->Image1->Picture().Bitmap();
    ASSERT_EQ(form->Image6->Width(), 169);
    ASSERT_EQ(form->Image6->Height(), 249);
    ASSERT_EQ(Cropped().Width(), 169);
    ASSERT_EQ(Cropped().Height(), 249);
    for (int y = 0; y < 249; ++y)
        for (int x = 0; x < 169; ++x) {
            const TColor want = (x < 200 && y < 190) ? big.GetPixel(100 + x, 90 + y) : clWhite;
            ASSERT_EQ(Cropped().GetPixel(x, y), want) << x << ',' << y;
        }
}

// The press is still handled after the move has failed, and each failure shows up as one error
// box. The events themselves count as delivered, since the helper asserts that.
TEST_F(Crop, AnIconInTheSourcePaneFailsOncePerMouseEvent) {
    form->Image1->Picture().AssignOther("icon", 32, 32);
    Move("Image1", 1, 1);
    Down("Image1", 1, 1);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"error: Can only modify an image if it contains a bitmap.",
                                                    "error: Can only modify an image if it contains a bitmap."}));
}

TEST_F(Crop, FarCornersFrameAndCopyOnlyWhatLiesInThePicture) {
    // Mouse positions anywhere in the 32-bit range (a script, or a button held far outside).
    // The frame inside the picture is the one of the same rectangle with its far corners moved
    // near, parity kept; on release only the part of the selection inside the photo is copied,
    // at its place relative to the first corner.
    constexpr int kMin = INT_MIN, kMax = INT_MAX;
    // Moves a far coordinate to about 1000, well outside the photo, so that the expected outline
    // stays short enough to list. Dots alternate along the outline, so an odd shift would swap
    // drawn and skipped pixels: INT_MIN is even and becomes -1000, INT_MAX is odd and becomes
    // 1001.
    auto near = [](int c) { return (c >= -1000 && c <= 1000) ? c : c < 0 ? -1000 - int(c & 1) : 1000 + int(c & 1); };
    // Only the moved corner is clamped, while the pressed one stays as received. A press at -3,-2
    // puts the photo's pixel 0,0 at 3,2 in Image6. A press at INT_MIN would put it 2^31 pixels
    // away, so nothing of it is seen.
    struct Case {
        const char* name;
        int downX, downY, moveX, moveY;
        TRect rect;           // SelectionRect at release
        int atX, atY;         // where the photo's block lands in Image6
        TRect copied;         // block of the photo copied (empty: none)
    } const cases[] = {
        {"from the far left", kMin, 0, 5, 5, {kMin, 0, 5, 5}, 0, 0, {}},
        {"from the far bottom right back", kMax, kMax, 10, 10, {kMax, kMax, 10, 10}, 0, 0, {}},
        {"over the whole range", kMin, kMin, kMax, kMax, {kMin, kMin, 60, 50}, 0, 0, {}},
        {"from far above", 20, kMin, 40, 30, {20, kMin, 40, 30}, 0, 0, {}},
        {"from just outside", -3, -2, 10, 10, {-3, -2, 10, 10}, 3, 2, {0, 0, 10, 10}},
        {"from the left, inside the crop pane", -100, 5, 30, 20, {-100, 5, 30, 20}, 100, 0, {0, 5, 30, 20}},
        {"to the far right", 50, 45, kMax, kMax, {50, 45, 60, 50}, 0, 0, {50, 45, 60, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qv::ResetState();
        form->Image1->SetPicture(photo);
        form->Image6->SetPicture(qv::test::MakeBitmap(169, 249, [](int, int) { return clRed; }));
        Down("Image1", c.downX, c.downY);
        Move("Image1", c.moveX, c.moveY);
        EXPECT_EQ(form->Label9->Caption(), std::to_string(c.moveX));
        // The picture is checked before the release, while the frame is still drawn.
        ExpectFrame(TRect{near(c.rect.Left), near(c.rect.Top), near(c.rect.Right), near(c.rect.Bottom)});
        Up("Image1", 0, 0);
        EXPECT_EQ(qv::State().SelectionRect, c.rect);
        EXPECT_TRUE(SamePixels(Source(), photo)) << "no trace of the frame";
        const int cw = c.copied.Right - c.copied.Left, ch = c.copied.Bottom - c.copied.Top;
        for (int y = 0; y < 249; ++y)
            for (int x = 0; x < 169; ++x) {
                TColor want = clRed;
                // Position within the copied block, negative to the left of it or above it. With
                // the block at x = 100, columns 100 to 129 show the photo although they lie beyond
                // the white area, and columns 0 to 59 are white.
                const int bx = x - c.atX, by = y - c.atY;
                if (bx >= 0 && by >= 0 && bx < cw && by < ch) want = photo.GetPixel(c.copied.Left + bx, c.copied.Top + by);
                else if (x < 60 && y < 50) want = clWhite;
                ASSERT_EQ(Cropped().GetPixel(x, y), want) << x << ',' << y;
            }
        EXPECT_TRUE(Messages().empty());
    }
}
