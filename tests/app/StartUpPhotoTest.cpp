// A photograph given on the command line, opened at start-up.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "app/WindowSet.h"
#include "image/Resample.h"
#include "platform/BmpCodec.h"
#include "platform/FileBytes.h"

namespace fs = std::filesystem;

namespace {
// Checks that a photograph named at start-up goes through the same steps as the Open command. The
// path is handed to the main window, and the tests then look at the dialog's file name, the image
// panes, the work file and the messages shown. They also check that the fixture's window system is
// the one in use afterwards.
class StartUpPhoto : public qv::test::HeadlessWindows {};
}  // namespace

TEST_F(StartUpPhoto, OpensAsTheOpenCommandWouldWithTheFileMadeAbsolute) {
    // The colours vary with x and y and wrap at 256 (x = 299 gives 43), so a shifted or wrongly
    // scaled picture would not match.
    const vcl::TBitmap photo = qv::test::MakeBitmap(
        300, 200, [](int x, int y) { return vcl::RGBColor(std::uint8_t(x), std::uint8_t(y), std::uint8_t(x + y)); });
    qv::test::WriteBmp(photo, (root.Path() / "photo.bmp").string());
    const fs::path before = fs::current_path();
    fs::current_path(root.Path());
    qv::OpenPhotoAsIfChosen(*qv::Form1, "./photo.bmp");
    fs::current_path(before);

    EXPECT_TRUE(ws.messages.empty());
    EXPECT_EQ(qv::Form1->OpenPictureDialog1.FileName, (root.Path() / "photo.bmp").string());
    // The first pane keeps the full 300 by 200 photo; the second pane and the work file hold this
    // 212 by 160 version.
    const vcl::TBitmap expected = qv::ResampleBilinear(photo, 300, 200, 212, 160);
    EXPECT_TRUE(vcl::SamePixels(qv::Form1->Image1->PictureBitmap(), photo));
    EXPECT_TRUE(vcl::SamePixels(qv::Form1->Image2->PictureBitmap(), expected));
    EXPECT_TRUE(vcl::SamePixels(vcl::bmp::Decode(vcl::ReadFileBytes(root.Host("D:\\RG\\1.bmp"))), expected));

    // The next Open asks the window system again.
    ws.QueueAnswer(std::nullopt);
    qv::Form1->Fire("Open1", vcl::TEventKind::Click);
    EXPECT_EQ(qv::Form1->OpenPictureDialog1.FileName, (root.Path() / "photo.bmp").string());
    EXPECT_EQ(&vcl::Ws(), &ws);
}

TEST_F(StartUpPhoto, AFileThatCannotBeOpenedIsReportedAsOpenReportsIt) {
    const std::string missing = (root.Path() / "missing.bmp").string();
    qv::OpenPhotoAsIfChosen(*qv::Form1, missing);
    ASSERT_EQ(ws.messages.size(), 1u);
    EXPECT_TRUE(ws.messages[0].isError);
    EXPECT_EQ(ws.messages[0].text, "Cannot open file " + missing + ".");
    EXPECT_EQ(&vcl::Ws(), &ws);
}
