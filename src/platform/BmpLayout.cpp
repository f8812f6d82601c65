#include "BmpLayout.h"

#include <algorithm>
#include <climits>

#include "Bitmap.h"
#include "Errors.h"

namespace vcl::bmp::detail {

namespace {

constexpr std::uint64_t kFileHeader = 14;

enum class HeaderKind { Core, Windows, Os2 };

HeaderKind KindOf(std::uint32_t headerSize) {
    switch (headerSize) {
        case 12: return HeaderKind::Core;
        case 40: case 52: case 56: case 108: case 124: return HeaderKind::Windows;
        default: break;
    }
    // The second OS/2 header may stop after any field from the 16th byte on; missing fields are 0.
    if (headerSize >= 16 && headerSize <= 64) return HeaderKind::Os2;
    RaiseInvalidBitmap();
}

ChannelMask MakeMask(std::uint32_t mask, std::uint32_t allowed) {
    if (mask == 0 || (mask & ~allowed) != 0) RaiseInvalidBitmap();
    ChannelMask c;
    c.mask = mask;
    while (((mask >> c.shift) & 1u) == 0) ++c.shift;
    const std::uint64_t field = std::uint64_t(mask) >> c.shift;
    // Adjacent bits only: field + 1 must be a power of two.
    if ((field & (field + 1)) != 0) RaiseInvalidBitmap();
    while ((field >> c.bits) != 0) ++c.bits;
    return c;
}

void SetMasks(Layout& layout, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    const std::uint32_t allowed = layout.bitCount == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    layout.masks = {MakeMask(red, allowed), MakeMask(green, allowed), MakeMask(blue, allowed)};
    if ((red & green) != 0 || (red & blue) != 0 || (green & blue) != 0) RaiseInvalidBitmap();
}

// The info header's fields beside those Layout keeps.
struct InfoFields {
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
};

// Size, depth and row order from the header h of headerSize bytes.
InfoFields ReadInfo(const std::uint8_t* h, std::uint32_t headerSize, HeaderKind kind, Layout& layout) {
    // A field the (shortened OS/2) header does not hold reads as 0.
    auto field32 = [&](std::uint32_t at) -> std::uint32_t { return at + 4 <= headerSize ? Get32(h + at) : 0; };
    InfoFields info;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t planes = 0;
    if (kind == HeaderKind::Core) {
        width = Get16(h + 4);
        height = Get16(h + 6);
        planes = Get16(h + 8);
        layout.bitCount = int(Get16(h + 10));
    } else {
        width = std::int32_t(Get32(h + 4));
        height = std::int32_t(Get32(h + 8));
        planes = Get16(h + 12);
        layout.bitCount = int(Get16(h + 14));
        info.compression = field32(16);
        info.colorsUsed = field32(32);
    }
    const int bits = layout.bitCount;
    if (planes != 1) RaiseInvalidBitmap();
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) RaiseInvalidBitmap();

