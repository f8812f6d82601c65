// Raw byte streams: exact bytes both ways, the platform's messages, and a target that survives
// every write that does not complete.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "TestSupport.h"
#include "platform/ByteStream.h"
#include "platform/Errors.h"

namespace fs = std::filesystem;
using vcl::ByteReader;
using vcl::ByteWriter;

using qv::test::FileBytes;
using qv::test::MessageOf;

namespace {

void Put(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<std::uint8_t> Pattern(std::size_t n) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = std::uint8_t(i * 7 + i / 251);
    return v;
}

// Files in a folder other than the ones named.
int Leftovers(const fs::path& folder, std::size_t expected) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
    return int(n) - int(expected);
}

// Restores the disk after a simulated full one, also when a check fails.
struct DiskFull {
    explicit DiskFull(std::int64_t room) { vcl::SimulateDiskFullAfter(room); }
    ~DiskFull() { vcl::SimulateDiskFullAfter(-1); }
};

}  // namespace

TEST(ByteStream, ReadsEveryByteThenEndOfFileOnEveryLaterRead) {
    qv::test::TempRoot root;
    for (std::size_t n : {std::size_t(0), std::size_t(1), std::size_t(65536), std::size_t(65537), std::size_t(200000)}) {
        const fs::path p = root.Path() / "in.bin";
        const auto bytes = Pattern(n);
        Put(p, bytes);
        ByteReader r(p.string());
        EXPECT_EQ(r.Size(), std::int64_t(n));
        std::vector<std::uint8_t> got;
        for (int b = r.ReadByte(); b != ByteReader::kEndOfFile; b = r.ReadByte()) {
            ASSERT_GE(b, 0);
            ASSERT_LE(b, 255);
            got.push_back(std::uint8_t(b));
        }
        EXPECT_EQ(got, bytes) << n;
        EXPECT_EQ(r.ReadByte(), -1);
        r.Close();
        EXPECT_FALSE(r.IsOpen());
        EXPECT_EQ(r.ReadByte(), -1);
    }
}

