// Open, Reload and Save through the main window's menu, with their failure cases.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "app/WindowSet.h"
#include "image/Resample.h"
#include "image/SharedState.h"
#include "platform/Application.h"
#include "platform/BmpCodec.h"
#include "platform/FileBytes.h"
#include "platform/HeadlessWindowSystem.h"

using namespace vcl;
namespace fs = std::filesystem;

namespace {

// Gives each test the headless windows, a temporary root folder and a photo in it, whose 300 x 200
// pixels differ in size from the 212 x 160 working picture.
class OpenSaveReload : public qv::test::HeadlessWindows {
protected:
    // The base class goes first, since the photo is written into the root folder it provides.
    void SetUp() override {
        HeadlessWindows::SetUp();
        photo = qv::test::MakeBitmap(300, 200, [](int x, int y) {
            return RGBColor(std::uint8_t(x), std::uint8_t(y), std::uint8_t((x * y) >> 4));
        });
        photoPath = (root.Path() / "photo.bmp").string();
        qv::test::WriteBmp(photo, photoPath);
    }
    void Click(const char* item) { qv::Form1->Fire(item, TEventKind::Click); }
    // The path is queued before the click because the dialog asks for its answer while the click
    // is being handled.
    void Open(const std::string& path) {
        ws.QueueAnswer(path);
        Click("Open1");
    }
    // Only the texts, in the order shown, so that a test can compare the whole run of messages at
    // once.
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (const auto& m : ws.messages) t.push_back(m.text);
        return t;
    }

    TBitmap photo;
    std::string photoPath;
};

}  // namespace

TEST_F(OpenSaveReload, OpenFillsTheThreePanesAndTheWorkFile) {
    Open(photoPath);
    qv::TForm1& f = *qv::Form1;
    EXPECT_TRUE(ws.messages.empty());
    EXPECT_EQ(f.Image1->Width(), 300);
    EXPECT_EQ(f.Image1->Height(), 200);
    EXPECT_TRUE(SamePixels(f.Image1->Picture().Bitmap(), photo));
    // The working picture is always 212 x 160, whatever the photo's proportions.
    const TBitmap expected = qv::ResampleBilinear(photo, 300, 200, 212, 160);
    EXPECT_EQ(f.Image2->Width(), 212);
    EXPECT_EQ(f.Image2->Height(), 160);
    EXPECT_TRUE(SamePixels(f.Image2->Picture().Bitmap(), expected));
    EXPECT_TRUE(SamePixels(f.Image5->Picture().Bitmap(), expected));
    EXPECT_EQ(f.Image5->Width(), 212);
    EXPECT_TRUE(f.Image5->Picture().Bitmap().Transparent);
    const auto bytes = ReadFileBytes(root.Host("D:\\RG\\1.bmp"));
    // A 54-byte header and 160 rows of 212 * 3 = 636 bytes, which need no padding: 54 + 101760 =
    // 101814.
    EXPECT_EQ(bytes.size(), 101814u);
    EXPECT_TRUE(SamePixels(bmp::Decode(bytes), expected));
    EXPECT_EQ(f.OpenPictureDialog1.FileName, photoPath);
}

TEST_F(OpenSaveReload, CancelOrAFailedLoadChangesNothing) {
    Open(photoPath);
    const auto fileBefore = ReadFileBytes(root.Host("D:\\RG\\1.bmp"));
    const TBitmap work = qv::Form1->Image5->Picture().Bitmap();
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is opened below.
    std::ofstream(root.Path() / "broken.bmp") << "BM garbage";
    // No value stands for a cancelled dialog. It shows no message, which is why four attempts
    // leave three texts.
    ws.QueueAnswer(std::nullopt);
    Click("Open1");
    Open((root.Path() / "missing.bmp").string());
    Open((root.Path() / "broken.bmp").string());
    // This file does not exist either, yet the message is about its extension: that is checked
    // before the file is opened.
    Open((root.Path() / "photo.tiff").string());
    const std::vector<std::string> expected = {"Cannot open file " + (root.Path() / "missing.bmp").string() + ".",
                                               "Bitmap image is not valid.", "Unknown picture file extension (.tiff)"};
    EXPECT_EQ(Texts(), expected);
    EXPECT_TRUE(SamePixels(qv::Form1->Image1->Picture().Bitmap(), photo));
    EXPECT_TRUE(SamePixels(qv::Form1->Image5->Picture().Bitmap(), work));
    EXPECT_EQ(ReadFileBytes(root.Host("D:\\RG\\1.bmp")), fileBefore);
}

TEST_F(OpenSaveReload, MissingWorkFolderFailsAfterThePanesChanged) {
    // Takes away the folder the work file belongs in, so opening the photo succeeds and only the
    // later write fails.
    fs::remove_all(root.Path() / "D");
    Open(photoPath);
    ASSERT_EQ(ws.messages.size(), 1u);
    EXPECT_EQ(ws.messages[0].text, "Cannot create file " + root.Host("D:\\RG\\1.bmp") + ".");
    // The panes are filled before the work file is written and are not rolled back when that
    // fails.
    EXPECT_EQ(qv::Form1->Image2->Picture().Width(), 212);
    EXPECT_EQ(qv::Form1->Image5->Picture().Width(), 212);
    EXPECT_FALSE(fs::exists(root.Path() / "D"));
}

TEST_F(OpenSaveReload, ReloadBringsBackThePhotoOnly) {
    Click("Undo1");  // nothing chosen yet: empty name
    ASSERT_EQ(Texts(), std::vector<std::string>{"Unknown picture file extension (.)"});
    EXPECT_TRUE(qv::Form1->Image1->Picture().IsEmpty());
    Open(photoPath);
    const TBitmap work = qv::Form1->Image5->Picture().Bitmap();
    // A picture of another size, so that Reload has to restore the pane's width as well as the
    // pixels.
    qv::Form1->Image1->SetPicture(TBitmap(212, 160));  // as after the low-pass filter
    qv::Form1->Image5->Canvas().SetPixel(0, 0, clBlack);
    Click("Undo1");
    EXPECT_TRUE(SamePixels(qv::Form1->Image1->Picture().Bitmap(), photo));
    EXPECT_EQ(qv::Form1->Image1->Width(), 300);
    EXPECT_EQ(qv::Form1->Image5->Picture().Bitmap().GetPixel(0, 0), clBlack);
}

TEST_F(OpenSaveReload, SaveWritesTheBinarisationPaneOrNothingBeforeThereIsOne) {
    const std::string target = (root.Path() / "bin").string();  // no picture extension: BMP
    // Image3 has no picture yet, so a chosen name leads to neither a file nor a message.
    ws.QueueAnswer(target);
    Click("Save1");
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(ws.messages.empty());

    qv::Form1->Image3->SetPicture(qv::test::MakeBitmap(7, 3, [](int x, int) { return x % 2 ? clWhite : clBlack; }));
    ws.QueueAnswer(target);
    Click("Save1");
    EXPECT_TRUE(SamePixels(bmp::Decode(ReadFileBytes(target)), qv::Form1->Image3->Picture().Bitmap()));

    ws.QueueAnswer((root.Path() / "nofolder" / "x.bmp").string());
    Click("Save1");
    // The only message of the whole test, so the two earlier saves were silent.
    EXPECT_EQ(Texts(), std::vector<std::string>{"Cannot create file " + (root.Path() / "nofolder" / "x.bmp").string() + "."});
}
