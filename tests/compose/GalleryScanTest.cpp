/*
 * Runs the creation handlers of two gallery forms over real files in a temporary folder tree and
 * checks the list items, image-list tiles, messages and cursor that result. The folder contents
 * must be in place first, because the scan happens inside FormCreate. The fixture installs a
 * headless window system, so error boxes, cursor changes and message passes are recorded in ws_
 * for the assertions. Tear-down also compares the current folder with the one noted before the
 * scan.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "compose/GalleryForm.h"
#include "compose/TileFit.h"
#include "platform/Application.h"
#include "platform/FolderListing.h"
#include "platform/HeadlessWindowSystem.h"
#include "TestSupport.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using vcl::TBitmap;

constexpr vcl::TColor kSilver = 0x00C0C0C0;

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Also true for a tile without pixels, so the first test checks the tile's size separately.
bool AllSilver(const TBitmap& tile) {
    for (int y = 0; y < tile.Height(); ++y)
        for (int x = 0; x < tile.Width(); ++x)
            if (tile.GetPixel(x, y) != kSilver) return false;
    return true;
}

class GalleryScan : public ::testing::Test {
protected:
    void SetUp() override {
        vcl::SetWindowSystem(&ws_);
        startFolder_ = vcl::CurrentFolder();
    }
    void TearDown() override {
        // The global pointer is cleared before ws_ is destroyed with the fixture; otherwise it
        // would dangle.
        vcl::SetWindowSystem(nullptr);
        EXPECT_EQ(vcl::CurrentFolder(), startFolder_) << "the scan must give the current folder back";
    }
    // Creates the eye gallery as start-up does: the creation handler under the default handler.
    void Create(TForm3& form) {
        // Under Run a failure in the handler ends up as an error entry in ws_.messages, which the
        // unreadable bitmap test relies on.
        vcl::Application().Run([&] { form.FormCreate(); });
    }
    std::string Eye(const std::string& name) const { return root_.Host("D:\\eye\\" + name); }
    std::vector<std::string> Captions(const TForm3& form) const {
        std::vector<std::string> out;
        for (const auto& item : form.ListView1->Items()) out.push_back(item.Caption);
        return out;
    }

    test::TempRoot root_;
    vcl::HeadlessWindowSystem ws_;
    std::string startFolder_;
};

TEST_F(GalleryScan, ListsPictureFilesByUpperCasedExtensionInNameOrder) {
    root_.MakeFolder("D:\\eye\\");
    const TBitmap red = test::MakeBitmap(10, 8, [](int, int) { return vcl::RGBColor(255, 0, 0); });
    struct Entry {
        const char* name;
        enum { Bmp, Text, Folder } kind;
    };
    // Only the last extension counts, so face.bmp.txt is left out, and x.bmp is left out as a
    // folder. The expected order ignores case: a.gif comes before B.JPG, which a plain byte
    // comparison would reverse.
    const Entry entries[] = {
        {"face.bmp", Entry::Bmp},        {"face.bmp.txt", Entry::Text}, {"x.bmp", Entry::Folder},
        {"a.gif", Entry::Text},          {".dot.gif", Entry::Text},     {"B.JPG", Entry::Text},
        {"mixed.Jpeg", Entry::Text},     {"UPPER.BMP", Entry::Bmp},     {"photo.png", Entry::Text},
        {"noextension", Entry::Text},    {"jpg", Entry::Text},          {"c.jpe", Entry::Text},
    };
    for (const Entry& e : entries) {
        if (e.kind == Entry::Bmp) test::WriteBmp(red, Eye(e.name));
        else if (e.kind == Entry::Folder) fs::create_directory(Eye(e.name));
        else WriteText(Eye(e.name), "not read");
    }

    TForm3 form;
    Create(form);

    EXPECT_TRUE(ws_.messages.empty());
    // A dot file (hidden here) is listed too; JPEG and GIF files are never read.
    const std::vector<std::string> expected = {".dot.gif", "a.gif", "B.JPG", "face.bmp", "mixed.Jpeg", "UPPER.BMP"};
    // The loop below indexes items and tiles by position, so a wrong count has to stop the test
    // here.
    ASSERT_EQ(Captions(form), expected);
    ASSERT_EQ(form.ImageList1.Count(), 6);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(form.ListView1->Items()[std::size_t(k)].ImageIndex, k);
        const TBitmap& tile = form.ImageList1.Image(k);
        EXPECT_EQ(tile.Width(), 75);
        EXPECT_EQ(tile.Height(), 65);
        const bool isBmp = expected[std::size_t(k)] == "face.bmp" || expected[std::size_t(k)] == "UPPER.BMP";
        EXPECT_EQ(AllSilver(tile), !isBmp) << expected[std::size_t(k)];
        if (isBmp) {
            // A 10 x 8 picture is centred unscaled at ((75 - 10) / 2, (65 - 8) / 2) = (32, 28), so
            // (37, 32) lies inside it.
            EXPECT_EQ(tile.GetPixel(37, 32), vcl::RGBColor(255, 0, 0));
        }
    }
    EXPECT_EQ(form.ImageList1.Width, 75);
    EXPECT_EQ(form.ImageList1.Height, 65);
    EXPECT_FALSE(form.ListView1->Updating());
    EXPECT_EQ(vcl::Application().Cursor(), vcl::crDefault);
    // The cursor changes once for the whole scan, not once per file.
    EXPECT_EQ(ws_.cursorHistory, (std::vector<int>{vcl::crHourGlass, vcl::crDefault}));
    // One pass of pending messages per folder entry, skipped ones included.
    EXPECT_EQ(ws_.messagePasses, int(std::size(entries)));
}

TEST_F(GalleryScan, UnreadableBitmapEndsTheScanKeepingItemsSoFar) {
    root_.MakeFolder("D:\\eye\\");
    test::WriteBmp(test::MakeBitmap(20, 20, [](int, int) { return vcl::RGBColor(0, 0, 255); }), Eye("a.bmp"));
    WriteText(Eye("b.bmp"), "BM but not a bitmap");
    // A valid file that sorts after the broken one; its absence from the list shows that the scan
    // stopped.
    test::WriteBmp(test::MakeBitmap(20, 20, [](int, int) { return vcl::RGBColor(0, 255, 0); }), Eye("c.bmp"));

    TForm3 form;
    Create(form);

    ASSERT_EQ(ws_.messages.size(), 1u);
    EXPECT_TRUE(ws_.messages[0].isError);
    EXPECT_EQ(ws_.messages[0].text, "Bitmap image is not valid.");
    // b.bmp is listed although its picture failed, so its item exists before the picture is read.
    ASSERT_EQ(Captions(form), (std::vector<std::string>{"a.bmp", "b.bmp"}));
    EXPECT_EQ(form.ListView1->Items()[0].ImageIndex, 0);
    EXPECT_EQ(form.ListView1->Items()[1].ImageIndex, -1);  // the failing file has no tile
    EXPECT_EQ(form.ImageList1.Count(), 1);
    // The list update and the hourglass must be ended on the error path too.
    EXPECT_FALSE(form.ListView1->Updating());
    EXPECT_EQ(vcl::Application().Cursor(), vcl::crDefault);
    EXPECT_EQ(ws_.cursor, vcl::crDefault);
}

TEST_F(GalleryScan, MissingOrEmptyFolderGivesEmptyGallery) {
    for (const bool makeFolder : {false, true}) {
        SCOPED_TRACE(makeFolder ? "folder without parts" : "no folder");
        // Messages and cursor history accumulate, so each pass starts afresh. Assigning to the
        // same object keeps the installed pointer valid.
        ws_ = vcl::HeadlessWindowSystem();
        if (makeFolder) {
            // Creates D:\eye as well, holding only a folder with a picture extension and a text
            // file.
            root_.MakeFolder("D:\\eye\\sub.bmp\\");
            WriteText(Eye("notes.txt"), "x");
        }
        TForm3 form;
        Create(form);
        EXPECT_TRUE(form.ListView1->Items().empty());
        EXPECT_EQ(form.ImageList1.Count(), 0);
        EXPECT_TRUE(ws_.messages.empty());
        EXPECT_FALSE(form.ListView1->Updating());
        EXPECT_EQ(ws_.cursorHistory, (std::vector<int>{vcl::crHourGlass, vcl::crDefault}));
    }
}

TEST_F(GalleryScan, OtherGalleriesUseTheirFolderAndLargerTiles) {
    root_.MakeFolder("D:\\body\\");
    test::WriteBmp(TBitmap(1, 1), root_.Host("D:\\body\\dot.bmp"));
    TForm6 form;
    vcl::Application().Run([&] { form.FormCreate(); });
    ASSERT_EQ(form.ListView1->Items().size(), 1u);
    const TBitmap& tile = form.ImageList1.Image(0);
    EXPECT_EQ(tile.Width(), 92);
    EXPECT_EQ(tile.Height(), 69);
    // The single pixel sits at ((92 - 1) / 2, (69 - 1) / 2) = (45, 34); its silver left neighbour
    // shows that it was not enlarged.
    EXPECT_EQ(tile.GetPixel(45, 34), vcl::RGBColor(255, 255, 255));
    EXPECT_EQ(tile.GetPixel(44, 34), kSilver);
    EXPECT_EQ(form.Folder(), "D:\\body\\");
}

}  // namespace
}  // namespace qv
