// Pixel, picture and pane rules the commands rely on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "platform/Application.h"
#include "platform/BmpCodec.h"
#include "platform/Errors.h"
#include "platform/Form.h"
#include "platform/HeadlessWindowSystem.h"
#include "platform/Paths.h"

using namespace vcl;

TEST(PixelRules, ReadsOutsideGiveWhiteChannelsAndWritesOutsideAreIgnored) {
    TBitmap b(4, 3);
    b.SetPixel(0, 0, RGBColor(1, 2, 3));
    // One point just past each edge of the 4 x 3 bitmap, and one far out on both axes.
    const TPoint outside[] = {{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {-5, -5}};
    for (const TPoint p : outside) {
        const TColor c = b.GetPixel(p.X, p.Y);
        EXPECT_EQ(c, kInvalidColor);
        // The invalid colour is a value of its own, yet code that splits it into channels without
        // checking sees white.
        EXPECT_EQ(GetRValue(c), 255);
        EXPECT_EQ(GetGValue(c), 255);
        EXPECT_EQ(GetBValue(c), 255);
        b.SetPixel(p.X, p.Y, clBlack);
    }
    EXPECT_EQ(b.GetPixel(0, 0), RGBColor(1, 2, 3));
    // The black writes must not have landed on a neighbour, as an unchecked write at x = 4 could
    // in the next row. Pixel (0, 0) is skipped because it holds the colour set above.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            if (x || y) {
                EXPECT_EQ(b.GetPixel(x, y), clWhite) << x << "," << y;
            }
}

TEST(PixelRules, RowLayoutIsBlueGreenRedFromTheTop) {
    TBitmap b(2, 2);
    b.SetPixel(1, 1, RGBColor(10, 20, 30));
    // Pixels take three bytes each, so x = 1 starts at byte 3: blue 30, green 20, red 10. Row 1 is
    // the second from the top.
    const std::uint8_t* row = b.ScanLine(1);
    EXPECT_EQ(row[3], 30);
    EXPECT_EQ(row[4], 20);
    EXPECT_EQ(row[5], 10);
}

TEST(BitmapCopy, ACopySeesNoLaterChangeOnEitherSide) {
    TBitmap a(3, 3);
    TBitmap b = a;
    a.SetPixel(0, 0, clBlack);
    EXPECT_EQ(b.GetPixel(0, 0), clWhite);
    // Writing through the raw row pointer must separate the copies just as SetPixel does; the
    // other side still reads 255, the white of a new bitmap.
    b.ScanLine(2)[0] = 7;
    EXPECT_EQ(a.ScanLine(2)[0], 255);
    TBitmap c;
    c = b;
    // Assignment follows the same rule as copy construction, here with the source changed
    // afterwards.
    b.SetPixel(1, 1, clRed);
    EXPECT_EQ(c.GetPixel(1, 1), clWhite);
}

TEST(BitmapCopy, NewBitmapWithASizeIsWhiteAndResizeKeepsOverlap) {
    TBitmap b(2, 2);
    b.SetPixel(1, 1, clRed);
    b.SetSize(3, 1);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Height(), 1);
    EXPECT_EQ(b.GetPixel(2, 0), clWhite);
    // Shrinking to one row discarded the red pixel at (1, 1). Growing again fills the regained
    // area with white and does not bring it back.
    b.SetSize(2, 2);
    EXPECT_EQ(b.GetPixel(1, 1), clWhite);
}

TEST(PictureRules, BitmapOfAPictureWithoutOneDropsItsContent) {
    TPicture icon;
    icon.AssignOther("icon", 32, 32);
    EXPECT_EQ(icon.Width(), 32);
    // This accessor changes the picture: the 32 x 32 icon is replaced by an empty bitmap, so the
    // size drops to 0. Ask HasBitmap first where other content must survive.
    TBitmap& b = icon.Bitmap();
    EXPECT_TRUE(icon.HasBitmap());
    EXPECT_EQ(b.Width(), 0);
    EXPECT_EQ(icon.Width(), 0);
    EXPECT_EQ(icon.Height(), 0);

    TPicture empty;
    // Emptiness has to be checked before Bitmap() is called, since that call gives the picture a
    // bitmap, though one without pixels.
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(empty.Bitmap().Empty());
    EXPECT_TRUE(empty.HasBitmap());
}

