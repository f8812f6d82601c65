#pragma once
#include <cstdint>
#include <span>

namespace qv {

// What the block structure of a JPEG or GIF file says before any pixel is decoded: the largest
// picture it declares and whether its data runs to the end of its last block. The toolkit's
// readers show whatever they decoded of a file that ends early (gray rows, or nothing), so
// the loader checks the structure itself.
struct PictureStructure {
    bool complete = false;   // every block whole (a JPEG up to its end marker)
    std::int64_t width = 0;  // largest declared picture (a GIF's screen or any of its frames)
    std::int64_t height = 0;
};

// Walks the markers from the start marker to the end marker, skipping segments by their
// length and entropy-coded data up to the next marker.
PictureStructure InspectJpeg(std::span<const std::uint8_t> bytes);

// Walks header, colour tables, extensions and image blocks; a file may end after a whole
// block without its trailer, but not inside one, and must hold at least one image.
PictureStructure InspectGif(std::span<const std::uint8_t> bytes);

}  // namespace qv
