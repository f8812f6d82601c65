// quorvale-batch as a user runs it: a script file, exit codes, printed values.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "image/Resample.h"
#include "platform/BmpCodec.h"
#include "platform/FileBytes.h"

using namespace vcl;

TEST(BatchDriver, OpensAPhotoAndExportsTheResampledPanes) {
    qv::test::TempRoot root;
    // Red stays at or below 213 and green at or below 239, so both fit a byte, while x ^ y passes
    // 255 and wraps. The colour changes along both axes, so a shifted or transposed picture would
    // not match.
    const TBitmap photo = qv::test::MakeBitmap(
        640, 480, [](int x, int y) { return RGBColor(std::uint8_t(x / 3), std::uint8_t(y / 2), std::uint8_t(x ^ y)); });
    qv::test::WriteBmp(photo, (root.Path() / "photo.bmp").string());
    // The answer line comes before the click because opening asks for a file name and takes the
    // one already given.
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
    // The expected picture comes from the program's own resampler, so this test checks that the
    // panes, exports and saved copy carry its result, not that the resampling itself is right.
    const TBitmap expected = qv::ResampleBilinear(photo, 640, 480, 212, 160);
    const TColor c = expected.GetPixel(10, 20);
    std::ostringstream want;
    // The casts to int make each channel print as a number; a byte-sized value would go into the
    // stream as a character.
    want << "Form1.Image1 = 640x480\nForm1.Image2 = 212x160\nForm1.Image2 10 20 = " << int(GetRValue(c)) << ' '
         << int(GetGValue(c)) << ' ' << int(GetBValue(c))
         << "\nForm1.Edit6 = Edit6\nstate: OutlineCount=0 MaskWidth=0 MaskHeight=0 SelectionRect=0,0,0,0\n";
    // The whole output is compared, so the comment, answer, click and export lines must print
    // nothing.
    EXPECT_EQ(r.out, want.str());
    for (const char* name : {"feature.bmp", "work.bmp"})
        EXPECT_TRUE(SamePixels(bmp::Decode(ReadFileBytes((root.Path() / name).string())), expected)) << name;
    // No script line exports this one: opening the photo writes it. Host turns the program's
    // Windows path into the real path to read.
    EXPECT_TRUE(SamePixels(bmp::Decode(ReadFileBytes(root.Host("D:\\RG\\1.bmp"))), expected));
}

TEST(BatchDriver, MessageBoxesArePrintedAndTheRunGoesOnWithStatusOne) {
    qv::test::TempRoot root;
    const auto r = qv::test::RunBatch(root,
                              "answer nothere.bmp\n"
                              "click Form1.Open1\n"
                              "click Form1.Undo1\n"
                              "print Form1.Edit1\n");
    // Status 1 means the script reached its end but a message box appeared on the way. The print
    // after the two boxes still has to give its value.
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
        // Only the line number is looked for, since the rest of the message differs from case to
        // case.
        EXPECT_NE(r.out.find(where), std::string::npos) << script << " gave: " << r.out;
    }
}

// What a script line says goes out whole or not at all; a script that cannot be read, or a
// line too long to hold, is a script that fails (status 2), never one that ran.
TEST(BatchDriver, ScriptsThatCannotBeReadOrPrintedFailWithStatusTwo) {
    using namespace std::string_literals;
    qv::test::TempRoot root;
    // The long line is 2097152 number signs, twice the limit, so even a comment is refused for its
    // length. The s suffix on the last script keeps the NUL and what follows it; a plain literal
    // turned into a string would end there.
    const struct {
        std::string script;
        std::string said;
    } cases[] = {
        {"print Form1.NoSuch\n", "script line 1: no such control: Form1.NoSuch\n"},
        {"# a\n" + std::string(std::size_t(1) << 21, '#') + "\nprint Form1.Edit1\n",
         "script line 2: longer than 1048576 bytes\n"},
        {"answer \"photo\0.bmp\"\nclick Form1.Open1\n"s, "script line 1: a path cannot hold a NUL byte\n"},
    };
    for (const auto& c : cases) {
        const auto r = qv::test::RunBatch(root, c.script);
        EXPECT_EQ(r.status, 2) << c.said;
        EXPECT_EQ(r.out, c.said);
    }
    // A folder given as the script.
    std::filesystem::create_directory(root.Path() / "folder.qvb");
    // RunBatch takes a script's text, so a folder in its place needs a command of its own. 2>&1
    // joins the error stream to the one the pipe reads.
    const std::string command = "cd '" + root.Path().string() + "' && '" QUORVALE_BATCH_EXE "' folder.qvb 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[256];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    // pclose gives a wait status, not the exit code, so it is taken apart below. WEXITSTATUS means
    // something only when WIFEXITED holds, which it does not for a process ended by a signal.
    const int raw = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 2) << raw;
    EXPECT_EQ(out, "script line 1: the script cannot be read\n");
}