// Each test gets a form of its own, so pane names such as "P" can be used again from test to test.
class PaneTest : public ::testing::Test {
protected:
    TForm form{"F", "F", 0, 0, 100, 100};
};

TEST_F(PaneTest, CanvasOfAnEmptyPaneIsAWhiteBitmapOfThePaneSize) {
    struct Case {
        int w, h;
        bool autoSize;
    } cases[] = {{240, 320, true}, {169, 249, false}, {119, 111, true}};
    for (const Case& c : cases) {
        TImage& pane = form.Add<TImage>("P" + std::to_string(c.w), nullptr, 0, 0, c.w, c.h);
        pane.AutoSize = c.autoSize;
        // Asking for the canvas is what creates the bitmap, sized from the pane. An auto-sizing
        // pane therefore keeps its size, and the last pixel, (239, 319) in the first case, can
        // already be read.
        TCanvas canvas = pane.Canvas();
        EXPECT_EQ(canvas.Bitmap().Width(), c.w);
        EXPECT_EQ(canvas.Bitmap().Height(), c.h);
        EXPECT_EQ(canvas.GetPixel(c.w - 1, c.h - 1), clWhite);
        EXPECT_EQ(pane.Width(), c.w);
        EXPECT_EQ(pane.Height(), c.h);
    }
}

// Unlike TPicture::Bitmap(), which drops other content, the pane's canvas refuses it with an error
// and leaves the graphic in place.
TEST_F(PaneTest, CanvasOfAPaneHoldingAnotherGraphicFails) {
    TImage& pane = form.Add<TImage>("P", nullptr, 0, 0, 10, 10);
    pane.Picture().AssignOther("metafile", 5, 5);
    try {
        pane.Canvas();
        FAIL() << "expected an error";
    } catch (const EPlatformError& e) {
        EXPECT_STREQ(e.what(), "Can only modify an image if it contains a bitmap");
    }
    EXPECT_EQ(pane.Picture().GetKind(), TPicture::Kind::Other);
}

TEST_F(PaneTest, AutoSizeFollowsNonEmptyPicturesOnlyAndTransparentPanesMarkThem) {
    TImage& pane = form.Add<TImage>("P", nullptr, 0, 0, 240, 320);
    pane.AutoSize = true;
    pane.Transparent = true;
    // The 240 x 320 pane shrinks to the picture's 212 x 160, and the bitmap it holds takes on the
    // pane's transparent setting.
    pane.SetPicture(TBitmap(212, 160));
    EXPECT_EQ(pane.Width(), 212);
    EXPECT_EQ(pane.Height(), 160);
    EXPECT_TRUE(pane.Picture().Bitmap().Transparent);
    // An empty picture has no size to follow, so the pane stays 212 wide instead of collapsing to
    // 0.
    pane.SetPicture(TBitmap());
    EXPECT_EQ(pane.Width(), 212);
    TImage& fixed = form.Add<TImage>("Q", nullptr, 0, 0, 169, 249);
    fixed.SetPicture(pane.Picture().Bitmap());  // a transparent picture given to an opaque pane
    EXPECT_EQ(fixed.Width(), 169);
    EXPECT_FALSE(fixed.Picture().Bitmap().Transparent);
}

TEST_F(PaneTest, PaneKeepsItsOwnCopyAndANewPictureResetsTheCanvasSettings) {
    TImage& pane = form.Add<TImage>("P", nullptr, 0, 0, 10, 10);
    TBitmap source(4, 4);
    pane.SetPicture(source);
    // The change comes after the picture was handed over, so the pane's pixel must still be white.
    source.SetPixel(0, 0, clBlack);
    EXPECT_EQ(pane.Picture().Bitmap().GetPixel(0, 0), clWhite);
    // Without the reset, Xor would carry over into drawing on the next picture; setting a picture
    // puts the pen back to Copy.
    pane.Canvas().Pen().Mode = TPenMode::Xor;
    pane.SetPicture(source);
    EXPECT_EQ(pane.Canvas().Pen().Mode, TPenMode::Copy);
}

