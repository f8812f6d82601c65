#pragma once
// Small BMP files assembled byte by byte, for the decoder tests and the fuzzer's seed corpus.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Color.h"

namespace qv::test::bmp {

inline void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    out[at] = std::uint8_t(v);
    out[at + 1] = std::uint8_t(v >> 8);
}
inline void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = std::uint8_t(v >> (8 * i));
}

// Fields of a BMP file; Bytes() lays them out as file header, info header, masks, colour
// table, pixels. Defaults describe a valid 1 x 1 24-bit picture without its pixels.
struct File {
    std::uint32_t headerSize = 40;
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    std::uint32_t fileSizeField = 0;   // ignored by the decoder; 0 means "the real size"
    std::uint32_t imageSizeField = 0;  // ignored by the decoder
    std::vector<std::uint32_t> masks;  // after a 40-byte header, inside a longer one
    std::vector<vcl::TColor> palette;  // 3 bytes an entry with the 12-byte header, else 4
    std::vector<std::uint8_t> pixels;
    std::size_t gap = 0;                 // unused bytes between colour table and pixels
    std::optional<std::uint32_t> offBits;  // default: where the pixels are

    std::vector<std::uint8_t> Bytes() const {
        const bool core = headerSize == 12;
        const bool masksInHeader = headerSize >= 52;
        const std::size_t maskBytes = masksInHeader ? 0 : masks.size() * 4;
        const std::size_t entry = core ? 3 : 4;
        const std::size_t tableAt = 14 + headerSize + maskBytes;
        const std::size_t pixelsAt = tableAt + palette.size() * entry + gap;
        std::vector<std::uint8_t> out(pixelsAt + pixels.size(), 0);
        out[0] = 'B';
        out[1] = 'M';
        Put32(out, 2, fileSizeField ? fileSizeField : std::uint32_t(out.size()));
        Put32(out, 10, offBits ? *offBits : std::uint32_t(pixelsAt));
        Put32(out, 14, headerSize);
        if (core) {
            Put16(out, 18, std::uint32_t(width));
            Put16(out, 20, std::uint32_t(height));
            Put16(out, 22, planes);
            Put16(out, 24, bitCount);
        } else {
            Put32(out, 18, std::uint32_t(width));
            Put32(out, 22, std::uint32_t(height));
            Put16(out, 26, planes);
            Put16(out, 28, bitCount);
            if (headerSize >= 20) Put32(out, 30, compression);
            if (headerSize >= 24) Put32(out, 34, imageSizeField);
            if (headerSize >= 40) Put32(out, 46, colorsUsed);
        }
        for (std::size_t i = 0; i < masks.size(); ++i) {
            const std::size_t at = masksInHeader ? 54 + 4 * i : 14 + headerSize + 4 * i;
            if (!masksInHeader || 40 + 4 * i + 4 <= headerSize) Put32(out, at, masks[i]);
        }
        for (std::size_t i = 0; i < palette.size(); ++i) {
            std::uint8_t* e = out.data() + tableAt + i * entry;
            e[0] = vcl::GetBValue(palette[i]);
            e[1] = vcl::GetGValue(palette[i]);
            e[2] = vcl::GetRValue(palette[i]);
        }
        std::copy(pixels.begin(), pixels.end(), out.begin() + std::ptrdiff_t(pixelsAt));
        return out;
    }
};

inline constexpr vcl::TColor kRed = vcl::RGBColor(255, 0, 0);
inline constexpr vcl::TColor kGreen = vcl::RGBColor(0, 255, 0);
inline constexpr vcl::TColor kBlue = vcl::RGBColor(0, 0, 255);
inline constexpr vcl::TColor kGray = vcl::RGBColor(128, 128, 128);

// A picture the decoder must refuse, with a name that says why and the message it gives.
struct Hostile {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::string message = "Bitmap image is not valid";
};
inline void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name << " (" << h.bytes.size() << " bytes)"; }

// An 8-bit RLE file of the given size and stream, colour table {red, green}.
inline File Rle8(int width, int height, std::vector<std::uint8_t> stream) {
    File f;
    f.width = width;
    f.height = height;
    f.bitCount = 8;
    f.compression = 1;
    f.palette = {kRed, kGreen};
    f.pixels = std::move(stream);
    return f;
}

inline File Rle4(int width, int height, std::vector<std::uint8_t> stream) {
    File f = Rle8(width, height, std::move(stream));
    f.bitCount = 4;
    f.compression = 2;
    return f;
}

inline File BitFields(std::uint16_t bits, std::vector<std::uint32_t> masks, std::vector<std::uint8_t> pixels) {
    File f;
    f.bitCount = bits;
    f.compression = 3;
    f.masks = std::move(masks);
    f.pixels = std::move(pixels);
    return f;
}

