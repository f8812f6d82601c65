#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Bitmap.h"

namespace vcl::bmp {

// Decodes a whole BMP file held in memory. Any file that is damaged or hostile raises
// EPlatformError("Bitmap image is not valid"); one whose header claims more than kMaxPixels,
// "The picture is too large to open".
TBitmap Decode(std::span<const std::uint8_t> file);

// Decodes the BMP file open on fd, fileSize bytes long when it was opened. From kStreamFrom
// bytes on, the pixel rows are read straight into the bitmap (no copy of the file in memory);
// a file that shrinks meanwhile gives "Bitmap image is not valid", never a crash. No memory
// for a copy of a smaller file's bytes gives "Cannot open file %s" with hostPath. Results are
// those of Decode on the file's bytes, whichever way it is read.
inline constexpr std::uint64_t kStreamFrom = std::uint64_t(16) << 20;
// From this many bytes of 24-bit rows on, two threads read them, each half.
inline constexpr std::uint64_t kReadInTwoFrom = std::uint64_t(8) << 20;
TBitmap DecodeFile(int fd, std::uint64_t fileSize, const std::string& hostPath, std::uint64_t streamFrom = kStreamFrom);

// Encodes as a Windows bitmap: 54-byte header, 24 bits per pixel, bottom row first,
// rows padded to a multiple of 4 bytes.
std::vector<std::uint8_t> Encode(const TBitmap& bitmap);
// The same bytes into a caller's buffer, whose room is kept for the next picture (a command
// that writes a file of the same size again and again allocates nothing).
void EncodeInto(const TBitmap& bitmap, std::vector<std::uint8_t>& out);

}  // namespace vcl::bmp
