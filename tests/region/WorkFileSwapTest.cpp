// The binarisation file is replaced on every move of the threshold. Whichever way it is put in
// place (a hidden spare exchanged with it on Linux, a temporary file renamed over it
// elsewhere), a reader never sees it torn or missing, a reader still holding the previous file
// keeps its content, a full disk keeps the previous file, its mode stays, and nothing visible
// is added to the work folder; the spare goes when the program ends.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

#include "FileFaults.h"
#include "RegionPanes.h"
#include "TestSupport.h"
#include "image/Luma.h"
#include "image/SharedState.h"
#include "platform/BmpCodec.h"
#include "platform/ByteStream.h"
#include "platform/FileBytes.h"
#include "platform/PixelMemory.h"
#include "region/Threshold.h"

namespace fs = std::filesystem;
using namespace vcl;
using qv::test::MessageOf;

namespace {

// A picture whose lumas spread over the whole range, so that any two thresholds differ.
TBitmap Spread() {
    return qv::test::MakeBitmap(212, 160, [](int x, int y) {
        return RGBColor(std::uint8_t((x * 5 + y) % 256), std::uint8_t((y * 3 + x) % 256), std::uint8_t((x * y) % 256));
    });
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// Whether bytes are a whole binarisation of the picture at one threshold: the right size and
// header, every pixel black or white, and every white pixel's luma above every black one's.
std::string CheckWhole(const std::vector<std::uint8_t>& file, const TBitmap& picture, const std::vector<std::uint8_t>& header) {
    if (file.size() != 101814) return "size " + std::to_string(file.size());
    if (!std::equal(header.begin(), header.end(), file.begin())) return "header";
    int darkestWhite = 256, lightestBlack = -1;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 212; ++x) {
            const std::uint8_t* p = file.data() + 54 + std::size_t(159 - y) * 636 + std::size_t(x) * 3;
            if (p[0] != p[1] || p[1] != p[2] || (p[0] != 0 && p[0] != 255)) return "pixel bytes";
            const TColor c = picture.GetPixel(x, y);
            const int luma = qv::Luma(GetRValue(c), GetGValue(c), GetBValue(c));
            if (p[0] == 255) darkestWhite = std::min(darkestWhite, luma);
            else lightestBlack = std::max(lightestBlack, luma);
        }
    if (lightestBlack >= darkestWhite) return "pixels of two thresholds";
    return "";
}

class WorkFileSwap : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        SetLinuxFastPaths(GetParam());
        qv::ResetState();
        p.feature.SetPicture(picture);
    }
    void TearDown() override { SetLinuxFastPaths(true); }

    void Move(int t) {
        p.bar.SetPosition(t);
        qv::ThresholdChanged(p.bar, p.feature, p.result, p.edit1, qv::SharedStore());
    }

    qv::test::TempRoot root;
    qv::test::RegionPanes p;
    TBitmap picture = Spread();
    std::string file = root.Host("d:\\RG\\3.bmp");
    fs::path folder = fs::path(file).parent_path();
};

}  // namespace

TEST_P(WorkFileSwap, AReaderNeverSeesTheFileTornOrMissing) {
    Move(1);
    const auto first = ReadFileBytes(file);
    const std::vector<std::uint8_t> header(first.begin(), first.begin() + 54);
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::string fault;
    std::thread reader([&] {
        while (!stop && fault.empty()) {
            std::vector<std::uint8_t> bytes;
            try {
                bytes = ReadFileBytes(file);
            } catch (const EPlatformError& e) {
                fault = e.what();
                break;
            }
            fault = CheckWhole(bytes, picture, header);
            ++reads;
        }
    });
    for (int round = 0; round < 4 && fault.empty(); ++round)
        for (int t = 0; t <= 255; ++t) Move(t);
    stop = true;
    reader.join();
    EXPECT_EQ(fault, "");
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(CheckWhole(ReadFileBytes(file), picture, header), "");
}

TEST_P(WorkFileSwap, AReaderHoldingThePreviousFileKeepsItsContent) {
    Move(50);
    const auto at50 = ReadFileBytes(file);
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (int t : {100, 150, 200, 250}) Move(t);
    std::vector<std::uint8_t> held(at50.size() + 1);
    const std::size_t got = ReadFully(fd, held.data(), held.size());
    ::close(fd);
    held.resize(got);
    EXPECT_EQ(held, at50);
    EXPECT_NE(ReadFileBytes(file), at50);
}

TEST_P(WorkFileSwap, AFullDiskKeepsThePreviousFileAndAddsNothingVisible) {
    Move(10);
    Move(20);  // the spare, where there is one, is in place now
    const auto before = ReadFileBytes(file);
    for (std::int64_t room : {0, 54, 50000, 101813}) {
        SimulateDiskFullAfter(room);
        const std::string message = MessageOf([&] { Move(30 + int(room % 7)); });
        SimulateDiskFullAfter(-1);
        EXPECT_EQ(message, "Cannot create file " + file) << room;
        EXPECT_EQ(ReadFileBytes(file), before) << room;
        EXPECT_EQ(p.edit1.Text(), "20") << room;
        p.bar.SetPosition(20);
    }
    Move(40);
    for (const std::string& name : Names(folder)) EXPECT_TRUE(name == "3.bmp" || name[0] == '.') << name;
}

TEST_P(WorkFileSwap, TheFileKeepsItsModeAndTheSpareIsHidden) {
    Move(5);
    ::chmod(file.c_str(), 0600);
    for (int t = 6; t < 12; ++t) Move(t);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    const auto names = Names(folder);
    EXPECT_EQ(names.count("3.bmp"), 1u);
    EXPECT_EQ(names.size(), GetParam() ? 2u : 1u);  // with the exchange: the hidden spare
    if (GetParam()) {
        EXPECT_EQ(names.count(".3.bmp.spare"), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(FastAndPortable, WorkFileSwap, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Exchange" : "Rename"; });

// The program removes its spare when it ends.
TEST(WorkFileSwapAtExit, TheSpareIsGoneWhenTheProgramEnds) {
    qv::test::TempRoot root;
    const auto r = qv::test::RunBatch(root, "scroll Form1.ScrollBar1 10\nscroll Form1.ScrollBar1 20\nscroll Form1.ScrollBar1 30\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Names(fs::path(root.Host("D:\\RG\\3.bmp")).parent_path()), std::set<std::string>{"3.bmp"});
}

// Whoever opens the spare (a `cat`, a file indexer, a backup tool) while the threshold moves
// breaks the lease its exchange takes to learn that nobody holds it: the program hears of it
// and goes on. A second process opens the spare in a loop while the first moves the threshold
// 5,000 times, a few seconds (without the handler the first was ended within a few hundred).
TEST(WorkFileSwapAtExit, AnotherProcessOpeningTheSpareEndsNothing) {
    qv::test::TempRoot root;
    std::string script;
    for (int i = 0; i < 5000; ++i) script += "scroll Form1.ScrollBar1 " + std::to_string(i % 2 ? 100 : 200) + "\n";
    script += "print Form1.Edit1\n";
    const std::string spare = root.Host("D:\\RG\\.3.bmp.spare");
    const pid_t opener = ::fork();
    ASSERT_GE(opener, 0);
    if (opener == 0) {
        for (;;) {
            const int fd = ::open(spare.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
        }
    }
    // Without the undo history's slow check, so the moves come fast.
    const auto r = qv::test::RunBatchWith(root, script, "env -u QUORVALE_UNDO_CHECK");
    ::kill(opener, SIGKILL);
    ::waitpid(opener, nullptr, 0);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Form1.Edit1 = 100\n");
}
