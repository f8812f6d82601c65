// File > Record session writes as quorvale-batch --record does: the chosen file is replaced only
// when the recording ends whole, and one that cannot be written is said.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>

#include "UndoFixture.h"
#include "platform/ByteStream.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

std::string Text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) : "absent";
}

class RecordSession : public UndoFixture {
protected:
    void TearDown() override {
        vcl::SimulateDiskFullAfter(-1);
        UndoFixture::TearDown();
    }
    // The root's names beside the recording's own: no temporary file may stay.
    std::set<std::string> Beside(const std::string& name) const {
        std::set<std::string> found;
        for (const auto& e : fs::directory_iterator(root.Path()))
            if (const std::string n = e.path().filename().string(); n != name && n.rfind(name, 0) == 0) found.insert(n);
        return found;
    }
};

TEST_F(RecordSession, TheFileIsReplacedOnlyWhenTheRecordingEndsWhole) {
    std::ofstream(root.Path() / "rec.qvb") << "an older recording\n";
    ASSERT_EQ(Run("answer rec.qvb\nclick Form1.RecordSession1\nscroll Form1.ScrollBar1 40\n"), 0) << Messages();
    EXPECT_EQ(Text(root.Path() / "rec.qvb"), "an older recording\n") << "truncated while recording";
    ASSERT_EQ(Run("click Form1.StopRecording1\n"), 0) << Messages();
    const std::string recorded = Text(root.Path() / "rec.qvb");
    EXPECT_NE(recorded.find("scroll Form1.ScrollBar1 40\n"), std::string::npos) << recorded;
    EXPECT_EQ(Beside("rec.qvb"), std::set<std::string>());
}

TEST_F(RecordSession, ARecordingThatCannotBeWrittenIsSaidAndTheOldFileStays) {
    std::ofstream(root.Path() / "rec.qvb") << "an older recording\n";
    ASSERT_EQ(::mkfifo((root.Path() / "pipe.qvb").c_str(), 0600), 0);
    // A named pipe is refused at once rather than opened (which would wait for a reader).
    EXPECT_EQ(Run("answer pipe.qvb\nclick Form1.RecordSession1\n"), 1);
    EXPECT_EQ(Messages(), "Cannot create file pipe.qvb.\n");
    EXPECT_FALSE(session->Recording());

    ws.messages.clear();
    ASSERT_EQ(Run("answer rec.qvb\nclick Form1.RecordSession1\n"), 0) << Messages();
    vcl::SimulateDiskFullAfter(0);
    Run("show Form2\n");  // an event that writes no work file, only its line
    EXPECT_EQ(Run("click Form1.StopRecording1\n"), 1);
    vcl::SimulateDiskFullAfter(-1);
    EXPECT_EQ(Messages(), "Cannot create file rec.qvb.\n");
    EXPECT_EQ(Text(root.Path() / "rec.qvb"), "an older recording\n");
    EXPECT_EQ(Beside("rec.qvb"), std::set<std::string>());
    EXPECT_FALSE(session->Recording());
}

}  // namespace
}  // namespace qv::test
