// Outline points on the feature-selection pane: recording, closing, clearing, capacity.
#include <climits>

#include "FaceWindows.h"
#include "face/OutlinePoints.h"

using namespace vcl;

namespace {

// Clicks on the pane Image2 and on the closing and clearing buttons, then checks the three places
// where an outline shows. These are the lines in ListBox1, the arrays and count in the shared
// state, and the red segments in the picture. A click appends a point and joins it to the one
// before; Button3 appends the first point again without listing it; Button1 empties the list and
// the arrays but not the picture. The state does not belong to the pane, so cases that need a
// fresh outline reset it themselves.
class Outline : public qv::test::FaceWindows {
protected:
    const std::vector<std::string>& Lines() const { return form->ListBox1->Items(); }
    const TBitmap& Feature() { return form->Image2->Picture().Bitmap(); }
    // Copies only the places in use, the first OutlineCount ones, because the array has a fixed
    // size and the rest holds zeros.
    std::vector<TPoint> Points() const {
        const qv::SharedState& s = qv::State();
        return std::vector<TPoint>(s.OutlinePoints.begin(), s.OutlinePoints.begin() + s.OutlineCount);
    }
};

}  // namespace

// Other tests build their expected lines with this same function, so its output is pinned here
// against literal text.
TEST(OutlineLine, LiteralsAndDigitsOnly) {
    const std::pair<TPoint, const char*> cases[] = {
        {{35, 80}, "X座標=>35, Y座標=>80"},
        {{0, 0}, "X座標=>0, Y座標=>0"},
        {{211, 159}, "X座標=>211, Y座標=>159"},
        {{-3, 7}, "X座標=>-3, Y座標=>7"},
    };
    for (auto [p, line] : cases) EXPECT_EQ(qv::face::OutlineListLine(p.X, p.Y), line);
}

TEST_F(Outline, FirstClickListsAndRecordsAndDrawsNothing) {
    const std::pair<TPoint, TMouseButton> clicks[] = {
        {{35, 80}, TMouseButton::Left}, {{0, 0}, TMouseButton::Right}, {{7, 9}, TMouseButton::Middle}};
    for (auto [p, button] : clicks) {
        SCOPED_TRACE(qv::face::OutlineListLine(p.X, p.Y));
        // Without the reset the second click would be joined to the first one, and the test would
        // no longer see a first click.
        qv::ResetState();
        form->ListBox1->Clear();
        // The pane is emptied as well, so that each button has to bring about the blank picture by
        // itself.
        form->Image2->Picture().Clear();
        Down("Image2", p.X, p.Y, button);
        EXPECT_EQ(Lines(), std::vector<std::string>{qv::face::OutlineListLine(p.X, p.Y)});
        EXPECT_EQ(qv::State().OutlineCount, 1);
        EXPECT_EQ(qv::State().OutlineX[0], p.X);
        EXPECT_EQ(qv::State().OutlineY[0], p.Y);
        EXPECT_EQ(qv::State().OutlinePoints[0], p);
        // The pane got its blank picture when the pen was set, and nothing is drawn on it.
        ASSERT_EQ(Feature().Width(), 240);
        ASSERT_EQ(Feature().Height(), 320);
        EXPECT_EQ(qv::test::CountColor(Feature(), clWhite), 240 * 320);
        EXPECT_EQ(Feature().State().Pen.Color, clRed);
    }
}

TEST_F(Outline, ClicksJoinPointsWithRedSegmentsWithoutTheirEndPoints) {
    form->Image2->SetPicture(TBitmap(212, 160));
    Down("Image2", 10, 20);
    Down("Image2", 50, 20);
    Down("Image2", 50, 60);
    const TBitmap& b = Feature();
    // The first segment covers x from 10 to 49 and the second y from 20 to 59. The corner 50,20 is
    // left out by the first and drawn by the second, so no pixel is counted twice.
    EXPECT_EQ(qv::test::CountColor(b, clRed), 40 + 40);
    for (int x = 10; x < 50; ++x) EXPECT_EQ(b.GetPixel(x, 20), clRed) << x;
    for (int y = 20; y < 60; ++y) EXPECT_EQ(b.GetPixel(50, y), clRed) << y;
    EXPECT_EQ(b.GetPixel(50, 60), clWhite) << "the last point is the start of the next segment";
    EXPECT_EQ(Lines().size(), 3u);
    EXPECT_EQ(Points(), (std::vector<TPoint>{{10, 20}, {50, 20}, {50, 60}}));
}

