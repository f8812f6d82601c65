// Where the file dialogs start and what they offer.
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include "AssistSupport.h"
#include "GuiSession.h"
#include "session/Session.h"
#include "image/WorkFiles.h"

namespace qv::test {
namespace {

// Triggers items of the main window's menu and checks the file dialog each one brings up: the path
// it starts at, the filters it offers and the name it saves under. The first two tests queue an
// answer before each trigger, since the session gives it in the dialog's place, and then read what
// the session logged. The last removes that hook and drives a real QFileDialog from a timer.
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
        // Cancelling leaves the remembered photo alone, so the second item is checked against the
        // same state as the first.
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
        // back() on an empty vector is undefined, so a missing dialog has to end the test here.
        ASSERT_FALSE(s.dialogs.empty());
        EXPECT_EQ(s.dialogs.back().second, "Session scripts (*.qvb);;All files (*)");
    }
}

// A recording named without an extension in the real save dialog gets the chosen filter's, so
// Run script's default filter shows it; "All files" keeps the name as typed.
TEST(GuiDialogStart, ARecordingNamedWithoutAnExtensionGetsTheChosenFiltersOne) {
    GuiSession s;
    Session session(s.Windows());
    s.Ws().SetDialogHook({});  // the real dialogs
    const std::string folder = s.Root().Path().string();
    const struct {
        const char* typed;
        int filter;  // 0: session scripts, 1: all files
        const char* written;
    } cases[] = {{"rec1", 0, "rec1.qvb"}, {"rec2", 1, "rec2"}, {"rec3.txt", 0, "rec3.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QTimer typist;
        typist.setInterval(10);
        // The menu trigger below does not return until the dialog closes, so the typing has to
        // come from a timer that ticks inside the dialog's own event loop.
        QObject::connect(&typist, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QFileDialog*>(w);
                if (!dialog || !dialog->isVisible()) continue;
                dialog->setDirectory(QString::fromStdString(folder));
                dialog->selectNameFilter(dialog->nameFilters().at(c.filter));
                dialog->findChild<QLineEdit*>("fileNameEdit")->setText(c.typed);
                // accept is a protected slot of QFileDialog, so it is invoked by name through the
                // meta-object.
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
        typist.start();
        s.Window("Form1").MenuAction("RecordSession1")->trigger();
        s.Window("Form1").MenuAction("StopRecording1")->trigger();
        typist.stop();
        EXPECT_TRUE(std::filesystem::exists(s.Root().Path() / c.written));
        // Only rec1 changes its name: rec1.qvb must exist and a bare rec1 must not.
        if (std::string(c.written) != c.typed) {
            EXPECT_FALSE(std::filesystem::exists(s.Root().Path() / c.typed));
        }
    }
    EXPECT_TRUE(s.boxes.empty());
}

}  // namespace
}  // namespace qv::test
