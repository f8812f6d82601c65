// Decoding a BMP file from its descriptor: the rows read straight into the bitmap must give
// exactly what decoding the file's bytes gives, for every variant and every damaged file, and
// a file that is shorter than when it was opened (cut by another process) must never crash:
// it is refused as not valid or, where nothing the picture needs was cut, read whole.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "TestSupport.h"
#include "platform/BmpCodec.h"
#include "platform/Errors.h"
#include "platform/Picture.h"

namespace fs = std::filesystem;
using namespace vcl;

namespace {

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The error text, or the picture's size and pixels.
struct Outcome {
    std::string error;
    TBitmap picture;
    bool operator==(const Outcome& o) const {
        return error == o.error && (!error.empty() || SamePixels(picture, o.picture));
    }
};

Outcome Try(const std::function<TBitmap()>& fn) {
    try {
        return {"", fn()};
    } catch (const EPlatformError& e) {
        return {e.what(), TBitmap()};
    }
}

Outcome FromFile(const fs::path& path, std::uint64_t claimedSize, std::uint64_t streamFrom) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {"(cannot open)", TBitmap()};
    Outcome o = Try([&] { return bmp::DecodeFile(fd, claimedSize, path.string(), streamFrom); });
    ::close(fd);
    return o;
}

std::vector<fs::path> SampleFiles() {
    std::vector<fs::path> files;
    const fs::path corpus = fs::path(__FILE__).parent_path() / ".." / ".." / "fuzz" / "corpus" / "bmp";
    const fs::path suite = fs::path(QUORVALE_TESTDATA) / "bmpsuite";
    for (const fs::path& dir : {corpus, suite / "g", suite / "q", suite / "b", suite / "x"}) {
        std::error_code ec;
        for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); ++it)
            if (it->path().extension() == ".bmp") files.push_back(it->path());
    }
    return files;
}

// One picture in each uncompressed layout the row reader handles, and one compressed.
struct Variant {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

std::vector<std::uint8_t> WithHeader(int width, int height, int bits, std::uint32_t compression,
                                     const std::vector<std::uint8_t>& table, const std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> f(54, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + i] = std::uint8_t(v >> (8 * i));
    };
    f[0] = 'B';
    f[1] = 'M';
    put32(2, std::uint32_t(54 + table.size() + pixels.size()));
    put32(10, std::uint32_t(54 + table.size()));
    put32(14, 40);
    put32(18, std::uint32_t(width));
    put32(22, std::uint32_t(height));
    f[26] = 1;
    f[28] = std::uint8_t(bits);
    put32(30, compression);
    f.insert(f.end(), table.begin(), table.end());
    f.insert(f.end(), pixels.begin(), pixels.end());
    return f;
}

std::vector<Variant> Variants() {
    const int w = 37, h = 23;
    auto rows = [&](int bytesPerRow, auto fn) {
        const int stride = (bytesPerRow + 3) / 4 * 4;
        std::vector<std::uint8_t> p(std::size_t(stride) * h, 0);
        for (int y = 0; y < h; ++y)
            for (int i = 0; i < bytesPerRow; ++i) p[std::size_t(y) * stride + i] = std::uint8_t(fn(i, y));
        return p;
    };
    std::vector<std::uint8_t> palette;
    for (int i = 0; i < 256; ++i) palette.insert(palette.end(), {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 3), 0});
    std::vector<std::uint8_t> masks = {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0};  // 5-6-5
    std::vector<Variant> v;
    v.push_back({"24-bit, padded rows", WithHeader(w, h, 24, 0, {}, rows(w * 3, [](int i, int y) { return i * 11 + y * 7; }))});
    v.push_back({"24-bit, top-down", WithHeader(w, -h, 24, 0, {}, rows(w * 3, [](int i, int y) { return i * 5 ^ y; }))});
    v.push_back({"8-bit palette", WithHeader(w, h, 8, 0, palette, rows(w, [](int i, int y) { return i + y * 3; }))});
    v.push_back({"4-bit palette", WithHeader(w, h, 4, 0, std::vector<std::uint8_t>(palette.begin(), palette.begin() + 64),
                                             rows((w + 1) / 2, [](int i, int y) { return i * 17 + y; }))});
    v.push_back({"32-bit", WithHeader(w, h, 32, 0, {}, rows(w * 4, [](int i, int y) { return i * 3 + y * 13; }))});
    v.push_back({"16-bit bit fields", WithHeader(w, h, 16, 3, masks, rows(w * 2, [](int i, int y) { return i * 29 + y; }))});
    std::vector<std::uint8_t> rle;
    for (int y = 0; y < h; ++y) rle.insert(rle.end(), {std::uint8_t(w), std::uint8_t(y), 0, 0});
    rle.back() = 1;  // end of picture
    v.push_back({"RLE8", WithHeader(w, h, 8, 1, palette, rle)});
    return v;
}

class BmpFile : public ::testing::Test {
protected:
    qv::test::TempRoot root;
};

}  // namespace

TEST_F(BmpFile, RowsReadFromTheFileGiveWhatTheBytesDecodeTo) {
    for (const Variant& v : Variants()) {
        const fs::path path = root.Path() / "v.bmp";
        WriteAll(path, v.bytes);
        const Outcome fromBytes = Try([&] { return bmp::Decode(v.bytes); });
        EXPECT_EQ(fromBytes.error, "") << v.name;
        EXPECT_TRUE(FromFile(path, v.bytes.size(), 0) == fromBytes) << v.name;
    }
    const auto files = SampleFiles();
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        const auto bytes = ReadAll(file);
        const Outcome fromBytes = Try([&] { return bmp::Decode(bytes); });
        EXPECT_TRUE(FromFile(file, bytes.size(), 0) == fromBytes) << file << ": " << fromBytes.error;
        EXPECT_TRUE(FromFile(file, bytes.size(), bmp::kStreamFrom) == fromBytes) << file;
    }
}

