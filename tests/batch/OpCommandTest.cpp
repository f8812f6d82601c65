// quorvale-batch op NAME: each command run by name gives the bytes the window's own command
// gives on the same photo, and a wrong call is told what is wrong.
#include <gtest/gtest.h>

#include <set>

#include "TestSupport.h"
#include "platform/Picture.h"

using namespace vcl;

namespace {

// A photo larger than the working picture, so Open resamples it: a light ground in a gradient
// (white at any threshold up to 170), a darker skin-coloured oval with a darker band across it,
// a red stripe and a black one for the edges and the threshold at 0.
TBitmap Photo() {
    // No cast here wraps: the ground's red peaks at 170 + (299 + 229) / 10 = 222 and the oval's
    // stays between 112 and 128.
    return qv::test::MakeBitmap(300, 230, [](int x, int y) {
        const int dx = x - 150, dy = y - 120;
        if (std::abs(x - 40) < 6) return RGBColor(220, 30, 40);
        if (std::abs(x - 265) < 5) return RGBColor(0, 0, 0);
        // Divided by 9 this is an ellipse with a half-width of 90 and a half-height of 67.5, so it
        // covers x 61 to 239 and touches neither stripe.
        if (dx * dx * 9 + dy * dy * 16 < 90 * 90 * 9) {
            if (std::abs(dy + 20) < 8) return RGBColor(70, 50, 40);
            return RGBColor(std::uint8_t(120 + dx / 10), 90, std::uint8_t(70 + dy / 8));
        }
        return RGBColor(std::uint8_t(170 + (x + y) / 10), std::uint8_t(180 + y / 10), std::uint8_t(190 + x / 10));
    });
}

// The program's path is quoted, but args goes in bare, so that "threshold 150 photo.bmp op.bmp"
// arrives as four separate arguments.
qv::test::BatchRun RunOp(const qv::test::TempRoot& root, const std::string& args) {
    return qv::test::RunInRoot(root, "'" QUORVALE_BATCH_EXE "' op " + args);
}

// Counts distinct colours, so the caller can tell a picture with content from a flat one.
int Colours(const TBitmap& b) {
    std::set<TColor> seen;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) seen.insert(b.GetPixel(x, y));
    return int(seen.size());
}

struct Case {
    const char* op;       // name and arguments
    const char* window;   // the window's road to the same result after Open
    const char* pane;     // where the window shows it
};

// The bar goes to 1 before 0 so that the last scroll really changes its position. Both grow seeds
// fall on dark pixels: (106, 80) comes from about (150, 115) in the photo, inside the oval below
// its band, and (28, 5) from about (40, 7), on the red stripe, whose luma near 88 is under 150.
const Case kCases[] = {
    {"open", "", "Form1.Image2"},
    {"color-reverse", "click Form1.ColorReverse1\n", "Form1.Image2"},
    {"grayscale", "click Form1.GrayScale1\n", "Form1.Image2"},
    {"low-pass", "click Form1.LPF1\n", "Form1.Image1"},
    {"skin-hsv", "click Form1.SkinColorSegmentation1\n", "Form1.Image2"},
    {"skin-ycbcr", "click Form1.YCbCr1\n", "Form1.Image2"},
    {"sobel", "click Form1.SobelsEdgeSetection1\n", "Form1.Image2"},
    {"threshold 150", "scroll Form1.ScrollBar1 150\n", "Form1.Image3"},
    {"threshold 0", "scroll Form1.ScrollBar1 1\nscroll Form1.ScrollBar1 0\n", "Form1.Image3"},
    {"grow 150 106 80", "scroll Form1.ScrollBar1 150\nmouse down Form1.Image3 106 80\nclick Form1.Button2\n",
     "Form1.Image5"},
    {"grow 150 28 5", "scroll Form1.ScrollBar1 150\nmouse down Form1.Image3 28 5\nclick Form1.Button2\n",
     "Form1.Image5"},
};

}  // namespace

