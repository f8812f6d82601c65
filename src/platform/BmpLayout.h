#pragma once
// What the headers of a BMP file say about its pixels, checked against the file's real size.
// Only the decoder's own files include this.
#include <array>
#include <cstdint>
#include <span>

namespace vcl::bmp::detail {

inline std::uint32_t Get16(const std::uint8_t* p) { return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8; }
inline std::uint32_t Get32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

enum class Encoding { Plain, BitFields, Rle8, Rle4 };

// One colour channel of a 16- or 32-bit pixel: a non-empty run of adjacent bits.
struct ChannelMask {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
};

struct Layout {
    int width = 0;
    int height = 0;        // always positive
    bool topDown = false;  // first stored row is the top row
    int bitCount = 0;
    Encoding encoding = Encoding::Plain;
    std::uint64_t pixelOffset = 0;  // where the pixel data starts; never beyond the file
    std::uint64_t rowSize = 0;      // stored bytes per row, uncompressed encodings only
    int paletteCount = 0;           // usable colour-table entries (depths up to 8 bits)
    std::array<std::uint8_t, 256 * 3> palette{};  // blue, green, red per entry
    std::array<ChannelMask, 3> masks{};           // red, green, blue
};

// Reads and validates every header field the pixels depend on. For the uncompressed
// encodings it also proves that all pixel rows are inside the file.
Layout ReadLayout(std::span<const std::uint8_t> file);

// The same from the start of a file of fileSize bytes: head must hold at least the first
// HeadBytesNeeded(head, fileSize) bytes (everything before the pixel data).
Layout ReadLayout(std::span<const std::uint8_t> head, std::uint64_t fileSize);

// How much of the file's start ReadLayout reads, judged from its first 14 bytes (all of the
// file when it is shorter).
std::uint64_t HeadBytesNeeded(std::span<const std::uint8_t> start, std::uint64_t fileSize);

}  // namespace vcl::bmp::detail
