// quorvale-batch --cartoon --sheet FILE: one picture of the run, made by the parent from what its
// workers wrote, with a tile for every photo whether or not it made a cartoon (in a build without
// a face detector every photo fails, and the sheet shows the failures); a sheet that cannot be
// written refuses the run before any photo starts, or fails it at the end.
#include <gtest/gtest.h>


#include <filesystem>
#include <set>

#include "SampleRoot.h"
#include "SheetFixtures.h"
#include "TestSupport.h"
#include "platform/Picture.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

class CartoonSheet : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path sample = fs::path(QUORVALE_ASSETS) / "sample" / "face.bmp";
        if (!fs::exists(sample)) GTEST_SKIP() << "the sample photo is not here";
        CopySampleGalleries(root.Path());
        fs::create_directories(root.Path() / "photos");
        fs::copy_file(sample, root.Path() / "photos" / "a.bmp");
        fs::copy_file(sample, root.Path() / "photos" / "b.bmp");
    }

    // quorvale-batch --cartoon with the arguments, run in the root's folder after the shell's
    // own commands in before.
    BatchRun Cartoon(const std::string& args, const std::string& before = "") {
        return RunInRoot(root, before + "'" QUORVALE_BATCH_EXE "' --cartoon --format bmp " + args);
    }

    TempRoot root;
};

TEST_F(CartoonSheet, EveryPhotoOfTheRunHasItsTileInOrder) {
    const BatchRun r = Cartoon("--jobs 2 --out out --sheet sheet.bmp photos missing.bmp");
    ASSERT_EQ(r.status, 1) << r.out;  // the missing photo fails
    ASSERT_TRUE(fs::exists(root.Path() / "sheet.bmp")) << r.out;
    const vcl::TBitmap sheet = vcl::LoadPictureFile((root.Path() / "sheet.bmp").string());
    const std::vector<vcl::TRect> tiles = SheetTiles(sheet);
    ASSERT_EQ(tiles.size(), 3u) << "sheet " << sheet.Width() << " x " << sheet.Height();
    ExpectSheetFitsTiles(sheet, tiles);

    const struct {
        const char* photo;
        bool failed;
    } expected[] = {
        {"photos/a.bmp", r.out.find("photos/a.bmp: ") != std::string::npos},
        {"photos/b.bmp", r.out.find("photos/b.bmp: ") != std::string::npos},
        {"missing.bmp", true},
    };
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(expected[i].photo);
        const vcl::TRect& t = tiles[i];
        // The photo's half: the sample's pixels, or a grey patch where there is no photo.
        const vcl::TRect photoHalf{t.Left + 1, t.Top + 1, t.Left + t.Width() / 3, t.Bottom - 24};
        int ink = 0;
        for (int y = photoHalf.Top; y < photoHalf.Bottom; ++y)
            for (int x = photoHalf.Left; x < photoHalf.Right; ++x) ink += sheet.GetPixel(x, y) != sheet::kTileColour;
        EXPECT_GT(ink, photoHalf.Width() * photoHalf.Height() / 10);
        if (i == 2) {
            EXPECT_TRUE(HasColour(sheet, photoHalf, sheet::kNoPhotoColour));
        }
        // The cartoon's half: a failure's box exactly where the run said the photo failed.
        const vcl::TRect cartoonHalf{t.Left + t.Width() / 2, t.Top + 1, t.Right - 1, t.Bottom - 24};
        EXPECT_EQ(HasColour(sheet, cartoonHalf, sheet::kFailureColour), expected[i].failed);
        if (!expected[i].failed) {
            int cartoonInk = 0;
            for (int y = cartoonHalf.Top; y < cartoonHalf.Bottom; ++y)
                for (int x = cartoonHalf.Left; x < cartoonHalf.Right; ++x)
                    cartoonInk += sheet.GetPixel(x, y) != sheet::kTileColour;
            EXPECT_GT(cartoonInk, cartoonHalf.Width() * cartoonHalf.Height() / 10);
        }
#if QUORVALE_WITH_QT_CODECS
        // The name under the pictures, in dark letters.
        bool lettered = false;
        for (int y = t.Bottom - 24; y < t.Bottom - 1 && !lettered; ++y)
            for (int x = t.Left + 1; x < t.Right - 1 && !lettered; ++x)
                lettered = vcl::GetRValue(sheet.GetPixel(x, y)) < 110;
        EXPECT_TRUE(lettered);
#endif
    }
    // Written whole: no temporary file beside it.
    EXPECT_EQ(Names(root.Path()), (std::set<std::string>{"D", "out", "photos", "sheet.bmp"}));
}

TEST_F(CartoonSheet, ASheetThatCannotBeWrittenRefusesTheRunBeforeAnyPhoto) {
    fs::create_directories(root.Path() / "out");
    fs::create_directories(root.Path() / "folder.bmp");
    std::ofstream(root.Path() / "kept.bmp") << "not to be replaced";
    fs::permissions(root.Path() / "kept.bmp", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::pair<std::string, std::string> cases[] = {
        {"nowhere/sheet.bmp", "there is no folder nowhere"},
        {"sheet.gif", "Pictures cannot be saved as .gif files"},
        {"folder.bmp", "folder.bmp is a folder"},
        {"kept.bmp", "Cannot create file kept.bmp"},
        {std::string(300, 's') + ".bmp", "Cannot create file " + std::string(300, 's') + ".bmp"},  // too long a name
        {"out/a.bmp", "it would replace a.bmp of photos/a.bmp"},
        {"out/b.json", "it would replace b.json of photos/b.bmp"},
        {"photos/b.bmp", "it would replace the photo photos/b.bmp"},
    };
    for (const auto& [sheet, why] : cases) {
        SCOPED_TRACE(sheet);
        const BatchRun r = Cartoon("--out out --sheet " + sheet + " photos");
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.out.find("quorvale-batch --cartoon: cannot write the sheet " + sheet + ": " + why), std::string::npos)
            << r.out;
        EXPECT_TRUE(Names(root.Path() / "out").empty());
    }
    EXPECT_EQ(Names(root.Path()), (std::set<std::string>{"D", "folder.bmp", "kept.bmp", "out", "photos"}));
}

// A sheet that does not fit on the disk (a file size limit stands in for a full one) fails only
// as it is written: the photos are made (or fail) as ever, the run ends with the sheet's failure
// and leaves no part of it behind.
TEST_F(CartoonSheet, ASheetThatFailsAtTheEndFailsTheRun) {
    // Each of the run's own files is under 300 KB; a sheet of two tiles is over 600 KB.
    const BatchRun r = Cartoon("--out out --sheet sheet.bmp photos", "trap '' XFSZ; ulimit -f 400; ");
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("quorvale-batch --cartoon: cannot write the sheet sheet.bmp: Cannot create file sheet.bmp"),
              std::string::npos)
        << r.out;
    const bool made = r.out.find("2 cartoons, 0 failed") != std::string::npos;
    EXPECT_TRUE(made || r.out.find("0 cartoons, 2 failed") != std::string::npos) << r.out;
    EXPECT_EQ(fs::exists(root.Path() / "out" / "a.bmp"), made);
    EXPECT_EQ(Names(root.Path()), (std::set<std::string>{"D", "out", "photos"}));
}

}  // namespace
}  // namespace qv::test