class PictureFileTest : public ::testing::Test {
protected:
    qv::test::TempRoot root;
    std::string Path(const std::string& name) const { return (root.Path() / name).string(); }
};

TEST_F(PictureFileTest, LoadFailuresCarryTheirTextsAndKeepThePicture) {
    qv::test::WriteBmp(TBitmap(3, 2), Path("good.bmp"));
    std::ofstream(Path("bad.bmp")) << "not a bitmap";
    // The name is judged before the disk is touched: photo.xyz does not exist, yet the error
    // concerns its extension, quoted as typed. Only a known extension gets as far as opening the
    // file, and then decoding it. An empty name gives "(.)", while a non-empty path without an
    // extension, the folder included, gets the longer sentence.
    struct Case {
        std::string file;
        std::string message;
    } cases[] = {
        {Path("photo.xyz"), "Unknown picture file extension (.xyz)"},
        {Path("photo.XyZ"), "Unknown picture file extension (.XyZ)"},
        {"", "Unknown picture file extension (.)"},
        {Path("missing.bmp"), "Cannot open file " + Path("missing.bmp")},
        {Path("bad.bmp"), "Bitmap image is not valid"},
        {root.Path().string(), "The file " + root.Path().string() + " has no picture file extension (such as .bmp, .png or .jpg)"},
        {Path("photo"), "The file " + Path("photo") + " has no picture file extension (such as .bmp, .png or .jpg)"},
    };
    TPicture picture;
    // Loaded once, outside the loop, so every failing load has a 3 x 2 picture to preserve.
    picture.LoadFromFile(Path("good.bmp"));
    for (const Case& c : cases) {
        try {
            picture.LoadFromFile(c.file);
            // This records the failure and goes on, so one unexpected load does not hide the
            // remaining cases.
            ADD_FAILURE() << "loaded " << c.file;
        } catch (const EPlatformError& e) {
            EXPECT_EQ(e.what(), c.message) << c.file;
        }
        EXPECT_EQ(picture.Width(), 3);
        EXPECT_EQ(picture.Height(), 2);
    }
}

// A reader that cannot read a file whose bytes are a picture of another format says which.
TEST_F(PictureFileTest, APictureOfAnotherFormatUnderTheNameIsNamedForWhatItIs) {
    // This decoder refuses all input with the same text, so a format named in the final message
    // can only come from the file's leading bytes.
    RegisterPictureDecoder("qvpng", [](std::span<const std::uint8_t>) -> TBitmap {
        throw EPlatformError("The picture could not be read (qvpng)");
    });
    // A few leading bytes are enough to name the format, four in the BMP case. When nothing is
    // recognised the decoder's message passes through unchanged.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string message;
    } cases[] = {
        {"JPEG", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16}, "The picture could not be read (qvpng): the file is a JPEG picture"},
        {"BMP", {'B', 'M', 0, 0}, "The picture could not be read (qvpng): the file is a BMP picture"},
        {"GIF", {'G', 'I', 'F', '8', '9', 'a'}, "The picture could not be read (qvpng): the file is a GIF picture"},
        {"PNG", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'},
         "The picture could not be read (qvpng): the file is a PNG picture"},
        {"nothing known", {'h', 'e', 'l', 'l', 'o'}, "The picture could not be read (qvpng)"},
    };
    for (const auto& c : cases) {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the load below opens the file.
        std::ofstream(Path("x.qvpng"), std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        TPicture picture;
        // A load that wrongly succeeds leaves this text in place and shows up as a mismatch.
        std::string message = "(no error)";
        try {
            picture.LoadFromFile(Path("x.qvpng"));
        } catch (const EPlatformError& e) {
            message = e.what();
        }
        EXPECT_EQ(message, c.message) << c.what;
    }
}

TEST_F(PictureFileTest, ExtensionIsMatchedWithoutRegardToCase) {
    // The name has the same case on disk and in the load, so only the choice of format is tested,
    // whatever the file system does with case.
    qv::test::WriteBmp(TBitmap(3, 2), Path("UPPER.BMP"));
    TPicture picture;
    picture.LoadFromFile(Path("UPPER.BMP"));
    EXPECT_EQ(picture.Width(), 3);
}

