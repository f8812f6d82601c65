// The assistant's menu in the real window: its items run the road and say why they cannot.
#include <QScrollBar>

#include <gtest/gtest.h>

#include "AssistSupport.h"
#include "GuiSession.h"

namespace qv::test {
namespace {

void FillGalleries(TempRoot& root) {
    for (const char* folder : {"D:\\eye\\", "D:\\eyebrow\\", "D:\\mouth\\"}) {
        root.MakeFolder(folder);
        // The part is a black block of 12 by 4 pixels, x from 2 to 13 and y from 2 to 5, inside a
        // white border.
        WriteBmp(MakeBitmap(16, 8, [](int x, int y) { return x > 1 && y > 1 && x < 14 && y < 6 ? vcl::clBlack : vcl::clWhite; }),
                 root.Host(folder) + "part.bmp");
    }
}

TEST(GuiAssist, CartoonInOneStepFromTheMenu) {
    DetectorScope detector{std::make_unique<SkinKeyDetector>()};
    GuiSession s(FillGalleries);
    const std::string photo = (s.Root().Path() / "photo.bmp").string();
    WriteBmp(DrawPortrait(640, 480, {350, 230, 32, 42}), photo);
    s.QueueAnswer(photo);
    s.Window("Form1").MenuAction("AutoCartoon1")->trigger();
    EXPECT_TRUE(s.boxes.empty());
    EXPECT_TRUE(s.Window("Form2").isVisible());
    const AssistReport& r = Form1->Assist().Report();
    ASSERT_TRUE(r.threshold.has_value());
    // The threshold that was found must also reach the scroll bar, not just the report.
    EXPECT_EQ(s.Widget<QScrollBar>("Form1", "ScrollBar1")->value(), *r.threshold);
    EXPECT_EQ(r.parts.size(), 5u);
    EXPECT_EQ(Form1->Edit6->Text(), "GOGO");
}

TEST(GuiAssist, EachItemWithoutAPhotoSaysSo) {
    DetectorScope detector{std::make_unique<SkinKeyDetector>()};
    GuiSession s(FillGalleries);
    for (const char* item : {"AutoThreshold1", "AutoSeed1", "AutoOutline1", "AutoParts1"}) {
        // Cleared for each item, so that exactly one box can be asked for.
        s.boxes.clear();
        s.Window("Form1").MenuAction(item)->trigger();
        ASSERT_EQ(s.boxes.size(), 1u) << item;
        EXPECT_EQ(s.boxes[0].text.toStdString(), kNoPhotoMessage) << item;
    }
    // Cancelling the dialog of the framed open shows nothing.
    s.boxes.clear();
    s.QueueAnswer(std::nullopt);
    s.Window("Form1").MenuAction("AutoFrame1")->trigger();
    EXPECT_TRUE(s.boxes.empty());
    EXPECT_FALSE(s.Window("Form2").isVisible());
}

}  // namespace
}  // namespace qv::test
