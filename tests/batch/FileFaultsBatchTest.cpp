// The file faults seen from the commands: named pipes where a picture is read, a relative data
// root, a work file the user may not write, and the flush of what the user saves.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FileFaults.h"
#include "TestSupport.h"
#include "batch/BatchRunner.h"
#include "image/SharedState.h"
#include "platform/BmpCodec.h"
#include "platform/ByteStream.h"
#include "platform/FileBytes.h"

namespace fs = std::filesystem;
using namespace vcl;

namespace {

TBitmap Part() {
    return qv::test::MakeBitmap(12, 8, [](int x, int y) { return (x + y) % 3 ? clBlack : clWhite; });
}

TBitmap Photo() {
    return qv::test::MakeBitmap(64, 48, [](int x, int y) { return RGBColor(std::uint8_t(x * 4), std::uint8_t(y * 5), 90); });
}

}  // namespace

// Each pipe is where the program reads a picture; it is refused at once with the platform's
// message, and the run goes on to its end.
TEST(FileFaultsBatch, ANamedPipeIsRefusedWithoutWaiting) {
    struct Case {
        const char* where;
        const char* pipe;  // fixed path or path relative to the root
        const char* script;
        const char* shownPath;  // relative to the root, as the message shows it
    };
    const Case cases[] = {
        {"in a gallery at start-up", "D:\\eye\\zz.bmp", "print Form3.ListView1\nprint Form4.ListView1\n", nullptr},
        {"as the binarisation file before Region Grow", "D:\\RG\\3.bmp",
         "mouse down Form1.Image3 10 10\nclick Form1.Button2\nprint Form1.Edit6\n", nullptr},
        {"chosen in Open", "pipe.bmp", "answer pipe.bmp\nclick Form1.Open1\nprint Form1.Image1\n", "pipe.bmp"},
    };
    for (const Case& c : cases) {
        qv::test::TempRoot root;
        root.MakeFolder("D:\\eye\\");
        root.MakeFolder("D:\\eyebrow\\");
        qv::test::WriteBmp(Part(), root.Host("D:\\eye\\aa.bmp"));
        qv::test::WriteBmp(Part(), root.Host("D:\\eyebrow\\bb.bmp"));
        const std::string pipe = c.shownPath ? (root.Path() / c.pipe).string() : root.Host(c.pipe);
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0) << c.where;
        qv::test::LateWriter writer(pipe);
        const qv::test::BatchRun r = qv::test::RunBatch(root, c.script);
        EXPECT_FALSE(writer.Stop()) << c.where << ": the program waited on the pipe";
        const std::string shown = c.shownPath ? c.shownPath : pipe;
        EXPECT_NE(r.out.find("error: Cannot open file " + shown + ".\n"), std::string::npos) << c.where << ":\n" << r.out;
        // The run went on past the message to the script's last line.
        const std::string last = std::string(c.script).substr(std::string(c.script).rfind("print ") + 6);
        EXPECT_NE(r.out.find(last.substr(0, last.size() - 1) + " = "), std::string::npos) << c.where << ":\n" << r.out;
    }
}

TEST(FileFaultsBatch, TheGalleryShowsThePipeAndStartUpGoesOn) {
    qv::test::TempRoot root;
    root.MakeFolder("D:\\eye\\");
    root.MakeFolder("D:\\mouth\\");
    qv::test::WriteBmp(Part(), root.Host("D:\\eye\\aa.bmp"));
    qv::test::WriteBmp(Part(), root.Host("D:\\mouth\\m.bmp"));
    ASSERT_EQ(::mkfifo(root.Host("D:\\eye\\bb.bmp").c_str(), 0666), 0);
    qv::test::LateWriter writer(root.Host("D:\\eye\\bb.bmp"));
    const auto r = qv::test::RunBatch(root, "print Form3.ListView1\nprint Form5.ListView1\n");
    EXPECT_FALSE(writer.Stop());
    EXPECT_EQ(r.out, "error: Cannot open file " + root.Host("D:\\eye\\bb.bmp") +
                         ".\nForm3.ListView1 = aa.bmp | bb.bmp\nForm5.ListView1 = m.bmp\n");
}

