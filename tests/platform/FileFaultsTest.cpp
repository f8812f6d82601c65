// Files that are not what the program expects: nodes that are not regular files (read or
// written), files that change size while they are read, permissions, and the flush of what the
// user saves. A named pipe opened the ordinary way would wait for a writer for ever, so every
// pipe here gets a writer that comes along after a few seconds: a reader that waits for it
// then fails its check instead of hanging the test.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "FileFaults.h"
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

// A listening Unix socket bound at path, closed (the node stays) when done.
class BoundSocket {
public:
    explicit BoundSocket(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        if (path.size() >= sizeof addr.sun_path) return;
        std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
        bound_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~BoundSocket() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool Bound() const { return bound_; }

private:
    int fd_;
    bool bound_ = false;
};

// Nodes of every kind that is not a regular file, named like pictures. The character device is
// made where allowed (as root) and otherwise reached through a link to /dev/null.
struct Node {
    const char* kind;
    std::string path;
};

class Nodes {
public:
    explicit Nodes(const fs::path& folder) {
        const std::string pipe = (folder / "pipe.bmp").string();
        if (::mkfifo(pipe.c_str(), 0666) == 0) nodes_.push_back({"named pipe", pipe});
        const std::string sock = (folder / "sock.bmp").string();
        socket_ = std::make_unique<BoundSocket>(sock);
        if (socket_->Bound()) nodes_.push_back({"socket", sock});
        const std::string dev = (folder / "dev.bmp").string();
        if (::mknod(dev.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) nodes_.push_back({"character device", dev});
        else if (::symlink("/dev/null", dev.c_str()) == 0) nodes_.push_back({"link to a character device", dev});
        fs::create_directory(folder / "dir.bmp");
        nodes_.push_back({"folder", (folder / "dir.bmp").string()});
    }
    const std::vector<Node>& All() const { return nodes_; }

private:
    std::unique_ptr<BoundSocket> socket_;
    std::vector<Node> nodes_;
};

// The file type of what is at path now, links not followed.
mode_t TypeAt(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

TBitmap Picture(int w, int h) {
    return qv::test::MakeBitmap(w, h, [](int x, int y) { return RGBColor(std::uint8_t(x * 7), std::uint8_t(y * 5), 99); });
}

const struct Reader {
    const char* name;
    std::function<void(const std::string&)> read;
} kReaders[] = {
    {"LoadPictureFile", [](const std::string& p) { (void)LoadPictureFile(p); }},
    {"ReadFileBytes", [](const std::string& p) { (void)ReadFileBytes(p); }},
    {"ByteReader", [](const std::string& p) { ByteReader r(p); }},
};

const struct Writer {
    const char* name;
    std::function<void(const std::string&)> write;
} kWriters[] = {
    {"SaveBitmapFile", [](const std::string& p) { SaveBitmapFile(Picture(10, 10), p); }},
    {"SaveBitmapFile (work file)", [](const std::string& p) { SaveBitmapFile(Picture(10, 10), p, ReplaceMode::Atomic); }},
    {"WriteFileBytes", [](const std::string& p) { WriteFileBytes(p, reinterpret_cast<const std::uint8_t*>("abc"), 3); }},
    {"ByteWriter",
     [](const std::string& p) {
         ByteWriter w(p);
         w.WriteByte(1);
         w.Close();
     }},
};

class FileFaults : public ::testing::Test {
protected:
    qv::test::TempRoot root;
    std::string Path(const char* name) const { return (root.Path() / name).string(); }
};

}  // namespace

TEST_F(FileFaults, EverythingButARegularFileIsRefusedWithoutWaiting) {
    const Nodes nodes(root.Path());
    ASSERT_GE(nodes.All().size(), 3u);
    for (const Node& node : nodes.All()) {
        for (const Reader& reader : kReaders) {
            qv::test::LateWriter writer(node.path);
            EXPECT_EQ(MessageOf([&] { reader.read(node.path); }), "Cannot open file " + node.path)
                << reader.name << " on a " << node.kind;
            EXPECT_FALSE(writer.Stop()) << reader.name << " waited for a writer on the " << node.kind;
        }
    }
}

// The descriptor given for a regular file reads blocking again, its other flags as opened.
TEST_F(FileFaults, ARegularFileIsGivenBlockingAndReadOnly) {
    const std::string path = Path("plain.bin");
    std::ofstream(path, std::ios::binary) << "twelve bytes";
    std::int64_t size = 0;
    const int fd = OpenRegularFile(path, size);
    EXPECT_EQ(size, 12);
    const int flags = ::fcntl(fd, F_GETFL);
    EXPECT_EQ(flags & O_NONBLOCK, 0);
    EXPECT_EQ(flags & O_ACCMODE, O_RDONLY);
    EXPECT_EQ(flags & O_APPEND, 0);
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    ::close(fd);
}

TEST_F(FileFaults, SavingOverANodeThatIsNotARegularFileIsRefusedAndLeavesIt) {
    const Nodes nodes(root.Path());
    for (const Node& node : nodes.All()) {
        const mode_t before = TypeAt(node.path);
        for (const Writer& writer : kWriters) {
            const qv::test::LateWriter late(node.path);
            EXPECT_EQ(MessageOf([&] { writer.write(node.path); }), "Cannot create file " + node.path)
                << writer.name << " over a " << node.kind;
            EXPECT_EQ(TypeAt(node.path), before) << writer.name << " replaced a " << node.kind;
        }
    }
    // Nothing else appeared beside them (no temporary file left).
    std::size_t count = 0;
    for (auto it = fs::directory_iterator(root.Path()); it != fs::directory_iterator(); ++it) ++count;
    EXPECT_EQ(count, nodes.All().size() + 1);  // and the work folder
}

TEST_F(FileFaults, AReplacedFileKeepsItsModeAndANewOneGetsTheUmasksMode) {
    const std::string target = Path("work.bmp");
    struct Case {
        mode_t umask;
        mode_t existing;  // 0: no file before
        mode_t expected;
    };
    const Case cases[] = {
        {022, 0, 0644}, {077, 0, 0600}, {002, 0, 0664}, {022, 0600, 0600}, {077, 0644, 0644}, {022, 0660, 0660},
    };
    for (const Writer& writer : kWriters) {
        for (const Case& c : cases) {
            fs::remove(target);
            if (c.existing != 0) {
                std::ofstream(target) << "old";
                ::chmod(target.c_str(), c.existing);
            }
            const mode_t previous = ::umask(c.umask);
            const std::string message = MessageOf([&] { writer.write(target); });
            ::umask(previous);
            EXPECT_EQ(message, "(no error)") << writer.name;
            struct stat st {};
            ASSERT_EQ(::stat(target.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, c.expected)
                << writer.name << " umask " << std::oct << c.umask << " existing " << c.existing;
        }
    }
}

// Judged from the mode bits, so that the superuser (tests may run as root) keeps the file too.
TEST_F(FileFaults, AFileTheUserMayNotWriteIsRefusedAndStays) {
    const std::string target = Path("3.bmp");
    for (const Writer& writer : kWriters) {
        std::ofstream(target, std::ios::trunc) << "keep me";
        ::chmod(target.c_str(), 0444);
        EXPECT_EQ(MessageOf([&] { writer.write(target); }), "Cannot create file " + target) << writer.name;
        EXPECT_EQ(FileBytes(target), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p', ' ', 'm', 'e'})) << writer.name;
        struct stat st {};
        ::stat(target.c_str(), &st);
        EXPECT_EQ(st.st_mode & 07777, 0444u) << writer.name;
        ::chmod(target.c_str(), 0644);
    }
}

// A flush that fails (an I/O error) must stop a save the user asked for before it replaces
// anything; work files are not flushed, so it does not touch them.
TEST_F(FileFaults, WhatTheUserSavesIsFlushedBeforeItReplacesTheTarget) {
    const std::string target = Path("saved.bmp");
    SaveBitmapFile(Picture(3, 3), target);
    const auto before = FileBytes(target);
    struct FlushFails {
        FlushFails() { SimulateFlushFailure(true); }
        ~FlushFails() { SimulateFlushFailure(false); }
    } fails;
    EXPECT_EQ(MessageOf([&] { SaveBitmapFile(Picture(20, 20), target); }), "Cannot create file " + target);
    EXPECT_EQ(MessageOf([&] { TPicture p; p.Assign(Picture(20, 20)); p.SaveToFile(target); }), "Cannot create file " + target);
    EXPECT_EQ(FileBytes(target), before);
    EXPECT_EQ(MessageOf([&] { SaveBitmapFile(Picture(20, 20), target, ReplaceMode::Atomic); }), "(no error)");
    EXPECT_EQ(FileBytes(target), bmp::Encode(Picture(20, 20)));
}
