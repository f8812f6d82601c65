// One photo's cartoon made in this process, where a full disk can be simulated file by file.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "AssistSupport.h"
#include "SampleRoot.h"
#include "batch/OneCartoon.h"
#include "platform/ByteStream.h"
#include "platform/FileBytes.h"
#include "platform/Paths.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

class OneCartoon : public ::testing::Test {
protected:
    void SetUp() override {
        CopySampleGalleries(root.Path());
        WriteBmp(DrawPortrait(640, 480, {350, 230, 32, 42}), (root.Path() / "p.bmp").string());
        job.photo = (root.Path() / "p.bmp").string();
        job.dataRoot = root.Path().string();
        job.outDir = (root.Path() / "out").string();
        job.executable = "quorvale";
        job.pictureExtension = "bmp";
        fs::create_directories(job.outDir);
    }
    void TearDown() override { vcl::SimulateDiskFullAfter(-1); }

    TempRoot root;
    DetectorScope detector{std::make_unique<SkinKeyDetector>()};
    CartoonJob job;
};

// A disk that fills while the outputs are written fails the photo with the file it could not
// write, and leaves no short file and no temporary one: only the outputs written whole.
TEST_F(OneCartoon, AFullDiskFailsThePhotoAndLeavesNoPartFile) {
    constexpr std::int64_t kPlenty = std::int64_t(1) << 40;
    vcl::SimulateDiskFullAfter(kPlenty);
    ASSERT_EQ(MakeCartoon(job), std::nullopt);
    const std::int64_t used = kPlenty - vcl::SimulatedDiskRoom();
    const std::set<std::string> whole = {"p.bmp", "p.face.bmp", "p.qvb", "p.json"};
    ASSERT_EQ(Names(job.outDir), whole);
    const struct {
        std::int64_t room;
        const char* failsAt;
        std::set<std::string> left;
    } cases[] = {
        {0, nullptr, {}},  // the work files fail first
        // The report's time may take a digit more or less than before.
        {used - 40, "p.json", {"p.bmp", "p.face.bmp", "p.qvb"}},
        {used - std::int64_t(fs::file_size(fs::path(job.outDir) / "p.json")) - 20, "p.qvb", {"p.bmp", "p.face.bmp"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        for (const std::string& n : whole) fs::remove(fs::path(job.outDir) / n);
        vcl::SimulateDiskFullAfter(c.room);
        const std::optional<std::string> failed = MakeCartoon(job);
        vcl::SimulateDiskFullAfter(-1);
        ASSERT_TRUE(failed.has_value());
        EXPECT_FALSE(failed->empty());
        if (c.failsAt) {
            EXPECT_EQ(*failed, "Cannot create file " + (fs::path(job.outDir) / c.failsAt).string());
        }
        EXPECT_EQ(Names(job.outDir), c.left);
    }
}

// Each cartoon's work files lie under the data root it was given, not the environment's or the
// one before: two cartoons in one process, each in a root of its own.
TEST_F(OneCartoon, EachCartoonWorksInTheDataRootItIsGiven) {
    TempRoot second;
    CopySampleGalleries(second.Path());
    const fs::path work = fs::path("D") / "RG" / "3.bmp";
    fs::remove(root.Path() / work);
    fs::remove(second.Path() / work);
    const TempRoot other(false);  // neither: where the environment points while the cartoons run
    ASSERT_EQ(MakeCartoon(job), std::nullopt);
    EXPECT_TRUE(fs::exists(root.Path() / work));
    EXPECT_FALSE(fs::exists(second.Path() / work));
    EXPECT_FALSE(fs::exists(other.Path() / work));

    CartoonJob again = job;
    again.dataRoot = second.Path().string();
    again.outDir = (second.Path() / "out").string();
    fs::create_directories(again.outDir);
    fs::remove(root.Path() / work);
    ASSERT_EQ(MakeCartoon(again), std::nullopt);
    EXPECT_TRUE(fs::exists(second.Path() / work));
    EXPECT_FALSE(fs::exists(root.Path() / work));
    EXPECT_FALSE(fs::exists(other.Path() / work));
    // Both pictures alike: the same photo over the same galleries.
    EXPECT_EQ(vcl::ReadFileBytes((fs::path(job.outDir) / "p.bmp").string()),
              vcl::ReadFileBytes((fs::path(again.outDir) / "p.bmp").string()));
    EXPECT_EQ(vcl::DataRoot(), other.Path().string());
}

}  // namespace
}  // namespace qv::test