// Large pictures are read by two threads, each half of the rows: the halves meet where they
// should, whichever way the rows are stored and whether they are padded or not.
TEST_F(BmpFile, ALargePictureReadInTwoHalvesIsWhatTheBytesDecodeTo) {
    for (const int height : {1300, -1301}) {  // bottom-up and top-down, an even and an odd row count
        for (const int width : {2400, 2401}) {    // rows without and with padding
            std::vector<std::uint8_t> pixels;
            const int stride = (width * 3 + 3) / 4 * 4, rows = std::abs(height);
            pixels.resize(std::size_t(stride) * std::size_t(rows));
            for (int y = 0; y < rows; ++y)
                for (int i = 0; i < width * 3; ++i) pixels[std::size_t(y) * std::size_t(stride) + std::size_t(i)] = std::uint8_t(i * 7 + y * 13 + i / 251);
            const auto bytes = WithHeader(width, height, 24, 0, {}, pixels);
            ASSERT_GE(pixels.size(), bmp::kReadInTwoFrom);
            const fs::path path = root.Path() / "large.bmp";
            WriteAll(path, bytes);
            const Outcome fromBytes = Try([&] { return bmp::Decode(bytes); });
            ASSERT_EQ(fromBytes.error, "");
            EXPECT_TRUE(FromFile(path, bytes.size(), 0) == fromBytes) << width << " x " << height;
            // Cut in the second half (read by the other thread) and in the first.
            for (const std::size_t cut : {bytes.size() - bytes.size() / 4, bytes.size() / 4}) {
                WriteAll(path, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut)));
                EXPECT_EQ(FromFile(path, bytes.size(), 0).error, "Bitmap image is not valid") << width << " x " << height << " cut to " << cut;
            }
        }
    }
}

// The descriptor's file is shorter than the size it had when opened: cut anywhere, every
// variant is refused or, when only the last row's padding went, read whole.
TEST_F(BmpFile, AFileCutAfterItWasOpenedIsRefusedOrReadWhole) {
    for (const Variant& v : Variants()) {
        const Outcome whole = Try([&] { return bmp::Decode(v.bytes); });
        for (std::size_t cut : {std::size_t(0), std::size_t(10), std::size_t(54), std::size_t(60), v.bytes.size() / 2,
                                v.bytes.size() - 3, v.bytes.size() - 1}) {
            const fs::path path = root.Path() / "cut.bmp";
            WriteAll(path, std::vector<std::uint8_t>(v.bytes.begin(), v.bytes.begin() + std::ptrdiff_t(cut)));
            for (std::uint64_t streamFrom : {std::uint64_t(0), bmp::kStreamFrom}) {
                const Outcome o = FromFile(path, v.bytes.size(), streamFrom);
                EXPECT_TRUE(o.error == "Bitmap image is not valid" || o == whole)
                    << v.name << " cut to " << cut << ": " << o.error;
            }
        }
    }
}

// A large picture (read row by row into the bitmap) cut and restored by another thread while it
// is opened, again and again: every open either fails as not valid or gives a whole picture.
TEST_F(BmpFile, ALargePictureShrinkingWhileOpenedNeverCrashes) {
    const int w = 2400, h = 2400;  // 17 MB: above the size read row by row
    TBitmap big(w, h);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = big.ScanLine(y);
        for (int x = 0; x < w; ++x) row[3 * x] = std::uint8_t(x), row[3 * x + 1] = std::uint8_t(y), row[3 * x + 2] = std::uint8_t(x ^ y);
    }
    const auto bytes = bmp::Encode(big);
    ASSERT_GE(bytes.size(), bmp::kStreamFrom);
    const fs::path path = root.Path() / "big.bmp";
    WriteAll(path, bytes);

    std::atomic<bool> stop{false};
    std::thread cutter([&] {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        const std::size_t half = bytes.size() / 2;
        while (!stop) {
            (void)!::ftruncate(fd, off_t(half / 4));
            std::this_thread::yield();
            // Restored from the cut on, so whatever is there is the picture's own bytes.
            (void)!::pwrite(fd, bytes.data() + half / 4, bytes.size() - half / 4, off_t(half / 4));
            std::this_thread::sleep_for(std::chrono::milliseconds(15));  // now and then an open gets it whole
        }
        ::close(fd);
    });
    int refused = 0, whole = 0;
    for (int i = 0; i < 12; ++i) {
        const Outcome o = Try([&] { return LoadPictureFile(path.string()); });
        if (!o.error.empty()) {
            EXPECT_EQ(o.error, "Bitmap image is not valid");
            ++refused;
        } else {
            // Whole and of the file's size; its bytes are whatever the reads returned, which may
            // include bytes the cut zeroed before the restore came (read and truncate are not
            // atomic with each other in the kernel).
            EXPECT_EQ(o.picture.Width(), w) << "open " << i;
            EXPECT_EQ(o.picture.Height(), h) << "open " << i;
            ++whole;
        }
    }
    stop = true;
    cutter.join();
    std::printf("shrinking picture: %d opens refused, %d whole\n", refused, whole);
}