TEST(ByteStream, WritesExactBytesAndReplacesTheTargetOnClose) {
    qv::test::TempRoot root;
    const fs::path p = root.Path() / "out.bin";
    Put(p, Pattern(300000));  // a longer old file is cut, not overlaid
    const auto bytes = Pattern(70000);
    {
        ByteWriter w(p.string());
        for (auto b : bytes) w.WriteByte(b);
        EXPECT_EQ(FileBytes(p).size(), 300000u) << "the target changes only on close";
        w.Close();
    }
    EXPECT_EQ(FileBytes(p), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    EXPECT_EQ(Leftovers(root.Path(), 2), 0) << "no temporary file stays behind";  // out.bin and D/
    EXPECT_EQ(fs::status(p).permissions() & fs::perms::others_read, fs::perms::others_read);
}

TEST(ByteStream, OpenFailuresCarryThePlatformMessagesWithTheHostPath) {
    qv::test::TempRoot root;
    const std::string missing = (root.Path() / "nope.bin").string();
    const std::string noFolder = (root.Path() / "no-folder" / "x.bin").string();
    EXPECT_EQ(MessageOf([&] { ByteReader r(missing); }), "Cannot open file " + missing);
    EXPECT_EQ(MessageOf([&] { ByteReader r(root.Path().string()); }), "Cannot open file " + root.Path().string());
    EXPECT_EQ(MessageOf([&] { ByteWriter w(noFolder); }), "Cannot create file " + noFolder);
}

TEST(ByteStream, AWriteThatDoesNotCompleteLeavesThePreviousFile) {
    qv::test::TempRoot root;
    const fs::path p = root.Path() / "keep.bin";
    const auto old = Pattern(5000);
    const std::string host = p.string();

    // The error ends the command before Close: the half-written file is dropped.
    Put(p, old);
    {
        ByteWriter w(host);
        for (int i = 0; i < 100; ++i) w.WriteByte(1);
    }
    EXPECT_EQ(FileBytes(p), old);

    // The disk fills up while the buffer goes out, during the writes or at Close.
    for (std::int64_t room : {std::int64_t(0), std::int64_t(10), std::int64_t(65536), std::int64_t(99999)}) {
        Put(p, old);
        DiskFull full(room);
        const std::string message = MessageOf([&] {
            ByteWriter w(host);
            for (int i = 0; i < 100000; ++i) w.WriteByte(std::uint8_t(i));
            w.Close();
        });
        EXPECT_EQ(message, "Cannot create file " + host) << room;
        EXPECT_EQ(FileBytes(p), old) << room;
        EXPECT_EQ(Leftovers(root.Path(), 2), 0) << room;
    }

    // Room enough: the write completes.
    {
        Put(p, old);
        DiskFull full(100000);
        ByteWriter w(host);
        for (int i = 0; i < 100000; ++i) w.WriteByte(3);
        w.Close();
        EXPECT_EQ(FileBytes(p), std::vector<std::uint8_t>(100000, 3));
    }

    // The target cannot be replaced (a folder stands there): the message, and no temporary file.
    const fs::path dir = root.Path() / "dir.bin";
    fs::create_directory(dir);
    EXPECT_EQ(MessageOf([&] {
                  ByteWriter w(dir.string());
                  w.WriteByte(1);
                  w.Close();
              }),
              "Cannot create file " + dir.string());
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(Leftovers(root.Path(), 3), 0);
}

TEST(ByteStream, AWriteAfterCloseFailsInsteadOfVanishing) {
    qv::test::TempRoot root;
    const std::string host = (root.Path() / "c.bin").string();
    ByteWriter w(host);
    w.WriteByte(9);
    w.Close();
    EXPECT_EQ(MessageOf([&] { w.WriteByte(1); }), "Cannot create file " + host);
    EXPECT_EQ(FileBytes(host), std::vector<std::uint8_t>{9});
}

// Reads of any length, mixed with single bytes, give the bytes in order and stop where the
// file ends: short reads go through the buffer, long ones past it, and the first fill is short.
TEST(ByteStream, StretchesOfAnyLengthReadAsSingleBytesWould) {
    qv::test::TempRoot root;
    const fs::path p = root.Path() / "in.bin";
    const auto bytes = Pattern(200000);
    Put(p, bytes);
    const std::vector<std::vector<std::size_t>> plans = {
        {54, 101760},               // a work file's header, then every row at once
        {1, 4095, 1, 70000},        // across the end of the short first fill, then past the buffer
        {100000, 3, 200000},        // long, short, then past the end of the file
        {65536, 65536, 65536, 65536},
    };
    for (const auto& plan : plans) {
        ByteReader r(p.string());
        std::vector<std::uint8_t> got;
        bool single = true;  // every other step is single bytes, one call each
        for (std::size_t n : plan) {
            const std::size_t from = got.size();
            if (single) {
                for (std::size_t i = 0; i < n; ++i)
                    if (const int b = r.ReadByte(); b != ByteReader::kEndOfFile) got.push_back(std::uint8_t(b));
            } else {
                got.resize(from + n);
                got.resize(from + r.Read(got.data() + from, n));
            }
            single = !single;
        }
        const std::size_t total = std::min<std::size_t>(bytes.size(), [&] {
            std::size_t s = 0;
            for (std::size_t n : plan) s += n;
            return s;
        }());
        EXPECT_EQ(got, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(total))) << plan.size();
        std::uint8_t more = 0;
        if (total == bytes.size()) {
            EXPECT_EQ(r.Read(&more, 1), 0u);
            EXPECT_EQ(r.ReadByte(), ByteReader::kEndOfFile);
        }
    }
}

// Long stretches go to the file without the buffer, in order with the single bytes around them,
// and a disk that fills up during one still leaves the previous file.
TEST(ByteStream, LongStretchesWriteInOrderAndFailWholly) {
    qv::test::TempRoot root;
    const fs::path p = root.Path() / "out.bin";
    const auto bytes = Pattern(250000);
    {
        ByteWriter w(p.string());
        w.WriteByte(bytes[0]);
        w.Write(bytes.data() + 1, 99999);     // past the buffer, after a buffered byte
        w.Write(bytes.data() + 100000, 10);   // buffered again
        w.Write(bytes.data() + 100010, 149990);
        w.Close();
    }
    EXPECT_EQ(FileBytes(p), bytes);

    const auto old = Pattern(5000);
    for (std::int64_t room : {std::int64_t(0), std::int64_t(50000)}) {
        Put(p, old);
        DiskFull full(room);
        EXPECT_EQ(MessageOf([&] {
                      ByteWriter w(p.string());
                      w.Write(bytes.data(), 100000);
                      w.Close();
                  }),
                  "Cannot create file " + p.string())
            << room;
        EXPECT_EQ(FileBytes(p), old) << room;
        EXPECT_EQ(Leftovers(root.Path(), 2), 0) << room;
    }
}
