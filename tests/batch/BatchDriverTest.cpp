// quorvale-batch as a user runs it: a script file, exit codes, printed values.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "image/Resample.h"
#include "platform/BmpCodec.h"
#include "platform/FileBytes.h"

using namespace vcl;

TEST(BatchDriver, OpensAPhotoAndExportsTheResampledPanes) {
    qv::test::TempRoot root;
    const TBitmap photo = qv::test::MakeBitmap(
        640, 480, [](int x, int y) { return RGBColor(std::uint8_t(x / 3), std::uint8_t(y / 2), std::uint8_t(x ^ y)); });
    qv::test::WriteBmp(photo, (root.Path() / "photo.bmp").string());
    const auto r = qv::test::RunBatch(root,
                              "# open and export\n"
                              "answer photo.bmp\n"
                              "click Form1.Open1\n"
                              "print Form1.Image1\n"
                              "print Form1.Image2\n"
                              "print Form1.Image2 10 20\n"
                              "print Form1.Edit6\n"
                              "print state\n"
                              "export Form1.Image2 feature.bmp\n"
                              "export Form1.Image5 work.bmp\n");
    EXPECT_EQ(r.status, 0) << r.out;
    const TBitmap expected = qv::ResampleBilinear(photo, 640, 480, 212, 160);
    const TColor c = expected.GetPixel(10, 20);
    std::ostringstream want;
    want << "Form1.Image1 = 640x480\nForm1.Image2 = 212x160\nForm1.Image2 10 20 = " << int(GetRValue(c)) << ' '
         << int(GetGValue(c)) << ' ' << int(GetBValue(c))
         << "\nForm1.Edit6 = Edit6\nstate: OutlineCount=0 MaskWidth=0 MaskHeight=0 SelectionRect=0,0,0,0\n";
    EXPECT_EQ(r.out, want.str());
    for (const char* name : {"feature.bmp", "work.bmp"})
        EXPECT_TRUE(SamePixels(bmp::Decode(ReadFileBytes((root.Path() / name).string())), expected)) << name;
    EXPECT_TRUE(SamePixels(bmp::Decode(ReadFileBytes(root.Host("D:\\RG\\1.bmp"))), expected));
}

TEST(BatchDriver, MessageBoxesArePrintedAndTheRunGoesOnWithStatusOne) {
    qv::test::TempRoot root;
    const auto r = qv::test::RunBatch(root,
                              "answer nothere.bmp\n"
                              "click Form1.Open1\n"
                              "click Form1.Undo1\n"
                              "print Form1.Edit1\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "error: Cannot open file nothere.bmp.\nerror: Cannot open file nothere.bmp.\nForm1.Edit1 = 0\n");
}

TEST(BatchDriver, MalformedScriptsStopWithStatusTwoAndTheLineNumber) {
    qv::test::TempRoot root;
    const std::pair<std::string, std::string> cases[] = {
        {"print Form1.Edit1\nfrobnicate\n", "script line 2"},
        {"click Form9.Open1\n", "script line 1"},
        {"\n# comment\nclick Form1.NoSuchItem\n", "script line 3"},
        {"scroll Form1.ScrollBar1 abc\n", "script line 1"},
        {"mouse sideways Form1.Image1 1 2\n", "script line 1"},
        {"drag Form3.ListView1 \"missing.bmp\" Form2.Image2 1 1\n", "script line 1"},
        {"print Form1.Image1 1\n", "script line 1"},
    };
    for (const auto& [script, where] : cases) {
        const auto r = qv::test::RunBatch(root, script);
        EXPECT_EQ(r.status, 2) << script;
        EXPECT_NE(r.out.find(where), std::string::npos) << script << " gave: " << r.out;
    }
}

TEST(BatchDriver, ControlsCanBeTypedScrolledAndWindowsShown) {
    qv::test::TempRoot root;
    const auto r = qv::test::RunBatch(root,
                              "type Form1.Edit6 12 34\n"
                              "print Form1.Edit6\n"
                              "type Form1.Edit7\n"
                              "print Form1.Edit7\n"
                              "show Form3\n"
                              "close Form3\n"
                              "print Form1.Button2\n"
                              "close Form1\n"
                              "print Form1.Edit1\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "Form1.Edit6 = 12 34\nForm1.Edit7 = \nForm1.Button2 = Region Grow\n");
}