TEST_F(PictureFileTest, SavingWritesBmpWhateverTheNameAndNothingForAnEmptyPicture) {
    TPicture picture;
    picture.SaveToFile(Path("empty.bmp"));
    EXPECT_FALSE(std::filesystem::exists(Path("empty.bmp")));
    // A picture holding a 0 x 0 bitmap is a different state from one holding nothing, and neither
    // may create a file.
    picture.Bitmap();  // an empty 0 x 0 bitmap
    picture.SaveToFile(Path("empty2.bmp"));
    EXPECT_FALSE(std::filesystem::exists(Path("empty2.bmp")));

    picture.Assign(TBitmap(5, 1));
    // TPicture::SaveToFile ignores the extension, so saved.png holds BMP data. It is read back
    // with bmp::Decode because LoadFromFile goes by the name.
    picture.SaveToFile(Path("saved.png"));
    std::ifstream in(Path("saved.png"), std::ios::binary);
    char sig[2] = {};
    in.read(sig, 2);
    EXPECT_EQ(std::string(sig, 2), "BM");
    // Reading the signature moved the stream on by two bytes; without the rewind the decoder would
    // miss "BM".
    in.seekg(0);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const TBitmap back = bmp::Decode(bytes);
    EXPECT_EQ(back.Width(), 5);
    EXPECT_EQ(back.Height(), 1);
}

TEST_F(PictureFileTest, SaveIntoAMissingFolderFailsWithCannotCreateAndLeavesNoTemporaryFile) {
    const std::string target = Path("no-such-folder/out.bmp");
    try {
        SaveBitmapFile(TBitmap(2, 2), target);
        FAIL();
    } catch (const EPlatformError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + target);
    }
    qv::test::WriteBmp(TBitmap(2, 2), Path("keep.bmp"));
    const auto before = std::filesystem::file_size(Path("keep.bmp"));
    // Saving over an existing file replaces it: 2 x 2 takes 54 + 2 * 8 = 70 bytes, 8 x 8 takes 54
    // + 8 * 24 = 246, rows being padded to four bytes.
    SaveBitmapFile(TBitmap(8, 8), Path("keep.bmp"));
    EXPECT_GT(std::filesystem::file_size(Path("keep.bmp")), before);
    for (const auto& entry : std::filesystem::directory_iterator(root.Path()))
        EXPECT_EQ(entry.path().string().find(".XXXXXX"), std::string::npos);
}

TEST(FixedPaths, DriveLettersMapIntoTheDataRootWithoutRegardToCase) {
    qv::test::TempRoot root(false);
    const std::string r = root.Path().string();
    // The drive letter becomes an upper-case folder under the root and backslashes become slashes;
    // the case of other names, spaces and a trailing separator are kept. A path without a drive
    // gets its slashes turned but no root.
    struct Case {
        const char* fixed;
        std::string host;
    } cases[] = {
        {"D:\\RG\\1.bmp", r + "/D/RG/1.bmp"},
        {"d:\\RG\\3.bmp", r + "/D/RG/3.bmp"},
        {"D:\\RG\\3.bmp", r + "/D/RG/3.bmp"},
        {"D:\\eye\\", r + "/D/eye/"},
        {"D:\\body\\a b.bmp", r + "/D/body/a b.bmp"},
        {"relative\\x.bmp", "relative/x.bmp"},
    };
    for (const Case& c : cases) EXPECT_EQ(HostPath(c.fixed), c.host) << c.fixed;
}

TEST(Extensions, TakenAfterTheLastDotOfTheFileName) {
    // A dot in a folder name does not count, and the extension keeps its case. "x." and "noext"
    // both give an empty result, so callers cannot tell them apart.
    const std::pair<const char*, const char*> cases[] = {
        {"a.bmp", "bmp"}, {"a.b.JPEG", "JPEG"}, {"noext", ""}, {"dir.d/noext", ""}, {"x.", ""}, {"", ""}};
    for (auto [path, ext] : cases) EXPECT_EQ(ExtensionOf(path), ext) << path;
}