inline std::vector<Hostile> HostileFiles() {
    std::vector<Hostile> all;
    auto add = [&](std::string name, File f) { all.push_back({std::move(name), f.Bytes()}); };
    auto addBytes = [&](std::string name, std::vector<std::uint8_t> bytes) { all.push_back({std::move(name), std::move(bytes)}); };

    File rgb2x2;  // 2 x 2, 24-bit: rows of 6 pixel bytes + 2 padding
    rgb2x2.width = 2;
    rgb2x2.height = 2;
    rgb2x2.pixels = std::vector<std::uint8_t>(16, 0x40);

    {
        auto b = rgb2x2.Bytes();
        b[0] = 'B', b[1] = 'A';
        addBytes("signature_BA", b);
        b[0] = 'M', b[1] = 'B';
        addBytes("signature_MB", b);
    }
    addBytes("empty_file", {});
    addBytes("file_header_only", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0});
    {
        auto b = rgb2x2.Bytes();
        b.resize(14 + 30);
        addBytes("info_header_truncated", b);
    }
    {
        auto b = rgb2x2.Bytes();
        b.resize(b.size() - 2 - 1);  // the last row loses its padding and one pixel byte
        addBytes("pixel_data_truncated", b);
    }
    {
        File f = rgb2x2;
        f.offBits = 100000;
        add("pixel_offset_beyond_file", f);
        f.offBits = 20;
        add("pixel_offset_inside_header", f);
    }
    {
        File f = rgb2x2;
        f.width = 0;
        add("width_zero", f);
        f.width = -2;
        add("width_negative", f);
        f.width = 2;
        f.height = 0;
        add("height_zero", f);
        f.height = std::int32_t(0x80000000u);
        add("height_int_min", f);
    }
    {
        // Claims beyond the picture size limit, refused by their header alone.
        const auto tooLarge = [&](std::string name, const File& f) {
            all.push_back({std::move(name), f.Bytes(), "The picture is too large to open"});
        };
        File f = rgb2x2;
        f.width = 20000;
        f.height = 20000;  // 4e8 pixels > 2^26
        tooLarge("pixels_beyond_limit", f);
        f.width = 8193;
        f.height = 8192;  // one column past the limit
        tooLarge("pixels_just_beyond_limit", f);
        f.width = 65536;
        f.height = 65537;  // w*h wraps to 65536 in 32 bits
        tooLarge("pixels_wrap_32_bits", f);
        f.width = 65536;
        f.height = 21846;  // w*h*3 wraps to 131072 in 32 bits
        tooLarge("pixel_bytes_wrap_32_bits", f);
        f.width = 0x7FFFFFFF;
        f.height = 1;  // w*3 overflows 32 bits
        tooLarge("row_bytes_overflow", f);
        f.width = 0x7FFFFFFF;
        f.height = -0x7FFFFFFF;
        tooLarge("top_down_huge", f);
    }
    {
        File f = rgb2x2;
        f.bitCount = 0;
        add("bitcount_0", f);
        f.bitCount = 3;
        add("bitcount_3", f);
        f.bitCount = 64;
        add("bitcount_64", f);
        f.bitCount = 24;
        f.planes = 2;
        add("planes_2", f);
    }
    {
        File f = rgb2x2;
        f.headerSize = 66;
        add("header_size_66", f);
        f.headerSize = 0;
        add("header_size_0", f);
        auto b = rgb2x2.Bytes();
        Put32(b, 14, 0xFFFFFFF0u);
        addBytes("header_size_huge", b);
    }
    {
        File f;  // 8-bit, two colours, a pixel that points at entry 5
        f.width = 3;
        f.bitCount = 8;
        f.palette = {kRed, kGreen};
        f.pixels = {0, 1, 5, 0};
        add("palette_index_8bit", f);
        f.bitCount = 1;
        f.palette = {kRed};
        f.pixels = {0x20, 0, 0, 0};  // third pixel is 1
        add("palette_index_1bit", f);
        f.bitCount = 4;
        f.palette = {kRed, kGreen, kBlue};
        f.pixels = {0x01, 0x30, 0, 0};
        add("palette_index_4bit", f);
    }
    {
        File f;
        f.bitCount = 8;
        f.palette = {kRed, kGreen};
        f.pixels = {0, 0, 0, 0};
        f.colorsUsed = 0x12341234;
        add("colour_count_beyond_file", f);
        f.colorsUsed = 3;  // one entry more than the file has before its last byte
        f.pixels = {0};
        f.offBits = 14 + 40 + 8;
        add("colour_count_one_past_file", f);
        File g = rgb2x2;
        g.colorsUsed = 0x40000000;  // a 24-bit picture needs no table, but the count is a lie
        add("colour_count_beyond_file_24bit", g);
    }
    {
        File f;
        f.width = 1;
        f.bitCount = 8;
        f.pixels = {0, 0, 0, 0};
        f.offBits = 14 + 40;  // pixels start at once: no colour table at all
        add("no_colour_table", f);
    }
    // RLE: width 4, height 2 unless said otherwise.
    add("rle8_run_leaves_row", Rle8(4, 2, {5, 0, 0, 1}));
    add("rle8_second_run_leaves_row", Rle8(4, 2, {3, 0, 2, 1, 0, 1}));
    add("rle8_absolute_leaves_row", Rle8(4, 2, {0, 5, 0, 0, 0, 0, 0, 0, 0, 1}));
    add("rle8_delta_right_leaves_row", Rle8(4, 2, {0, 2, 5, 0, 0, 1}));
    add("rle8_delta_up_leaves_picture", Rle8(4, 2, {0, 2, 0, 3, 0, 1}));
    add("rle8_delta_to_corner_past_top", Rle8(4, 2, {0, 2, 2, 2, 0, 1}));
    add("rle8_end_of_line_past_top", Rle8(4, 2, {0, 0, 0, 0, 0, 0, 0, 1}));
    add("rle8_run_after_last_row", Rle8(4, 1, {0, 0, 1, 0, 0, 1}));
    add("rle8_palette_index", Rle8(4, 2, {2, 7, 0, 1}));
    add("rle8_absolute_palette_index", Rle8(4, 2, {0, 3, 0, 1, 9, 0, 0, 1}));
    add("rle4_run_leaves_row", Rle4(4, 2, {5, 0x01, 0, 1}));
    add("rle4_absolute_leaves_row", Rle4(4, 2, {0, 5, 0x01, 0x01, 0x00, 0x00, 0, 1}));
    add("rle4_delta_leaves_row", Rle4(4, 2, {2, 0x00, 0, 2, 3, 0, 0, 1}));
    add("rle4_palette_index", Rle4(4, 2, {2, 0x0F, 0, 1}));
    // A kilobyte that claims 16000 x 16000 pixels (0.8 GB as 24 bits), which the runs would fill.
    for (const bool four : {false, true}) {
        std::vector<std::uint8_t> stream;
        for (int i = 0; i < 480; ++i) stream.insert(stream.end(), {255, 0x11});
        stream.insert(stream.end(), {0, 1});
        all.push_back({four ? "rle4_claims_16000_squared" : "rle8_claims_16000_squared",
                       (four ? Rle4(16000, 16000, stream) : Rle8(16000, 16000, stream)).Bytes(),
                       "The picture is too large to open"});
    }
    {
        File f = Rle8(4, -2, {4, 0, 0, 0, 4, 1, 0, 1});
        add("rle8_top_down", f);
        f = Rle8(4, 2, {0, 1});
        f.bitCount = 4;
        add("rle8_with_4_bits", f);
        f = Rle4(4, 2, {0, 1});
        f.bitCount = 8;
        add("rle4_with_8_bits", f);
    }
    // Bit fields: a 1 x 1 16-bit picture.
    add("mask_red_empty", BitFields(16, {0, 0x03E0, 0x001F}, {0, 0, 0, 0}));
    add("mask_blue_empty", BitFields(16, {0xF800, 0x07E0, 0}, {0, 0, 0, 0}));
    add("masks_overlap", BitFields(16, {0xF800, 0x0FE0, 0x001F}, {0, 0, 0, 0}));
    add("mask_with_gap", BitFields(16, {0xD800, 0x07E0, 0x001F}, {0, 0, 0, 0}));
    add("mask_beyond_16_bits", BitFields(16, {0x1F0000, 0x07E0, 0x001F}, {0, 0, 0, 0}));
    add("masks_overlap_32", BitFields(32, {0xFF0000, 0xFF00, 0xFFFF}, {0, 0, 0, 0}));
    add("bitfields_with_24_bits", BitFields(24, {0xFF0000, 0xFF00, 0xFF}, {0, 0, 0, 0}));
    add("bitfields_with_8_bits", BitFields(8, {0xE0, 0x1C, 0x03}, {0, 0, 0, 0}));
    {
        File f = BitFields(16, {}, {});
        auto b = f.Bytes();
        b.resize(14 + 40 + 6);  // the masks after the header are cut off
        addBytes("masks_truncated", b);
    }
    {
        File f = rgb2x2;
        f.headerSize = 124;
        f.compression = 4;
        add("compression_jpeg", f);
        f.compression = 5;
        add("compression_png", f);
        f.compression = 7;
        add("compression_unknown", f);
        f.headerSize = 64;  // the long OS/2 header: 3 is Huffman, 4 is 24-bit RLE
        f.bitCount = 1;
        f.compression = 3;
        f.palette = {kRed, kGreen};
        add("compression_os2_huffman", f);
        f.bitCount = 24;
        f.palette = {};
        f.compression = 4;
        add("compression_os2_rle24", f);
    }
    {
        File f;
        f.headerSize = 12;
        f.width = 0;
        f.height = 1;
        f.bitCount = 24;
        f.pixels = {0, 0, 0, 0};
        add("core_width_zero", f);
    }
    return all;
}

}  // namespace qv::test::bmp
