#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "image/SharedState.h"
#include "image/WorkFiles.h"
#include "platform/ByteStream.h"

namespace qv {

// The binarisation and region files are read and written by byte position, which is right
// only for the 212 x 160, 24-bit picture the threshold writes: a 54-byte header, then 160 rows
// of 636 bytes, bottom row first.
inline constexpr int kRawHeaderBytes = 54;
inline constexpr std::int64_t kRawFileBytes = kRawHeaderBytes + std::int64_t(kWorkWidth) * kWorkHeight * 3;  // 101,814

using RawHeader = std::array<std::uint8_t, kRawHeaderBytes>;

// Reads the header bytes and checks that the file has that layout ("BM", pixel data at 54,
// 212 x 160, 24 bits, no compression, long enough for every pixel); "Bitmap image is not
// valid" otherwise, before anything else is read.
RawHeader ReadWorkFileHeader(vcl::ByteReader& file);

// Whether a header has that layout.
bool HasWorkFileLayout(const RawHeader& header);

// Storage row y = 0..159, pixel x = 0..211: three bytes, the last (red) kept in grid[x][y].
// Grid row y is thus picture row 159 - y. A byte past the end reads as -1 and is kept as such.
void ReadMask(vcl::ByteReader& file, Grid& grid);
// The same from got bytes of pixel rows in memory (those after the header).
void MaskFromRows(const std::uint8_t* rows, std::size_t got, Grid& grid);
// The same from a whole work file in memory, its layout checked as ReadWorkFileHeader does.
void MaskFromFileBytes(std::span<const std::uint8_t> file, Grid& grid);

// Appends the low byte of grid[x][y] three times per pixel, rows in the order ReadMask took them.
void AppendLabels(std::vector<std::uint8_t>& file, const Grid& grid);

}  // namespace qv
