// Bezier outline, skin fill, face with hair and save selection on the result pane.
#include <filesystem>
#include <optional>

#include "FaceWindows.h"
#include "image/WorkFiles.h"
#include "platform/BmpCodec.h"
#include "platform/FileBytes.h"
#include "platform/Paths.h"

using namespace vcl;
using qv::test::CountColor;

namespace {

// TColor keeps red in the lowest byte, then green, then blue, so this is red 255 and green 255.
constexpr TColor kYellow = 0x0000FFFFu;
// Red 252, green 241, blue 160 in the same byte order.
constexpr TColor kSkin = 0x00A0F1FCu;

// Outline points go into the shared state, either directly or through clicks, and the handlers N2
// (curve), N3 (fill), N4 (combine with the work picture) and N1 (save) then work on Image4. The
// tests read that pane back through Result.
class FaceDrawing : public qv::test::FaceWindows {
protected:
    // Overwrites the first entries and the count only; older points beyond the count stay in the
    // array. The list must fit into OutlinePoints.
    void SetPoints(const std::vector<TPoint>& pts) {
        qv::SharedState& s = qv::State();
        for (std::size_t i = 0; i < pts.size(); ++i) s.OutlinePoints[i] = pts[i];
        s.OutlineCount = int(pts.size());
    }
    // Six clicks round a face and "連回原點", through the handlers.
    void ClickClosedOutline() {
        // Six clicks and the closing button make seven points with the first repeated, which is 3
        // x 2 + 1 and so a valid Bezier chain.
        for (TPoint p : kHexagon) Down("Image2", p.X, p.Y);
        Click("Button3");
    }
    const TBitmap& Result() { return form->Image4->Picture().Bitmap(); }

    static constexpr TPoint kHexagon[6] = {{100, 20}, {170, 30}, {180, 120}, {100, 150}, {20, 120}, {30, 30}};
};

}  // namespace

