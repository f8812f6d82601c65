// Every file the program writes replaces its target only once complete: a write that fails
// part-way (a full disk) leaves the previous file byte for byte, with the platform's message and
// no temporary file behind. Shown with the simulated full disk of the byte-stream layer, and on
// a real 64 kB tmpfs where this process may mount one.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "TestSupport.h"
#include "platform/BmpCodec.h"
#include "platform/ByteStream.h"
#include "platform/Errors.h"
#include "platform/FileBytes.h"
#include "platform/Picture.h"

namespace fs = std::filesystem;
using namespace vcl;

using qv::test::FileBytes;
using qv::test::MessageOf;

namespace {

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A 100 x 100 picture: 30,054 bytes as a BMP.
TBitmap NewPicture() {
    return qv::test::MakeBitmap(100, 100, [](int x, int y) { return RGBColor(std::uint8_t(x), std::uint8_t(y), 77); });
}

// The three ways the program writes a file: a picture (work files, save dialogs), whole bytes,
// and the byte writer of the raw region file.
struct Writer {
    const char* name;
    std::function<void(const std::string&, const std::vector<std::uint8_t>&)> write;
};

const Writer kWriters[] = {
    {"SaveBitmapFile", [](const std::string& path, const std::vector<std::uint8_t>&) { SaveBitmapFile(NewPicture(), path); }},
    {"WriteFileBytes",
     [](const std::string& path, const std::vector<std::uint8_t>& bytes) { WriteFileBytes(path, bytes.data(), bytes.size()); }},
    {"ByteWriter",
     [](const std::string& path, const std::vector<std::uint8_t>& bytes) {
         ByteWriter w(path);
         for (std::uint8_t b : bytes) w.WriteByte(b);
         w.Close();
     }},
};

struct DiskFull {
    explicit DiskFull(std::int64_t room) { SimulateDiskFullAfter(room); }
    ~DiskFull() { SimulateDiskFullAfter(-1); }
};

}  // namespace

TEST(SafeReplace, AWriteThatRunsOutOfRoomLeavesThePreviousFile) {
    qv::test::TempRoot root;
    const std::string target = (root.Path() / "work.bmp").string();
    const std::vector<std::uint8_t> newBytes = bmp::Encode(NewPicture());
    const std::int64_t size = std::int64_t(newBytes.size());
    for (const Writer& writer : kWriters) {
        for (std::int64_t room : {std::int64_t(0), std::int64_t(1), std::int64_t(54), size / 2, size - 1}) {
            SaveBitmapFile(TBitmap(3, 2), target);
            const auto oldBytes = FileBytes(target);
            const auto before = Names(root.Path());
            std::string message;
            {
                const DiskFull full(room);
                message = MessageOf([&] { writer.write(target, newBytes); });
            }
            EXPECT_EQ(message, "Cannot create file " + target) << writer.name << " room " << room;
            EXPECT_EQ(FileBytes(target), oldBytes) << writer.name << " room " << room;
            EXPECT_EQ(Names(root.Path()), before) << writer.name << " room " << room << ": a temporary file stayed";
        }
        // Exactly enough room: the new file replaces the old one.
        {
            const DiskFull full(size);
            EXPECT_EQ(MessageOf([&] { writer.write(target, newBytes); }), "(no error)") << writer.name;
        }
        EXPECT_EQ(FileBytes(target), newBytes) << writer.name;
    }
}