// A pixel outside the picture, or of a pane without one, is no colour: the line is refused
// rather than printing the platform's invalid colour as white.
TEST(BatchDriver, PrintingAPixelOutsideThePictureStopsTheScript) {
    qv::test::TempRoot root;
    // One colour all over stays the same when resampled, so the pane's last pixel is known to be 0
    // 0 0.
    qv::test::WriteBmp(qv::test::MakeBitmap(640, 480, [](int, int) { return clBlack; }), (root.Path() / "photo.bmp").string());
    // Columns run from 0 to 211 and rows from 0 to 159, so 212 and 160 are the first values
    // outside. Image3 still has no picture after a photo is opened.
    const std::pair<std::string, std::string> cases[] = {
        {"print Form1.Image2 212 0\n", "212 0 lies outside the 212x160 picture of Form1.Image2"},
        {"print Form1.Image2 0 160\n", "0 160 lies outside the 212x160 picture of Form1.Image2"},
        {"print Form1.Image2 -1 5\n", "-1 5 lies outside the 212x160 picture of Form1.Image2"},
        {"print Form1.Image3 0 0\n", "pane has no picture: Form1.Image3"},
    };
    for (const auto& [line, said] : cases) {
        // Three good lines come first, which makes the tested line number 4. The third prints the
        // last pixel inside, showing that the edge is accepted and that output before the failure
        // is kept.
        const auto r = qv::test::RunBatch(root, "answer photo.bmp\nclick Form1.Open1\nprint Form1.Image2 211 159\n" + line);
        EXPECT_EQ(r.status, 2) << line;
        EXPECT_NE(r.out.find("Form1.Image2 211 159 = 0 0 0\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("script line 4: " + said), std::string::npos) << r.out;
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
    // Closing Form1 ends the run with status 0: the print after it gives no line. Typing nothing
    // leaves an empty text, so Edit7's line ends in the blank after the equals sign.
    EXPECT_EQ(r.out, "Form1.Edit6 = 12 34\nForm1.Edit7 = \nForm1.Button2 = Region Grow\n");
}

TEST(BatchDriver, TypedTextIsTheRestOfTheLineOrOneQuotedText) {
    // The rest of the line after the blank behind FORM.CONTROL, as it stands; a text wrapped in
    // double quotes with every inner quote doubled is unwrapped, so any text can be typed.
    const std::pair<std::string, std::string> cases[] = {
        {"12 34", "12 34"},
        {"", ""},
        {" two blanks before", " two blanks before"},
        {"say \"hi\" twice", "say \"hi\" twice"},
        {"\"hello", "\"hello"},                   // starts with a quote, not wrapped
        {"\"", "\""},
        {"\"a\" and \"b\"", "\"a\" and \"b\""},  // a lone quote inside: not one quoted text
        {"\"a b\" ", "\"a b\" "},                 // the blank after the closing quote counts
        {"\"a b\"", "a b"},
        {"\"\"", ""},
        {"\"\"\"hello\"", "\"hello"},
        {"\"say \"\"hi\"\"\"", "say \"hi\""},
        {"\"\"\"\"", "\""},
        {"\"  padded  \"", "  padded  "},
        {"\"# not a comment\"", "# not a comment"},
    };
    qv::test::TempRoot root;
    std::string script, want;
    for (const auto& [typed, text] : cases) {
        // One blank is always put behind the control's name. The case that begins with a blank
        // therefore has two in the script, and only the first separates.
        script += "type Form1.Edit6 " + typed + "\nprint Form1.Edit6\n";
        want += "Form1.Edit6 = " + text + "\n";
    }
    script += "type Form1.Edit7\nprint Form1.Edit7\n";  // no blank at all: the empty text
    want += "Form1.Edit7 = \n";
    const auto r = qv::test::RunBatch(root, script);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, want);
    // Each bad line gets a run of its own, because the first one stops a script.
    for (const char* bad : {"type\n", "type  \n", "type Form1.Nothing text\n"}) {
        const auto r2 = qv::test::RunBatch(root, bad);
        EXPECT_EQ(r2.status, 2) << bad << r2.out;
        EXPECT_NE(r2.out.find("script line 1"), std::string::npos) << bad << r2.out;
    }
}

TEST(BatchDriver, MessageBoxesOfStartUpCountForTheExitStatus) {
    struct Case {
        const char* name;
        bool damagedPart;
        const char* script;
        // A script failure outranks a message box: with both, the status is 2, not 1.
        int status;
    } const cases[] = {
        {"damaged part, quiet script", true, "print Form1.Edit1\n", 1},
        {"damaged part, empty script", true, "", 1},
        {"damaged part, malformed script", true, "frobnicate\n", 2},
        {"no damaged part", false, "print Form1.Edit1\n", 0},
    };
    for (const auto& c : cases) {
        // A fresh root for each case keeps one case's damaged file out of the next.
        qv::test::TempRoot root;
        // The folder has to exist first, as opening an ofstream creates a file but no folders. It
        // is made in every case, so the file is the only difference.
        root.MakeFolder("D:\\eye\\");
        if (c.damagedPart) std::ofstream(root.Host("D:\\eye\\aaa.bmp")).close();  // empty: not a bitmap
        const auto r = qv::test::RunBatch(root, c.script);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.out;
        // Checked both ways: the message must appear with the damaged part, even when the script
        // is empty or malformed, and must be absent without it.
        EXPECT_EQ(r.out.find("error: Bitmap image is not valid.") != std::string::npos, c.damagedPart) << c.name << ": " << r.out;
    }
}
