// A picture file whose header claims a huge picture is refused from the header, before any
// pixel memory is taken: the loader checks the size the toolkit's reader reports against the
// 2^26-pixel limit every format shares, and against the toolkit's own allocation limit, which
// stands behind it.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/Errors.h"
#include "platform/Picture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put32BE(Bytes& b, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(std::uint8_t(v >> s));
}

std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

void Chunk(Bytes& png, const char* type, const Bytes& data) {
    Put32BE(png, std::uint32_t(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    Put32BE(png, Crc32(png.data() + start, png.size() - start));
}

// A PNG header for a w x h truecolour picture, a few bytes of (useless) image data, and the end.
Bytes PngClaiming(std::uint32_t w, std::uint32_t h) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    Put32BE(ihdr, w);
    Put32BE(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
    Chunk(png, "IEND", {});
    return png;
}

// A GIF whose logical screen and only image are w x h.
Bytes GifClaiming(std::uint16_t w, std::uint16_t h) {
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a', std::uint8_t(w), std::uint8_t(w >> 8), std::uint8_t(h), std::uint8_t(h >> 8),
                 0x80, 0, 0, 0, 0, 0, 255, 255, 255, 0x2C, 0, 0, 0, 0, std::uint8_t(w), std::uint8_t(w >> 8),
                 std::uint8_t(h), std::uint8_t(h >> 8), 0, 2, 2, 0x44, 0x01, 0, 0x3B};
    return gif;
}

// A small colour JPEG whose frame header is rewritten to claim w x h: whole in structure, so the
// reader reports that size.
Bytes JpegClaiming(std::uint16_t w, std::uint16_t h) {
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(QColor(200, 120, 40));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "JPEG");
    Bytes jpeg(buffer.data().begin(), buffer.data().end());
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = std::uint8_t(h >> 8);
            jpeg[i + 6] = std::uint8_t(h);
            jpeg[i + 7] = std::uint8_t(w >> 8);
            jpeg[i + 8] = std::uint8_t(w);
            return jpeg;
        }
    return {};
}

// An 8-bit RLE BMP of about a kilobyte claiming w x h: runs of one colour, then the end mark.
Bytes RleBmpClaiming(std::uint32_t w, std::uint32_t h) {
    Bytes bmp(14 + 40 + 8, 0);
    const auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    };
    for (int i = 0; i < 480; ++i) bmp.insert(bmp.end(), {255, 1});
    bmp.insert(bmp.end(), {0, 1});
    bmp[0] = 'B', bmp[1] = 'M';
    put(2, std::uint32_t(bmp.size())), put(10, 14 + 40 + 8), put(14, 40), put(18, w), put(22, h);
    bmp[26] = 1, bmp[28] = 8, bmp[30] = 1;
    put(34, std::uint32_t(bmp.size() - 62)), put(46, 2);
    put(58, 0x00FFFFFF);  // colour 1 white, colour 0 black
    return bmp;
}

// Peak resident size in kB since the last reset.
long PeakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

bool ResetPeak() { return bool(std::ofstream("/proc/self/clear_refs") << "5"); }

}  // namespace

TEST(PictureLimits, HeadersClaimingHugePicturesAreRefusedWithoutTakingTheirMemory) {
    qv::test::TempRoot root;
    struct Case {
        const char* file;
        Bytes bytes;
        std::string message;
    };
    const std::vector<Case> cases = {
        // 4 x 10^8 pixels: over the limit by the header alone.
        {"huge.png", PngClaiming(20000, 20000), "The picture is too large to open"},
        // Beyond what the PNG reader takes as a width at all: it reports no size and fails.
        {"wide.png", PngClaiming(0x7FFFFFFFu, 1), "The picture could not be read (png)"},
        {"limit.png", PngClaiming(16384, 16384), "The picture is too large to open"},
        {"just-over.png", PngClaiming(8193, 8192), "The picture is too large to open"},
        {"photo.jpg", JpegClaiming(8000, 10000), "The picture is too large to open"},
        {"huge.gif", GifClaiming(65535, 65535), "The picture is too large to open"},
        // Every format is refused at the same size with the same words, a compressed BMP too.
        {"huge-rle.bmp", RleBmpClaiming(16000, 16000), "The picture is too large to open"},
    };
    for (const Case& c : cases) {
        const std::string path = (root.Path() / c.file).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        const bool peakReset = ResetPeak();
        const long before = PeakKb();
        std::string message = "(no error)";
        vcl::TPicture picture;
        picture.Assign(vcl::TBitmap(2, 2));
        try {
            picture.LoadFromFile(path);
        } catch (const vcl::EPlatformError& e) {
            message = e.what();
        }
        EXPECT_EQ(message, c.message) << c.file;
        EXPECT_EQ(picture.Width(), 2) << c.file << ": the pane keeps its picture";
        if (peakReset) {
            EXPECT_LT(PeakKb() - before, 64 * 1024) << c.file << ": the peak resident size rose by more than 64 MB";
        }
    }
}