// Each case goes two ways over the same photo, through a window script that opens it and exports a
// pane, and through op. The two files must match byte for byte.
TEST(OpCommand, EachCommandByNameGivesTheWindowsBytes) {
    qv::test::TempRoot root;
    qv::test::WriteBmp(Photo(), (root.Path() / "photo.bmp").string());
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.op);
        const auto window = qv::test::RunBatch(root, std::string("answer photo.bmp\nclick Form1.Open1\n") + c.window +
                                                         "export " + c.pane + " window.bmp\n");
        // The cases share one root and overwrite window.bmp and op.bmp, so a failed run has to
        // stop the test here, before files left by the case before are compared.
        ASSERT_EQ(window.status, 0) << window.out;
        const qv::test::BatchRun op = RunOp(root, std::string(c.op) + " photo.bmp op.bmp");
        ASSERT_EQ(op.status, 0) << op.out;
        EXPECT_EQ(op.out, "");
        const auto want = qv::test::FileBytes(root.Path() / "window.bmp");
        // Two flat pictures could agree without proving anything, so the window's result must hold
        // at least two colours.
        EXPECT_GE(Colours(LoadPictureFile((root.Path() / "window.bmp").string())), 2) << "a result worth comparing";
        EXPECT_TRUE(qv::test::FileBytes(root.Path() / "op.bmp") == want);
    }
}

TEST(OpCommand, ListNamesEveryCommandWithItsArguments) {
    qv::test::TempRoot root;
    const qv::test::BatchRun list = RunOp(root, "--list");
    ASSERT_EQ(list.status, 0) << list.out;
    // The newline put before both the list and the usage ties each match to the start of a line,
    // the first line included.
    for (const char* usage : {"open IN OUT ", "color-reverse IN OUT ", "grayscale IN OUT ", "low-pass IN OUT ",
                              "skin-hsv IN OUT ", "skin-ycbcr IN OUT ", "sobel IN OUT ", "threshold T IN OUT ",
                              "grow T X Y IN OUT "})
        EXPECT_NE(("\n" + list.out).find(std::string("\n") + usage), std::string::npos) << usage << " in:\n" << list.out;
}

TEST(OpCommand, AWrongCallIsToldWhatIsWrong) {
    qv::test::TempRoot root;
    qv::test::WriteBmp(Photo(), (root.Path() / "photo.bmp").string());
    // Status 2 marks a call refused for its form: no command, an unknown one, a wrong count of
    // arguments or a bad number. Status 1 marks one that was well formed but failed at its work. X
    // = 640 shows the difference: it passes as a whole number, then falls outside the grid's 0 to
    // 639.
    const struct {
        const char* args;
        int status;
        const char* says;
    } cases[] = {
        {"", 2, "quorvale-batch: op needs a command: quorvale-batch op --list lists them\n"},
        {"blur photo.bmp out.bmp", 2,
         "quorvale-batch: op does not know blur; it takes a command: quorvale-batch op --list lists them\n"},
        {"threshold photo.bmp out.bmp", 2, "quorvale-batch: usage: quorvale-batch op threshold T IN OUT\n"},
        {"sobel 3 photo.bmp out.bmp", 2, "quorvale-batch: usage: quorvale-batch op sobel IN OUT\n"},
        {"threshold 256 photo.bmp out.bmp", 2,
         "quorvale-batch: op threshold: T must be a whole number from 0 to 255, not '256'\n"},
        {"threshold 1x photo.bmp out.bmp", 2,
         "quorvale-batch: op threshold: T must be a whole number from 0 to 255, not '1x'\n"},
        {"grow 150 - 5 photo.bmp out.bmp", 2,
         "quorvale-batch: op grow: X must be a whole number from -2147483648 to 2147483647, not '-'\n"},
        {"grow 150 640 5 photo.bmp out.bmp", 1,
         "quorvale-batch: op grow: Seed (640, 5) lies outside the region grid: x must be 0 to 639 and y -320 to "
         "159\n"},
        {"grayscale missing.bmp out.bmp", 1, "quorvale-batch: op grayscale: Cannot open file missing.bmp\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const qv::test::BatchRun r = RunOp(root, c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.says);
        // The cases share this output name and none may create it, so a refused or failed call
        // must leave nothing behind, not even an empty file.
        EXPECT_FALSE(std::filesystem::exists(root.Path() / "out.bmp"));
    }
}