    if (width <= 0 || height == 0 || height == INT_MIN) RaiseInvalidBitmap();
    layout.topDown = height < 0;
    if (height < 0) height = -height;
    if (width * height > kMaxPixels) throw EPlatformError(msg::kTooLarge);
    layout.width = int(width);
    layout.height = int(height);
    return info;
}

// Sets the encoding; returns how many masks follow a 40-byte header.
std::uint32_t ReadEncoding(std::uint32_t compression, HeaderKind kind, Layout& layout) {
    const int bits = layout.bitCount;
    // Compression 3 and 4 mean Huffman and 24-bit RLE to OS/2, bit fields and JPEG to Windows.
    std::uint32_t maskCount = 0;
    switch (compression) {
        case 0: layout.encoding = Encoding::Plain; break;
        case 1: layout.encoding = Encoding::Rle8; break;
        case 2: layout.encoding = Encoding::Rle4; break;
        case 3: maskCount = 3; layout.encoding = Encoding::BitFields; break;
        case 6: maskCount = 4; layout.encoding = Encoding::BitFields; break;
        default: RaiseInvalidBitmap();  // JPEG, PNG, CMYK variants and anything unknown
    }
    if (layout.encoding == Encoding::BitFields && (kind != HeaderKind::Windows || (bits != 16 && bits != 32)))
        RaiseInvalidBitmap();
    if (layout.encoding == Encoding::Rle8 && bits != 8) RaiseInvalidBitmap();
    if (layout.encoding == Encoding::Rle4 && bits != 4) RaiseInvalidBitmap();
    // Compressed rows run bottom-up only.
    if ((layout.encoding == Encoding::Rle8 || layout.encoding == Encoding::Rle4) && layout.topDown) RaiseInvalidBitmap();
    return maskCount;
}

// Sets the channel masks of a 16- or 32-bit picture; returns where the colour table starts.
std::uint64_t ReadMasks(const std::uint8_t* f, std::uint32_t headerSize, std::uint32_t maskCount, std::uint64_t size,
                        Layout& layout) {
    const std::uint8_t* h = f + kFileHeader;
    std::uint64_t tableStart = kFileHeader + headerSize;
    if (layout.encoding == Encoding::BitFields) {
        if (headerSize >= 52) {
            SetMasks(layout, Get32(h + 40), Get32(h + 44), Get32(h + 48));
        } else {
            // A 40-byte header is followed by the masks (three, or four with alpha).
            if (tableStart + 4 * maskCount > size) RaiseInvalidBitmap();
            SetMasks(layout, Get32(f + tableStart), Get32(f + tableStart + 4), Get32(f + tableStart + 8));
            tableStart += 4 * maskCount;
        }
    } else if (layout.bitCount == 16) {
        SetMasks(layout, 0x7C00, 0x03E0, 0x001F);
    } else if (layout.bitCount == 32) {
        SetMasks(layout, 0xFF0000, 0xFF00, 0xFF);
    }
    return tableStart;
}

void ReadPalette(const std::uint8_t* f, std::uint64_t tableStart, std::uint32_t colorsUsed, std::uint64_t entrySize,
                 std::uint64_t size, Layout& layout) {
    const int bits = layout.bitCount;
    // Colour table: an explicit count must lie inside the file even where the depth needs no table.
    if (colorsUsed != 0 && tableStart + std::uint64_t(colorsUsed) * entrySize > size) RaiseInvalidBitmap();
    if (bits > 8) return;
    std::uint64_t count = std::uint64_t(1) << bits;
    if (colorsUsed != 0) count = std::min<std::uint64_t>(count, colorsUsed);
    // Short tables are common (the pixel data starts early): use what is there.
    count = std::min<std::uint64_t>(count, (layout.pixelOffset - tableStart) / entrySize);
    if (count == 0) RaiseInvalidBitmap();
    layout.paletteCount = int(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint8_t* e = f + tableStart + i * entrySize;
        layout.palette[i * 3 + 0] = e[0];
        layout.palette[i * 3 + 1] = e[1];
        layout.palette[i * 3 + 2] = e[2];
    }
}

// Sets the row size of an uncompressed picture and proves every pixel byte is in the file.
void CheckRows(std::uint64_t size, Layout& layout) {
    if (layout.encoding != Encoding::Plain && layout.encoding != Encoding::BitFields) return;
    const std::uint64_t rowBits = std::uint64_t(layout.width) * std::uint64_t(layout.bitCount);
    layout.rowSize = (rowBits + 31) / 32 * 4;
    // The last row may lack its padding; every pixel byte must be there.
    const std::uint64_t needed = layout.rowSize * std::uint64_t(layout.height - 1) + (rowBits + 7) / 8;
    if (needed > size - layout.pixelOffset) RaiseInvalidBitmap();
}

}  // namespace

// The largest header (124 bytes) and three masks after it.
constexpr std::uint64_t kLongestHeaderPart = kFileHeader + 124 + 16;

std::uint64_t HeadBytesNeeded(std::span<const std::uint8_t> start, std::uint64_t fileSize) {
    if (start.size() < kFileHeader) return fileSize;
    return std::min(fileSize, std::max<std::uint64_t>(Get32(start.data() + 10), kLongestHeaderPart));
}

Layout ReadLayout(std::span<const std::uint8_t> file) { return ReadLayout(file, file.size()); }

Layout ReadLayout(std::span<const std::uint8_t> head, std::uint64_t fileSize) {
    const std::uint8_t* f = head.data();
    const std::uint64_t size = fileSize;
    if (size < kFileHeader + 4 || head.size() < kFileHeader + 4 || f[0] != 'B' || f[1] != 'M') RaiseInvalidBitmap();
    if (head.size() < HeadBytesNeeded(head, fileSize)) RaiseInvalidBitmap();  // the caller read too little
    const std::uint64_t offBits = Get32(f + 10);
    const std::uint32_t headerSize = Get32(f + 14);
    const HeaderKind kind = KindOf(headerSize);
    if (kFileHeader + headerSize > size) RaiseInvalidBitmap();

    Layout layout;
    const InfoFields info = ReadInfo(f + kFileHeader, headerSize, kind, layout);
    const std::uint32_t maskCount = ReadEncoding(info.compression, kind, layout);
    const std::uint64_t tableStart = ReadMasks(f, headerSize, maskCount, size, layout);
    if (offBits > size || offBits < tableStart) RaiseInvalidBitmap();
    layout.pixelOffset = offBits;
    ReadPalette(f, tableStart, info.colorsUsed, kind == HeaderKind::Core ? 3 : 4, size, layout);
    CheckRows(size, layout);
    return layout;
}

}  // namespace vcl::bmp::detail
