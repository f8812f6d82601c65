#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "BmpLayout.h"

namespace vcl::bmp::detail {

// Expands RLE8 or RLE4 pixel data into a top-down 24-bit picture of the layout's size.
// Pixels the stream never sets (deltas, early end of line or bitmap, data that runs out)
// take colour-table entry 0. Runs or moves that leave the picture, and colour indices
// past the table, raise the invalid-bitmap error.
void DecodeRle(std::span<const std::uint8_t> file, const Layout& layout, std::uint8_t* pixels, std::size_t rowBytes);

}  // namespace vcl::bmp::detail
