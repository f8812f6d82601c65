// Where the file dialogs start and what they offer.
#include <QAction>

#include <gtest/gtest.h>

#include "AssistSupport.h"
#include "GuiSession.h"
#include "session/Session.h"
#include "image/WorkFiles.h"

namespace qv::test {
namespace {

TEST(GuiDialogStart, OpenStartsAtTheLastPhotoChosenNotAtTheFramedCrop) {
    DetectorScope detector{std::make_unique<SkinKeyDetector>()};
    GuiSession s;
    const std::string photo = (s.Root().Path() / "photo.bmp").string();
    WriteBmp(DrawPortrait(640, 480, {350, 230, 32, 42}), photo);
    s.QueueAnswer(photo);
    s.Window("Form1").MenuAction("AutoFrame1")->trigger();
    ASSERT_TRUE(s.boxes.empty());
    ASSERT_NE(Form1->OpenPictureDialog1.FileName, photo) << "the photo was opened whole, not framed";
    for (const char* item : {"Open1", "AutoFrame1"}) {
        SCOPED_TRACE(item);
        s.QueueAnswer(std::nullopt);
        s.Window("Form1").MenuAction(item)->trigger();
        EXPECT_EQ(s.startPaths.back(), photo);
    }
    // Reload still brings back the crop that was opened.
    EXPECT_EQ(Form1->OpenPictureDialog1.FileName, s.Root().Host(kFrameFile));
}

TEST(GuiDialogStart, ScriptDialogsOfferSessionScriptsAndAllFiles) {
    GuiSession s;
    Session session(s.Windows());
    for (const char* item : {"RecordSession1", "RunScript1"}) {
        SCOPED_TRACE(item);
        s.QueueAnswer(std::nullopt);
        s.Window("Form1").MenuAction(item)->trigger();
        ASSERT_FALSE(s.dialogs.empty());
        EXPECT_EQ(s.dialogs.back().second, "Session scripts (*.qvb);;All files (*)");
    }
}

}  // namespace
}  // namespace qv::test
