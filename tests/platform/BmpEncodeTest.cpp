/*
 * Checks the BMP encoder at two levels: the exact header fields, row order and padding of its
 * output, and the round trip through the decoder. Pattern supplies pictures whose varied pixels
 * make a shifted or swapped row show up, while U16 and U32 read header fields back low byte first.
 * Neither reader checks bounds, so a test confirms the file's size before using them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/BmpCodec.h"
#include "platform/Errors.h"

namespace {

std::uint32_t U16(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | b[at + 1] << 8; }
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would not
    // fit after moving 24 bits.
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

// A picture where every pixel differs from its neighbours.
vcl::TBitmap Pattern(int w, int h) {
    vcl::TBitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, vcl::RGBColor(std::uint8_t(x * 7 + y), std::uint8_t(y * 13 + 1), std::uint8_t(x ^ y)));
    return b;
}

TEST(BmpEncode, WorkPictureHasTheFixedHeader) {
    const auto b = vcl::bmp::Encode(vcl::TBitmap(212, 160));
    // A row is 212 * 3 = 636 bytes, already a multiple of 4, so the size is 54 + 636 * 160 with no
    // padding.
    ASSERT_EQ(b.size(), 101814u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    struct Field {
        const char* name;
        std::size_t at;
        int bytes;
        std::uint32_t value;
    };
    const Field fields[] = {
        {"bfSize", 2, 4, 101814}, {"bfReserved1", 6, 2, 0},   {"bfReserved2", 8, 2, 0},
        {"bfOffBits", 10, 4, 54}, {"biSize", 14, 4, 40},      {"biWidth", 18, 4, 212},
        {"biHeight", 22, 4, 160}, {"biPlanes", 26, 2, 1},     {"biBitCount", 28, 2, 24},
        {"biCompression", 30, 4, 0}, {"biSizeImage", 34, 4, 101760}, {"biXPelsPerMeter", 38, 4, 0},
        {"biYPelsPerMeter", 42, 4, 0}, {"biClrUsed", 46, 4, 0}, {"biClrImportant", 50, 4, 0},
    };
    for (const Field& f : fields) EXPECT_EQ(f.bytes == 2 ? U16(b, f.at) : U32(b, f.at), f.value) << f.name;
}

TEST(BmpEncode, RowsAreBottomUpAndZeroPadded) {
    struct Case {
        int width;
        std::size_t rowSize;
    };
    for (const Case c : {Case{1, 4}, Case{2, 8}, Case{3, 12}, Case{4, 12}, Case{5, 16}}) {
        SCOPED_TRACE(c.width);
        const int h = 3;
        const vcl::TBitmap pic = Pattern(c.width, h);
        const auto b = vcl::bmp::Encode(pic);
        ASSERT_EQ(b.size(), 54 + c.rowSize * h);
        EXPECT_EQ(U32(b, 34), c.rowSize * h);
        for (int stored = 0; stored < h; ++stored) {
            const std::uint8_t* row = b.data() + 54 + stored * c.rowSize;
            // The first stored row is the picture's last. Bytes are compared as they lie in
            // memory, so a scan line must hold its colours in the file's order.
            const std::uint8_t* expect = pic.ScanLine(h - 1 - stored);
            EXPECT_TRUE(std::equal(row, row + c.width * 3, expect)) << "stored row " << stored;
            for (std::size_t i = std::size_t(c.width) * 3; i < c.rowSize; ++i) EXPECT_EQ(row[i], 0) << "pad byte " << i;
        }
    }
}

TEST(BmpEncode, DecodeGivesThePictureBack) {
    for (const auto& [w, h] : {std::pair{1, 1}, {2, 3}, {5, 2}, {212, 160}, {33, 7}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const vcl::TBitmap pic = Pattern(w, h);
        const vcl::TBitmap back = vcl::bmp::Decode(vcl::bmp::Encode(pic));
        EXPECT_TRUE(vcl::SamePixels(pic, back));
    }
}

// A buffer that held a larger or smaller picture's file before gets exactly Encode's bytes.
TEST(BmpEncode, IntoACallersBufferGivesTheSameBytesWhateverItHeld) {
    // The start size exceeds every file written here, and the pictures then alternate between
    // small and large. The comparison covers the length too, so leftover bytes at the end or a
    // stale 0xAB in the padding would fail it.
    std::vector<std::uint8_t> buffer(200000, 0xAB);
    for (const auto& [w, h] : {std::pair{33, 7}, {212, 160}, {2, 3}, {212, 160}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const vcl::TBitmap pic = Pattern(w, h);
        vcl::bmp::EncodeInto(pic, buffer);
        EXPECT_EQ(buffer, vcl::bmp::Encode(pic));
    }
}

TEST(BmpEncode, EmptyPictureIsRefused) {
    EXPECT_THROW(vcl::bmp::Encode(vcl::TBitmap()), vcl::EPlatformError);
    // One zero dimension is enough to make a picture empty, even with a height of 5.
    EXPECT_THROW(vcl::bmp::Encode(vcl::TBitmap(0, 5)), vcl::EPlatformError);
}

}  // namespace
