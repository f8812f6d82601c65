// Undo and redo that cannot put a work file back: they say so and change nothing, so the panes
// go on showing what the files hold; and they never write into a folder that has taken the
// work folder's place.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "UndoFixture.h"
#include "platform/ByteStream.h"

namespace qv::test {

namespace fs = std::filesystem;

namespace {

struct FileFault {
    const char* name;
    std::function<void(const TempRoot&)> on, off;
};

const FileFault kFileFaults[] = {
    {"read-only binarisation file", [](const TempRoot& r) { ::chmod(r.Host("D:\\RG\\3.bmp").c_str(), 0444); },
     [](const TempRoot& r) { ::chmod(r.Host("D:\\RG\\3.bmp").c_str(), 0644); }},
    {"full disk", [](const TempRoot&) { vcl::SimulateDiskFullAfter(0); },
     [](const TempRoot&) { vcl::SimulateDiskFullAfter(-1); }},
};

}  // namespace

TEST_F(UndoFixture, AnUndoThatCannotWriteAWorkFileSaysSoAndChangesNothing) {
    Run("answer head.bmp\nclick Form1.Open1\nscroll Form1.ScrollBar1 100\n");
    const Snapshot at100 = Snap();
    Run("scroll Form1.ScrollBar1 200\n");
    const Snapshot at200 = Snap();
    const std::string file = root.Host("D:\\RG\\3.bmp");
    for (const FileFault& fault : kFileFaults) {
        ws.messages.clear();
        fault.on(root);
        EXPECT_EQ(Run("click Form1.EditUndo1\n"), 1) << fault.name;
        fault.off(root);
        EXPECT_EQ(Messages(), "Cannot create file " + file + ".\n") << fault.name;
        EXPECT_EQ(Differences(at200, Snap()), "") << fault.name;
        EXPECT_TRUE(session->History().CanUndo()) << fault.name;
    }
    // Once the file can be written, the same step undoes and redoes.
    ws.messages.clear();
    EXPECT_EQ(Run("click Form1.EditUndo1\n"), 0);
    EXPECT_EQ(Differences(at100, Snap()), "");
    EXPECT_EQ(Run("click Form1.EditRedo1\n"), 0);
    EXPECT_EQ(Differences(at200, Snap()), "");
    // A redo that cannot write is refused the same way.
    Run("click Form1.EditUndo1\n");
    vcl::SimulateDiskFullAfter(0);
    EXPECT_EQ(Run("click Form1.EditRedo1\n"), 1);
    vcl::SimulateDiskFullAfter(-1);
    EXPECT_EQ(Differences(at100, Snap()), "");
}

// The work folder replaced between two events, by a link to another folder or by another folder
// of that name: undo writes and removes nothing there and changes nothing.
TEST_F(UndoFixture, AnUndoNeverWritesIntoAFolderThatReplacedTheWorkFolder) {
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "link" : "folder");
        // The step to undo writes work files: the first grow makes 2.bmp, the second round's
        // threshold rewrites 3.bmp.
        Run("answer head.bmp\nclick Form1.Open1\nscroll Form1.ScrollBar1 90\nmouse down Form1.Image3 100 20\n"
            "click Form1.Button2\n" +
            std::string(link ? "" : "scroll Form1.ScrollBar1 140\n"));
        const Snapshot done = Snap();
        const fs::path work = fs::path(root.Host("D:\\RG\\1.bmp")).parent_path();
        const fs::path other = root.Path() / "other", kept = root.Path() / "kept";
        fs::create_directory(other);
        for (const char* name : {"1.bmp", "2.bmp", "3.bmp"}) std::ofstream(other / name) << "theirs " << name;
        fs::rename(work, kept);
        if (link) fs::create_directory_symlink(other, work);
        else fs::rename(other, work);
        const fs::path theirs = link ? other : work;

        ws.messages.clear();
        EXPECT_EQ(Run("click Form1.EditUndo1\n"), 1);
        EXPECT_EQ(Messages(), "The work folder " + work.string() + " is not the one these steps were taken in.\n");
        for (const char* name : {"1.bmp", "2.bmp", "3.bmp"}) {
            const auto bytes = FileBytes(theirs / name);
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string("theirs ") + name) << name;
        }
        // The panes still show what the kept work folder holds.
        fs::remove_all(work);
        fs::rename(kept, work);
        EXPECT_EQ(Differences(done, Snap()), "");
        fs::remove_all(other);
        ws.messages.clear();
        EXPECT_EQ(Run("click Form1.EditUndo1\n"), 0);  // the work folder back: the undo goes through
        Run("click Form1.EditRedo1\n");
    }
}

}  // namespace qv::test