// Runs in a child process with a mount namespace of its own, so the small disk vanishes with
// it whatever happens. Returns "" when all held, "skip: ..." when no tmpfs could be mounted, or
// what went wrong.
std::string FillASmallDiskInAChild(const fs::path& mountPoint) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "pipe failed";
    const pid_t pid = ::fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        ::close(pipeFds[0]);
        std::ostringstream report;
        [&] {
            // As root a private mount namespace will do; otherwise a user namespace may allow it.
            if (::unshare(CLONE_NEWNS) != 0) {
                const uid_t uid = ::getuid();
                const gid_t gid = ::getgid();
                if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
                    report << "skip: no mount namespace (" << std::strerror(errno) << ")";
                    return;
                }
                std::ofstream("/proc/self/setgroups") << "deny";
                std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
                std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
            }
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0) {
                report << "skip: cannot mount a tmpfs (" << std::strerror(errno) << ")";
                return;
            }
            const std::string target = (mountPoint / "work.bmp").string();
            const std::vector<std::uint8_t> newBytes = bmp::Encode(NewPicture());
            for (const Writer& writer : kWriters) {
                SaveBitmapFile(TBitmap(20, 20), target);
                const auto oldBytes = FileBytes(target);
                {  // fill the disk, then give back 8 kB: room for the start of the new file only
                    std::ofstream filler(mountPoint / "filler", std::ios::binary);
                    const std::vector<char> block(4096, 'x');
                    for (int i = 0; i < 64 && filler.write(block.data(), std::streamsize(block.size())); ++i) {
                    }
                }
                std::error_code ec;
                const auto filled = fs::file_size(mountPoint / "filler", ec);
                if (ec || filled < 8192) {
                    report << writer.name << ": the disk could not be filled";
                    return;
                }
                fs::resize_file(mountPoint / "filler", filled - 8192, ec);
                const std::string message = MessageOf([&] { writer.write(target, newBytes); });
                if (message != "Cannot create file " + target) report << writer.name << ": message \"" << message << "\"; ";
                if (FileBytes(target) != oldBytes) report << writer.name << ": the old file changed; ";
                if (Names(mountPoint) != std::vector<std::string>{"filler", "work.bmp"})
                    report << writer.name << ": a temporary file stayed; ";
                // With room again the same write goes through.
                fs::remove(mountPoint / "filler");
                const std::string again = MessageOf([&] { writer.write(target, newBytes); });
                if (again != "(no error)" || FileBytes(target) != newBytes) report << writer.name << ": the write with room failed: " << again << "; ";
            }
        }();
        const std::string text = report.str();
        (void)!::write(pipeFds[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string text;
    char buf[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(buf, std::size_t(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child ended abnormally: " + text;
    return text;
}

TEST(SafeReplace, AFullSmallDiskLeavesThePreviousFile) {
    qv::test::TempRoot root;
    const fs::path mountPoint = root.Path() / "small-disk";
    fs::create_directory(mountPoint);
    const std::string result = FillASmallDiskInAChild(mountPoint);
    if (result.rfind("skip: ", 0) == 0) GTEST_SKIP() << result.substr(6) << "; the simulated full disk above covers it";
    EXPECT_EQ(result, "");
}

namespace {

// A name the file system takes, however close to its 255-byte limit, is written by every writer:
// the temporary name beside it is cut short rather than refused.
TEST(SafeReplace, NamesUpToTheLengthLimitAreWritten) {
    const qv::test::TempRoot root;
    const std::vector<std::uint8_t> bytes = bmp::Encode(NewPicture());
    for (const Writer& w : kWriters) {
        for (const std::size_t length : {240u, 248u, 249u, 254u, 255u}) {
            SCOPED_TRACE(std::string(w.name) + " " + std::to_string(length));
            const fs::path folder = root.Path() / w.name;
            fs::create_directories(folder);
            const fs::path target = folder / (std::string(length - 4, 'n') + ".bmp");
            EXPECT_EQ(MessageOf([&] { w.write(target.string(), bytes); }), "(no error)");
            EXPECT_EQ(FileBytes(target), bytes);
            EXPECT_EQ(Names(folder), std::vector<std::string>{target.filename().string()});
            fs::remove(target);
        }
    }
}

// Copies of one process (the workers of a run) do not try the same temporary names in turn.
TEST(SafeReplace, AForkedProcessTriesOtherTemporaryNames) {
    (void)TemporaryNameBeside("x");  // the parent's names under way before the fork
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const std::string name = TemporaryNameBeside("x");
        ::_exit(::write(fds[1], name.data(), name.size()) == ssize_t(name.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    char buf[64];
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    ASSERT_GT(n, 0);
    const std::string child(buf, std::size_t(n)), parent = TemporaryNameBeside("x");
    EXPECT_EQ(child.rfind("x.", 0), 0u) << child;
    EXPECT_NE(child, parent);
}

}  // namespace
