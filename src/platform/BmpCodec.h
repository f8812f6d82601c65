#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "Bitmap.h"

namespace vcl::bmp {

// Decodes a whole BMP file held in memory. Any file that is damaged, hostile or beyond
// kMaxPixels raises EPlatformError("Bitmap image is not valid").
TBitmap Decode(std::span<const std::uint8_t> file);

// Encodes as a Windows bitmap: 54-byte header, 24 bits per pixel, bottom row first,
// rows padded to a multiple of 4 bytes.
std::vector<std::uint8_t> Encode(const TBitmap& bitmap);

}  // namespace vcl::bmp