// Closing appends a copy of the first point whenever there is one, even if the outline is closed
// already. The second closing segment starts and ends at the same point and so adds no pixel. The
// six clicks go round an 80 by 40 rectangle, which gives 240 red pixels.
TEST_F(Outline, ClosingCases) {
    struct Case {
        const char* name;
        std::vector<TPoint> clicks;
        int closes;
        int count;        // OutlineCount afterwards
        int redPixels;    // on a 212 x 160 white picture
    } const cases[] = {
        {"no point", {}, 1, 0, 0},
        {"one point", {{30, 40}}, 1, 2, 0},
        {"one point twice", {{30, 40}}, 2, 3, 0},
        {"six clicks", {{20, 20}, {60, 20}, {100, 20}, {100, 60}, {60, 60}, {20, 60}}, 1, 7, 80 + 40 + 80 + 40},
        {"six clicks, closed again", {{20, 20}, {60, 20}, {100, 20}, {100, 60}, {60, 60}, {20, 60}}, 2, 8,
         80 + 40 + 80 + 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qv::ResetState();
        form->ListBox1->Clear();
        form->Image2->SetPicture(TBitmap(212, 160));
        for (const TPoint& p : c.clicks) Down("Image2", p.X, p.Y);
        for (int i = 0; i < c.closes; ++i) Click("Button3");
        EXPECT_EQ(qv::State().OutlineCount, c.count);
        EXPECT_EQ(Lines().size(), c.clicks.size()) << "closing points are not listed";
        EXPECT_EQ(qv::test::CountColor(Feature(), clRed), c.redPixels);
        const auto pts = Points();
        // The places after the clicks were added by closing. With no clicks both sizes are zero,
        // so the missing first click is not read.
        for (std::size_t i = c.clicks.size(); i < pts.size(); ++i) {
            EXPECT_EQ(pts[i], c.clicks[0]);
            EXPECT_EQ(qv::State().OutlineX[i], c.clicks[0].X);
            EXPECT_EQ(qv::State().OutlineY[i], c.clicks[0].Y);
        }
        // Places beyond the count must remain zero, so a write past the end of the outline would
        // show.
        for (std::size_t i = pts.size(); i < 125; ++i) ASSERT_EQ(qv::State().OutlinePoints[i], TPoint{});
        EXPECT_TRUE(Messages().empty());
    }
}

// With nothing to close the pane is not touched, so it does not get the blank picture that a first
// click brings.
TEST_F(Outline, ClosingWithoutPointsLeavesAnEmptyPaneEmpty) {
    Click("Button3");
    EXPECT_TRUE(form->Image2->Picture().IsEmpty());
    EXPECT_EQ(qv::State().OutlineCount, 0);
}

TEST_F(Outline, AFullOutlineRecordsNothingAndSaysSoOncePerAttempt) {
    form->Image2->SetPicture(TBitmap(212, 160));
    // The remainders keep all 125 points inside the 212 by 160 picture.
    for (int i = 0; i < 125; ++i) Down("Image2", i % 200, (i * 7) % 150);
    ASSERT_EQ(qv::State().OutlineCount, 125);
    ASSERT_TRUE(Messages().empty());
    // The picture, the lines and the points are all held as copies, so changes made by the refused
    // attempts cannot reach them.
    const TBitmap before = Feature();
    const auto linesBefore = Lines();
    const auto pointsBefore = Points();

    // A left click, a closing and a right click are all refused in the same way, hence three
    // messages below.
    Down("Image2", 150, 150);
    Click("Button3");
    Down("Image2", 5, 5, TMouseButton::Right);

    EXPECT_EQ(qv::State().OutlineCount, 125);
    EXPECT_EQ(Points(), pointsBefore);
    EXPECT_EQ(Lines(), linesBefore);
    EXPECT_TRUE(SamePixels(Feature(), before));
    const std::string full = "The outline holds at most 125 points.";
    EXPECT_EQ(Messages(), (std::vector<std::string>{full, full, full}));
    // A full outline is a notice to the user, not an error.
    for (const auto& m : ws.messages) EXPECT_FALSE(m.isError);
}

// 124 clicks leave one place, index 124, and closing takes it with the first point 3,9. The second
// closing finds no room and is refused like a click.
TEST_F(Outline, ClosingFillsTheLastPlace) {
    form->Image2->SetPicture(TBitmap(212, 160));
    for (int i = 0; i < 124; ++i) Down("Image2", 3 + i, 9);
    Click("Button3");
    EXPECT_EQ(qv::State().OutlineCount, 125);
    EXPECT_EQ(qv::State().OutlinePoints[124], (TPoint{3, 9}));
    EXPECT_TRUE(Messages().empty());
    Click("Button3");
    EXPECT_EQ(Messages(), std::vector<std::string>{"The outline holds at most 125 points."});
}

TEST_F(Outline, ClearingStartsANewOutline) {
    form->Image2->SetPicture(TBitmap(212, 160));
    Down("Image2", 10, 10);
    Down("Image2", 40, 10);
    Down("Image2", 40, 30);
    Click("Button3");
    Click("Button1");
    EXPECT_TRUE(Lines().empty());
    const qv::SharedState& s = qv::State();
    EXPECT_EQ(s.OutlineCount, 0);
    // The coordinate arrays have 255 places, more than the 125 points an outline may hold, and
    // clearing must reset all of them.
    for (int i = 0; i < 255; ++i) {
        ASSERT_EQ(s.OutlineX[std::size_t(i)], 0) << i;
        ASSERT_EQ(s.OutlineY[std::size_t(i)], 0) << i;
    }
    for (const TPoint& p : s.OutlinePoints) ASSERT_EQ(p, TPoint{});
    // The drawn segments stay in the picture; the next click starts afresh and joins nothing.
    const TBitmap drawn = Feature();
    Down("Image2", 100, 100);
    EXPECT_TRUE(SamePixels(Feature(), drawn));
    EXPECT_EQ(Lines(), std::vector<std::string>{"X座標=>100, Y座標=>100"});
    EXPECT_EQ(Points(), (std::vector<TPoint>{TPoint{100, 100}}));
}

// Points belong to the shared state and not to the picture. The new segment runs from x = 10 to 29
// on the new picture, which makes 20 pixels.
TEST_F(Outline, OpeningAnotherPictureKeepsThePoints) {
    form->Image2->SetPicture(TBitmap(212, 160));
    Down("Image2", 10, 10);
    form->Image2->SetPicture(TBitmap(212, 160));  // as Open does
    Down("Image2", 30, 10);
    EXPECT_EQ(qv::State().OutlineCount, 2);
    EXPECT_EQ(qv::test::CountColor(Feature(), clRed), 20) << "joined to the point recorded before";
}

TEST_F(Outline, PointsAtTheEndsOfTheCoordinateRange) {
    // Clicks with any 32-bit position (scripts send them): listed and recorded as received, the
    // segments drawn where they cross the picture; the Bezier and the fill on them finish too.
    constexpr int kMin = INT_MIN, kMax = INT_MAX;
    form->Image2->SetPicture(TBitmap(212, 160));
    Down("Image2", kMin, kMin);
    Down("Image2", kMax, kMax);  // the diagonal through the picture's top-left corner
    Down("Image2", kMax, kMin);  // straight down far to the right: nothing
    Click("Button3");            // back along y = -2^31: nothing
    EXPECT_EQ(Lines(), (std::vector<std::string>{qv::face::OutlineListLine(kMin, kMin), qv::face::OutlineListLine(kMax, kMax),
                                                 qv::face::OutlineListLine(kMax, kMin)}));
    EXPECT_EQ(Points(), (std::vector<TPoint>{{kMin, kMin}, {kMax, kMax}, {kMax, kMin}, {kMin, kMin}}));
    const TBitmap& b = Feature();
    // The diagonal passes through i,i and leaves the picture at its lower edge, so it has as many
    // pixels as the picture has rows.
    EXPECT_EQ(qv::test::CountColor(b, clRed), 160);
    for (int i = 0; i < 160; ++i) EXPECT_EQ(b.GetPixel(i, i), clRed) << i;
    // Sums over these points need more than 32 bits: the four y values add up to about -2^32, a
    // quarter of which is the centre's -2^30.
    Click("N2");  // four points: one cubic with every point far away
    Click("N3");  // centre (0, -2^30): outside, nothing filled
    const TBitmap& face = form->Image4->Picture().Bitmap();
    EXPECT_EQ(qv::test::CountColor(face, vcl::RGBColor(252, 241, 160)), 0);
    EXPECT_TRUE(Messages().empty());
}
