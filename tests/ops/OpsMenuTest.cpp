// The pixel operations as the main window's menu runs them: routing, Mean3x3 over the picture
// filtered last, errors through the default handler, and every command before any Open.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/WindowSet.h"
#include "image/SharedState.h"
#include "platform/HeadlessWindowSystem.h"

using namespace vcl;

namespace {

const char* const kCommands[] = {"ColorReverse1", "GrayScale1", "LPF1", "SkinColorSegmentation1", "YCbCr1",
                                 "SobelsEdgeSetection1"};

class OpsMenu : public qv::test::HeadlessWindows {
protected:
    void SetUp() override {
        HeadlessWindows::SetUp();
        f = qv::Form1;
    }
    void Click(const char* item) { EXPECT_TRUE(f->Fire(item, TEventKind::Click)) << item; }
    void Open(const TBitmap& photo) {
        const std::string path = (root.Path() / "photo.bmp").string();
        qv::test::WriteBmp(photo, path);
        ws.QueueAnswer(path);
        Click("Open1");
        ASSERT_TRUE(ws.messages.empty());
    }

    qv::TForm1* f = nullptr;
};

}  // namespace

TEST_F(OpsMenu, BeforeAnyOpenEveryCommandShowsNothingAndRaisesNothing) {
    for (const char* command : kCommands) Click(command);
    EXPECT_TRUE(ws.messages.empty());
    // Reverse, grayscale and the filter hand on the empty work image; the others write nothing.
    EXPECT_TRUE(f->Image1->Picture().Bitmap().Empty());
    EXPECT_TRUE(f->Image2->Picture().Bitmap().Empty());
    EXPECT_TRUE(f->Image5->Picture().Bitmap().Empty());
    EXPECT_EQ(f->Image2->Width(), 240);  // an empty picture leaves the pane its size
    EXPECT_EQ(f->Image2->Height(), 320);
}

TEST_F(OpsMenu, Mean3x3ReadsThePictureFilteredLast) {
    // 212 x 160 after Open; blue carries a pattern.
    Open(qv::test::MakeBitmap(212, 160, [](int x, int y) {
        return RGBColor(9, 9, std::uint8_t((x * 7 + y * 13) % 256));
    }));
    Click("LPF1");
    const TBitmap& filtered = f->Image1->Picture().Bitmap();
    ASSERT_EQ(filtered.Width(), 212);
    EXPECT_EQ(f->Image1->Width(), 212);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{100, 80}, std::pair{211, 159}, std::pair{211, 3}})
        EXPECT_EQ(int(GetBValue(filtered.GetPixel(x, y))), f->Mean3x3(x, y)) << x << ',' << y;
    EXPECT_EQ(f->Mean3x3(213, 0), 0);  // no cell of the picture around it
    EXPECT_EQ(qv::State().FilterGrid[5][6], (5 * 7 + 6 * 13) % 256);

    Click("Undo1");  // Reload brings the photograph back
    EXPECT_EQ(f->Image1->Picture().Bitmap().GetPixel(3, 4), RGBColor(9, 9, 3 * 7 + 4 * 13));
}

TEST_F(OpsMenu, AWorkImageTooLargeForTheFilterIsReportedAndNothingIsWritten) {
    Open(qv::test::MakeBitmap(212, 160, [](int, int) { return RGBColor(0, 0, 50); }));
    Click("LPF1");
    const TBitmap filtered = f->Image1->Picture().Bitmap();
    f->Image5->SetPicture(TBitmap(700, 10));
    Click("LPF1");
    ASSERT_EQ(ws.messages.size(), 1u);
    EXPECT_TRUE(ws.messages[0].isError);
    EXPECT_NE(ws.messages[0].text.find("640 x 480"), std::string::npos) << ws.messages[0].text;
    EXPECT_TRUE(SamePixels(f->Image1->Picture().Bitmap(), filtered));
    EXPECT_EQ(f->Mean3x3(1, 1), 50);  // still the 212 x 160 picture
    EXPECT_EQ(qv::State().FilterGrid[300][5], 0);
}

TEST_F(OpsMenu, SobelOfTheFullSizePhotographCoversItsTopLeftCorner) {
    // A vertical edge at column 150 of a 424 x 320 photograph; the map covers 212 x 160.
    Open(qv::test::MakeBitmap(424, 320, [](int x, int) { return x < 150 ? clBlack : clWhite; }));
    Click("SobelsEdgeSetection1");
    const TBitmap& map = f->Image2->Picture().Bitmap();
    for (int x = 0; x < 212; ++x) {
        const int want = (x == 0 || x == 149 || x == 150) ? 255 : 0;
        EXPECT_EQ(map.GetPixel(x, 80), RGBColor(want, want, want)) << x;
    }
    // The photograph's row 160 lies below the area: a real black pixel, not the outside.
    EXPECT_EQ(map.GetPixel(1, 159), clBlack);
    EXPECT_TRUE(ws.messages.empty());
}