// The galleries of a data root given relative to the folder the program starts in are found,
// whether the root comes from QUORVALE_ROOT or XDG_DATA_HOME.
TEST(FileFaultsBatch, ARelativeDataRootIsTakenFromTheStartingFolder) {
    struct Case {
        const char* environment;
        const char* folder;  // the data root, relative to the starting folder
    };
    const Case cases[] = {
        {"env QUORVALE_ROOT=roots/x", "roots/x"},
        {"env QUORVALE_ROOT=./roots/../y/", "y"},
        {"env -u QUORVALE_ROOT XDG_DATA_HOME=data", "data/quorvale"},
    };
    for (const Case& c : cases) {
        qv::test::TempRoot root;
        const fs::path data = root.Path() / c.folder;
        fs::create_directories(data / "D" / "eye");
        fs::create_directories(data / "D" / "RG");
        qv::test::WriteBmp(Part(), (data / "D" / "eye" / "left.bmp").string());
        qv::test::WriteBmp(Photo(), (root.Path() / "photo.bmp").string());
        const auto r = qv::test::RunBatchWith(root, "print Form3.ListView1\nanswer photo.bmp\nclick Form1.Open1\nprint Form1.Image2\n",
                                          c.environment);
        EXPECT_EQ(r.out, "Form3.ListView1 = left.bmp\nForm1.Image2 = 212x160\n") << c.environment;
        EXPECT_TRUE(fs::is_regular_file(data / "D" / "RG" / "1.bmp")) << c.environment;
    }
}

// Judged from the mode bits, so the superuser (tests may run as root) keeps the file as well.
TEST(FileFaultsBatch, AWorkFileTheUserMayNotWriteStaysAndIsReported) {
    qv::test::TempRoot root;
    const std::string three = root.Host("D:\\RG\\3.bmp");
    std::ofstream(three) << "mine";
    ::chmod(three.c_str(), 0444);
    const auto r = qv::test::RunBatch(root, "scroll Form1.ScrollBar1 100\nprint Form1.Edit1\n");
    EXPECT_EQ(r.out, "error: Cannot create file " + three + ".\nForm1.Edit1 = 0\n");
    EXPECT_EQ(ReadFileBytes(three), (std::vector<std::uint8_t>{'m', 'i', 'n', 'e'}));
}

// With the disk failing to flush, every save the user asks for fails and keeps the old file,
// while the work files (not flushed) are written as always.
TEST(FileFaultsBatch, SavesAreFlushedAndWorkFilesAreNot) {
    qv::test::TempRoot root;
    const std::string photo = (root.Path() / "photo.bmp").string();
    qv::test::WriteBmp(Photo(), photo);
    const std::string saved = (root.Path() / "saved.bmp").string();
    const std::string exported = (root.Path() / "exported.bmp").string();
    qv::test::WriteBmp(TBitmap(2, 2), saved);
    qv::test::WriteBmp(TBitmap(2, 2), exported);
    const auto old = ReadFileBytes(saved);

    HeadlessWindowSystem ws;
    SetWindowSystem(&ws);
    qv::ResetState();
    auto windows = qv::StartUp("quorvale");
    std::istringstream script("answer " + photo + "\nclick Form1.Open1\nscroll Form1.ScrollBar1 100\n" +
                              "answer " + saved + "\nclick Form1.Save1\nexport Form1.Image2 " + exported + "\n" +
                              "show Form2\nanswer " + saved + "\nclick Form2.SaveEachImage1\n");
    std::ostringstream out, err;
    SimulateFlushFailure(true);
    const int status = qv::RunBatchScript(script, out, err, *windows, ws);
    SimulateFlushFailure(false);
    std::string shown;
    for (const auto& m : ws.messages) shown += m.text + "\n";
    windows.reset();
    SetWindowSystem(nullptr);

    EXPECT_EQ(status, 1) << err.str();
    EXPECT_EQ(shown, "Cannot create file " + saved + ".\nCannot create file " + exported + ".\nCannot create file " +
                         saved + ".\n");
    EXPECT_EQ(ReadFileBytes(saved), old);
    EXPECT_EQ(ReadFileBytes(exported), old);
    EXPECT_EQ(bmp::Decode(ReadFileBytes(root.Host("D:\\RG\\1.bmp"))).Width(), 212);
    EXPECT_EQ(bmp::Decode(ReadFileBytes(root.Host("D:\\RG\\3.bmp"))).Width(), 212);
}