// Four points make one cubic segment; seven make two that share point 3. Every other count up to
// seven must leave the pane blank.
TEST_F(FaceDrawing, BezierDrawsOnlyForThreeNPlusOnePoints) {
    const std::vector<TPoint> pool{{10, 10}, {80, 5}, {150, 60}, {200, 20}, {190, 140}, {60, 150}, {10, 100}};
    struct Case {
        int count;
        bool drawn;
    } const cases[] = {{0, false}, {1, false}, {3, false}, {4, true}, {5, false}, {6, false}, {7, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // Without this, the curve of an earlier case could be counted in the next.
        form->Image4->Picture().Clear();
        SetPoints(std::vector<TPoint>(pool.begin(), pool.begin() + c.count));
        Click("N2");
        // Even when nothing is drawn the pane gets its blank 240 x 320 picture and the pen.
        ASSERT_EQ(Result().Width(), 240);
        ASSERT_EQ(Result().Height(), 320);
        EXPECT_EQ(Result().State().Pen.Color, kYellow);
        EXPECT_EQ(CountColor(Result(), kYellow) > 0, c.drawn);
        // Yellow and white add up to all 76800 pixels, so the curve is drawn without blended edge
        // colours.
        EXPECT_EQ(CountColor(Result(), kYellow) + CountColor(Result(), clWhite), 240 * 320);
        if (c.drawn) {
            // The curve passes through every third point: 0 and 3 for four points, 0, 3 and 6 for
            // seven. The points between only pull it.
            for (int i = 0; i < c.count; i += 3) EXPECT_EQ(Result().GetPixel(pool[i].X, pool[i].Y), kYellow) << i;
            EXPECT_NE(Result().GetPixel(80, 5), kYellow) << "a control point off the curve";
        }
    }
}

TEST_F(FaceDrawing, SixClicksClosedGiveAClosedChainEndingOnTheFirstPoint) {
    ClickClosedOutline();
    ASSERT_EQ(qv::State().OutlineCount, 7);
    Click("N2");
    // Points 0 and 3 of the chain are segment ends, so the curve must touch both (100, 20) and
    // (100, 150).
    EXPECT_EQ(Result().GetPixel(100, 20), kYellow);
    EXPECT_EQ(Result().GetPixel(100, 150), kYellow);
    // Closed: filling from inside stays inside.
    Click("N3");
    EXPECT_EQ(Result().GetPixel(0, 0), clWhite);
    EXPECT_EQ(Result().GetPixel(239, 319), clWhite);
    // The corners show that nothing leaked out; this lower bound shows that the fill spread well
    // beyond its starting pixel.
    EXPECT_GT(CountColor(Result(), kSkin), 3000);
}

// The fill starts at the mean of all outline points and spreads until yellow stops it. The open
// case starts at (440 / 4, 320 / 4) = (110, 80), the five-point case at (490 / 5, 370 / 5) = (98,
// 74). In the closed case the repeated first point counts twice in the mean.
TEST_F(FaceDrawing, SkinFillCases) {
    struct Case {
        const char* name;
        std::vector<TPoint> points;
        bool bezierFirst;
        std::vector<TPoint> skin, white;
    } const cases[] = {
        // Closed chain: centre ((100+170+180+100+20+30+100)/7, (20+30+120+150+120+30+20)/7) = (100, 70).
        {"closed", {{100, 20}, {170, 30}, {180, 120}, {100, 150}, {20, 120}, {30, 30}, {100, 20}}, true,
         {{100, 70}, {100, 40}, {150, 100}}, {{0, 0}, {239, 319}, {239, 0}, {5, 150}}},
        // One open segment: the whole white background joined to the centre is painted.
        {"open", {{20, 20}, {200, 20}, {200, 140}, {20, 140}}, true, {{110, 80}, {0, 0}, {239, 319}, {0, 319}}, {}},
        // No curve at all (5 points): everything from the centre to the edges.
        {"no curve", {{20, 20}, {200, 20}, {200, 140}, {20, 140}, {50, 50}}, true, {{0, 0}, {239, 319}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->Image4->Picture().Clear();
        SetPoints(c.points);
        // With five points this draws no curve but still gives the pane the white 240 x 320
        // picture that the fill needs.
        if (c.bezierFirst) Click("N2");
        const int yellow = CountColor(Result(), kYellow);
        Click("N3");
        for (TPoint p : c.skin) EXPECT_EQ(Result().GetPixel(p.X, p.Y), kSkin) << p.X << ',' << p.Y;
        for (TPoint p : c.white) EXPECT_EQ(Result().GetPixel(p.X, p.Y), clWhite) << p.X << ',' << p.Y;
        // Yellow is the border of the fill, so its pixel count must be the same before and after.
        EXPECT_EQ(CountColor(Result(), kYellow), yellow) << "the outline is kept";
        EXPECT_EQ(CountColor(Result(), kYellow) + CountColor(Result(), kSkin) + CountColor(Result(), clWhite), 240 * 320);
        // A second fill starts on skin and repaints the same area: nothing changes.
        const TBitmap once = Result();
        Click("N3");
        EXPECT_TRUE(SamePixels(Result(), once));
        EXPECT_TRUE(Messages().empty());
    }
}

TEST_F(FaceDrawing, SkinFillCentreTruncatesAndAYellowCentrePaintsNothing) {
    // A yellow wall at x 5; the mean x of 5 and 6 is 5.5, truncated to 5: on the wall.
    form->Image4->SetPicture(qv::test::MakeBitmap(20, 10, [](int x, int) { return x == 5 ? kYellow : clWhite; }));
    // The mean is (11 / 2, 5 / 2), truncated to (5, 2). Rounding x up to 6 would instead have
    // painted the area right of the wall.
    SetPoints({{5, 2}, {6, 3}});
    Click("N3");
    EXPECT_EQ(CountColor(Result(), kSkin), 0);
    // Mean (4.66, 2) truncated to (4, 2): the left side only.
    SetPoints({{4, 2}, {4, 2}, {6, 2}});
    Click("N3");
    // Columns 0 to 4 over ten rows; the wall itself at column 5 is not painted.
    EXPECT_EQ(CountColor(Result(), kSkin), 5 * 10);
    EXPECT_EQ(Result().GetPixel(0, 9), kSkin);
    EXPECT_EQ(Result().GetPixel(6, 0), clWhite);
}

// Tries the fill first on an empty pane and then on one with a picture. Both give an information
// message, not an error, and neither may create or change a picture.
TEST_F(FaceDrawing, SkinFillWithoutPointsLeavesThePaneAndSaysSo) {
    Click("N3");
    EXPECT_TRUE(form->Image4->Picture().IsEmpty());
    const TBitmap drawn = qv::test::Busy(30, 30);
    form->Image4->SetPicture(drawn);
    Click("N3");
    EXPECT_TRUE(SamePixels(Result(), drawn));
    ASSERT_EQ(ws.messages.size(), 2u);
    for (const auto& m : ws.messages) {
        EXPECT_FALSE(m.isError);
        EXPECT_EQ(m.text, "There are no outline points to fill from.");
    }
}

// ---- Face with hair ---------------------------------------------------------------------

namespace {

// A region as Region Grow leaves it: black on white, 212 x 160.
TBitmap Region(bool coversBottomLeft) {
    // The band covers x 41 to 169 and y 0 to 49. The optional block covers x 0 to 29 and y 121 to
    // 159, which includes the bottom-left pixel and so turns the key colour from white to black.
    return qv::test::MakeBitmap(212, 160, [=](int x, int y) {
        const bool hair = (y < 50 && x > 40 && x < 170) || (coversBottomLeft && x < 30 && y > 120);
        return hair ? clBlack : clWhite;
    });
}

// Decodes the bytes on disk, so the checks cover what was really written and not what a pane holds
// in memory.
TBitmap ReadBmp(const std::string& hostPath) { return bmp::Decode(ReadFileBytes(hostPath)); }

}  // namespace

// The handler copies the work picture onto the face except where it has the colour of its own
// bottom-left pixel. With the block present the key is black, so (100, 40) shows the skin beneath,
// while (10, 140) is white because the face there lies outside the outline.
TEST_F(FaceDrawing, FaceWithHairCases) {
    struct Case {
        const char* name;
        std::optional<TBitmap> work;  // Image5's picture; none: nothing opened yet
        bool drawnFace;               // Image4 holds a filled face first (else no picture)
        std::vector<std::pair<TPoint, TColor>> expect;  // pixels of Image4 afterwards
    };
    const TBitmap photo = qv::test::Busy(212, 160);
    const Case cases[] = {
        // White is the key: only the hair is painted, in black, over the face.
        {"grown region", Region(false), true, {{{100, 40}, clBlack}, {{100, 80}, kSkin}, {{5, 155}, clWhite}}},
        // Black is the key: white covers the top-left 212 x 160 except where the region is.
        {"region over the bottom-left", Region(true), true,
         {{{100, 80}, clWhite}, {{100, 130}, clWhite}, {{100, 40}, kSkin}, {{10, 140}, clWhite}}},
        {"photograph", photo, true, {{{100, 80}, photo.GetPixel(100, 80)}, {{211, 159}, photo.GetPixel(211, 159)}}},
        {"nothing opened", std::nullopt, true, {{{100, 80}, kSkin}}},
        {"nothing drawn or opened", std::nullopt, false, {{{100, 80}, clWhite}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->Image4->Picture().Clear();
        if (c.drawnFace) {
            SetPoints({kHexagon[0], kHexagon[1], kHexagon[2], kHexagon[3], kHexagon[4], kHexagon[5], kHexagon[0]});
            Click("N2");
            Click("N3");
        }
        // Must be taken before N4 draws on the pane. Without a drawn face the expected base is a
        // blank white picture, which N4 has to make itself.
        const TBitmap face = c.drawnFace ? Result() : TBitmap(240, 320);
        if (c.work) form->Image5->SetPicture(*c.work);
        else form->Image5->Picture().Clear();
        // A red marker: the comparison with the cartoon pane below can succeed only if N4 replaced
        // it.
        qv::Form2->Image2->SetPicture(qv::test::MakeBitmap(240, 320, [](int, int) { return clRed; }));

        Click("N4");

        // The streamed text is evaluated only when the assertion fails, so the first message
        // exists whenever it is read.
        ASSERT_TRUE(Messages().empty()) << Messages()[0];
        ASSERT_EQ(Result().Width(), 240);
        ASSERT_EQ(Result().Height(), 320);
        // Every pixel: the work picture's, unless it has the bottom-left pixel's colour.
        TBitmap want = face;
        if (c.work) {
            // Row 159 is the last of the 160 rows. The face right of column 211 and below that row
            // is outside the work picture and stays as it was.
            const TColor key = c.work->GetPixel(0, 159);
            for (int y = 0; y < 160; ++y)
                for (int x = 0; x < 212; ++x)
                    if (c.work->GetPixel(x, y) != key) want.SetPixel(x, y, c.work->GetPixel(x, y));
        }
        EXPECT_TRUE(SamePixels(Result(), want));
        for (auto [p, color] : c.expect) EXPECT_EQ(Result().GetPixel(p.X, p.Y), color) << p.X << ',' << p.Y;
        // The result went to the work file and from there into the cartoon pane, which marks it.
        EXPECT_TRUE(SamePixels(ReadBmp(vcl::HostPath(qv::kRegionFile)), want));
        // The lines below read the bitmap, so a missing one has to stop the test.
        ASSERT_TRUE(qv::Form2->Image2->Picture().HasBitmap());
        EXPECT_TRUE(SamePixels(qv::Form2->Image2->Picture().Bitmap(), want));
        EXPECT_TRUE(qv::Form2->Image2->Picture().Bitmap().Transparent);
        EXPECT_FALSE(qv::Form2->Visible()) << "loaded whether or not the window is shown";
        // The work image itself is left as it was.
        if (c.work) {
            EXPECT_TRUE(SamePixels(form->Image5->Picture().Bitmap(), *c.work));
        }
    }
}

TEST_F(FaceDrawing, FaceWithHairShownInAnOpenCompositionWindowToo) {
    // The window is opened first this time, and no face is drawn, so N4 starts from an empty
    // Image4. The pixel checked below lies inside the hair band.
    qv::Form2->Show();
    form->Image5->SetPicture(Region(false));
    Click("N4");
    EXPECT_TRUE(qv::Form2->Visible());
    EXPECT_EQ(qv::Form2->Image2->Picture().Bitmap().GetPixel(100, 10), clBlack);
}

TEST_F(FaceDrawing, AFailedWriteIsShownAndLeavesTheCompositionWindowAsItWas) {
    const TBitmap cartoon = qv::test::Busy(240, 320);
    qv::Form2->Image2->SetPicture(cartoon);
    form->Image5->SetPicture(Region(false));
    // With its folder gone the work file cannot be created, which makes the write fail after the
    // region has been drawn.
    std::filesystem::remove_all(root.Host("D:\\RG\\"));
    Click("N4");
    EXPECT_EQ(Messages(), std::vector<std::string>{"error: Cannot create file " + root.Host("D:\\RG\\2.bmp") + "."});
    // The steps run in the order draw, write, load. A failed write ends the handler before the
    // load, so the cartoon stays while the result pane already shows the region.
    EXPECT_TRUE(SamePixels(qv::Form2->Image2->Picture().Bitmap(), cartoon));
    EXPECT_EQ(Result().GetPixel(100, 10), clBlack) << "the pane keeps the drawn region";
    EXPECT_FALSE(std::filesystem::exists(root.Host("D:\\RG\\2.bmp")));
}

// ---- Save selection ---------------------------------------------------------------------

TEST_F(FaceDrawing, SaveSelectionCases) {
    const auto dir = root.Path() / "out";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        bool drawn;
        std::optional<std::string> answer;  // none: cancelled
        bool written;
        std::vector<std::string> messages;
    } const cases[] = {
        {"before any drawing", false, (dir / "empty.bmp").string(), false, {}},
        {"cancelled", true, std::nullopt, false, {}},
        {"bmp name", true, (dir / "face.bmp").string(), true, {}},
        {"a name without a picture extension", true, (dir / "face").string(), true, {}},
        {"a picture type no writer takes", true, (dir / "face.gif").string(), false,
         {"error: Pictures cannot be saved as .gif files; choose a name ending in .bmp."}},
        {"missing folder", true, (dir / "no" / "face.bmp").string(), false,
         {"error: Cannot create file " + (dir / "no" / "face.bmp").string() + "."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The window system is shared by all cases, so messages of an earlier one would spoil the
        // comparison.
        ws.messages.clear();
        form->Image4->Picture().Clear();
        if (c.drawn) {
            // Four points are one full segment, so N2 really draws a curve to save.
            SetPoints({{20, 20}, {200, 20}, {200, 140}, {20, 140}});
            Click("N2");
        }
        const TPicture before = form->Image4->Picture();
        // The answer has to be queued before the click, because the handler asks for the file name
        // while it runs.
        ws.QueueAnswer(c.answer);
        Click("N1");
        EXPECT_EQ(Messages(), c.messages);
        // A cancelled dialog has no path to look for; that case checks only the messages and the
        // pane.
        if (c.answer) {
            // Each case with an answer uses its own path, so a file found here was written by this
            // case.
            EXPECT_EQ(std::filesystem::exists(*c.answer), c.written);
            if (c.written) {
                // Decoding as BMP also shows that a name without an extension gets BMP content.
                EXPECT_TRUE(SamePixels(ReadBmp(*c.answer), Result()));
            }
        }
        EXPECT_EQ(form->Image4->Picture().IsEmpty(), !c.drawn) << "no picture is made for the save";
        if (c.drawn) {
            // The pointer is dereferenced only for drawn cases, where N2 has given the pane a
            // bitmap.
            EXPECT_TRUE(SamePixels(Result(), *before.BitmapOrNull()));
        }
    }
}
