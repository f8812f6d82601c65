/*
 * Checks the BMP decoder from both sides: damaged files must be refused, and sound ones must give
 * exact colours. A test usually starts from a File fixture, changes a few fields, and lets Bytes()
 * lay them out for DecodeFile. ExpectPixels then compares the result with rows written top first,
 * whereas stored data runs bottom row first unless the height is negative, so expected rows mostly
 * read in the reverse order of the bytes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "BmpFixtures.h"
#include "platform/BmpCodec.h"
#include "platform/Errors.h"

namespace {

using namespace qv::test::bmp;
using vcl::RGBColor;
using vcl::TBitmap;
using vcl::TColor;

TBitmap DecodeFile(const File& f) {
    const auto bytes = f.Bytes();
    return vcl::bmp::Decode(bytes);
}

// Rows of expected colours, top row first.
void ExpectPixels(const TBitmap& b, const std::vector<std::vector<TColor>>& rows) {
    // The size checks are fatal because the loops index the expected rows by the bitmap's own
    // dimensions and could run past them. A fatal assertion leaves only this helper; the calling
    // test goes on.
    ASSERT_EQ(b.Height(), int(rows.size()));
    for (int y = 0; y < b.Height(); ++y) {
        ASSERT_EQ(b.Width(), int(rows[y].size())) << "row " << y;
        for (int x = 0; x < b.Width(); ++x)
            EXPECT_EQ(b.GetPixel(x, y), rows[y][x]) << "pixel " << x << "," << y;
    }
}

// ---- refusals -------------------------------------------------------------------------

class BmpHostile : public ::testing::TestWithParam<Hostile> {};

// Only EPlatformError is caught, so an exception of another type escapes and fails the test too.
// The text matters because the fixtures expect two: one for invalid files, one for pictures over
// the size limit.
TEST_P(BmpHostile, IsRefusedWithItsMessage) {
    const Hostile& h = GetParam();
    try {
        const TBitmap b = vcl::bmp::Decode(h.bytes);
        ADD_FAILURE() << h.name << " decoded to " << b.Width() << "x" << b.Height();
    } catch (const vcl::EPlatformError& e) {
        EXPECT_EQ(e.what(), h.message);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BmpHostile, ::testing::ValuesIn(HostileFiles()),
                         [](const auto& info) { return info.param.name; });

// Every prefix of a valid file that cuts into its header or pixels is refused; only the last
// row's padding may be missing.
TEST(BmpDecode, EveryTruncationIsRefused) {
    File f;
    f.width = 5;
    f.height = 3;
    f.bitCount = 4;
    f.palette = {kRed, kGreen, kBlue};
    f.pixels = {0x01, 0x20, 0x10, 0, 0x12, 0x01, 0x20, 0, 0x21, 0x02, 0x10, 0};
    const auto full = f.Bytes();
    // The file has 54 header bytes, 12 of colour table and 12 of pixels, 78 in all. The loop ends
    // with the 76-byte prefix, which still loses the byte holding the top row's fifth pixel. The
    // 77-byte prefix lacks nothing but padding and is the accepted case below.
    for (std::size_t n = 0; n + 1 < full.size(); ++n) {
        const std::vector<std::uint8_t> cut(full.begin(), full.begin() + std::ptrdiff_t(n));
        EXPECT_THROW(vcl::bmp::Decode(cut), vcl::EPlatformError) << "prefix of " << n << " bytes";
    }
    const std::vector<std::uint8_t> unpadded(full.begin(), full.end() - 1);
    ExpectPixels(vcl::bmp::Decode(unpadded), {{kBlue, kGreen, kRed, kBlue, kGreen},
                                              {kGreen, kBlue, kRed, kGreen, kBlue},
                                              {kRed, kGreen, kBlue, kRed, kGreen}});
    EXPECT_TRUE(vcl::SamePixels(vcl::bmp::Decode(full), vcl::bmp::Decode(unpadded)));
}

// The seed corpus of the fuzzer holds these fixtures; set the variable to refresh it.
TEST(BmpDecode, HostileFixturesCanSeedTheFuzzer) {
    const auto all = HostileFiles();
    std::set<std::string> names;
    for (const Hostile& h : all) EXPECT_TRUE(names.insert(h.name).second) << "duplicate name " << h.name;
    // Without the variable nothing is written. The directory must exist already, since opening the
    // stream does not create it.
    if (const char* dir = std::getenv("QUORVALE_BMP_CORPUS_OUT")) {
        for (const Hostile& h : all) {
            std::ofstream out(std::filesystem::path(dir) / (h.name + ".bmp"), std::ios::binary);
            out.write(reinterpret_cast<const char*>(h.bytes.data()), std::streamsize(h.bytes.size()));
            EXPECT_TRUE(out.good()) << h.name;
        }
    }
}

// ---- uncompressed pictures ------------------------------------------------------------

TEST(BmpDecode, TwentyFourBitBottomUpAndTopDown) {
    File f;
    f.width = 2;
    f.height = 2;
    // Stored first: bottom row (blue, red); then top row (green, white). Two padding bytes each.
    f.pixels = {255, 0, 0, 0, 0, 255, 0xAA, 0xAA, 0, 255, 0, 255, 255, 255, 0xAA, 0xAA};
    ExpectPixels(DecodeFile(f), {{kGreen, vcl::clWhite}, {kBlue, kRed}});
    f.height = -2;
    ExpectPixels(DecodeFile(f), {{kBlue, kRed}, {kGreen, vcl::clWhite}});
}

TEST(BmpDecode, LastRowMayLackItsPadding) {
    File f;
    f.width = 1;
    f.height = 2;
    f.pixels = {0, 0, 255, 0, 255, 0, 0};  // top row's padding missing
    ExpectPixels(DecodeFile(f), {{kBlue}, {kRed}});
}

TEST(BmpDecode, IndexedDepthsReadLeftmostPixelFromHighBits) {
    struct Case {
        std::uint16_t bits;
        std::vector<std::uint8_t> row;  // one row, padded to 4 bytes
    };
    // Pixels: indices 1,0,2,3,1,0,0,1,2 (2 levels for 1 bit: 1,0,0,1,1,0,0,1,0).
    const std::vector<TColor> pal = {kRed, kGreen, kBlue, kGray};
    // Nine pixels make the depths below 8 bits start a further byte. At 2 bits, 0x4B is 01 00 10
    // 11 and gives 1, 0, 2, 3; read from the low end it would give 3, 2, 0, 1.
    const Case cases[] = {
        {1, {0x99, 0x00, 0, 0}},
        {2, {0x4B, 0x41, 0x80, 0}},
        {4, {0x10, 0x23, 0x10, 0x01, 0x20, 0, 0, 0}},
        {8, {1, 0, 2, 3, 1, 0, 0, 1, 2, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        File f;
        f.width = 9;
        f.bitCount = c.bits;
        // At 4 and 8 bits the table is shorter than the depth could index, and colorsUsed stays 0.
        // Such a file is accepted as long as its pixels stay inside the table.
        f.palette.assign(pal.begin(), pal.begin() + (c.bits == 1 ? 2 : 4));
        f.pixels = c.row;
        if (c.bits == 1) {
            ExpectPixels(DecodeFile(f), {{kGreen, kRed, kRed, kGreen, kGreen, kRed, kRed, kGreen, kRed}});
        } else {
            ExpectPixels(DecodeFile(f), {{kGreen, kRed, kBlue, kGray, kGreen, kRed, kRed, kGreen, kBlue}});
        }
    }
}

TEST(BmpDecode, ColourTableVariants) {
    File f;
    f.width = 2;
    f.bitCount = 8;
    f.palette = {kRed, kGreen, kBlue};
    f.pixels = {2, 1, 0, 0};
    {
        SCOPED_TRACE("gap before pixels, offset honoured");
        File g = f;
        g.gap = 37;
        ExpectPixels(DecodeFile(g), {{kBlue, kGreen}});
    }
    {
        SCOPED_TRACE("more colours declared than 8 bits can index: the first 256 count");
        File g = f;
        g.palette.resize(300, kGray);
        g.colorsUsed = 300;
        ExpectPixels(DecodeFile(g), {{kBlue, kGreen}});
    }
    {
        SCOPED_TRACE("used count smaller than the stored table limits the indices");
        File g = f;
        // Index 2 has an entry in the file but lies outside the two declared, so it is refused;
        // the next row uses only 1 and 0.
        g.colorsUsed = 2;
        EXPECT_THROW(DecodeFile(g), vcl::EPlatformError);
        g.pixels = {1, 0, 0, 0};
        ExpectPixels(DecodeFile(g), {{kGreen, kRed}});
    }
    {
        SCOPED_TRACE("fields nobody needs hold nonsense");
        File g = f;
        g.fileSizeField = 0x7FFFFFFF;
        g.imageSizeField = 0x7FFFFFF0;
        ExpectPixels(DecodeFile(g), {{kBlue, kGreen}});
    }
}

TEST(BmpDecode, OldAndNewHeaders) {
    struct Case {
        const char* name;
        std::uint32_t headerSize;
    };
    // The header size decides which fields exist. With 12, dimensions take 16 bits and colour
    // entries three bytes; with 16, the header ends before the compression field; with 24, before
    // the used-colour count. The picture must come out the same without them.
    for (const Case c : {Case{"OS/2 1.x core", 12}, Case{"OS/2 2.x shortest", 16}, Case{"OS/2 2.x partial", 24},
                         Case{"OS/2 2.x full", 64}, Case{"V3", 40}, Case{"V4", 108}, Case{"V5", 124}}) {
        SCOPED_TRACE(c.name);
        File f;
        f.headerSize = c.headerSize;
        f.width = 3;
        f.height = 2;
        f.bitCount = 4;
        f.palette = {kRed, kGreen, kBlue};
        f.pixels = {0x01, 0x20, 0, 0, 0x22, 0x10, 0, 0};
        ExpectPixels(DecodeFile(f), {{kBlue, kBlue, kGreen}, {kRed, kGreen, kBlue}});
    }
}

TEST(BmpDecode, SixteenBitsScaleEachChannelToNearest) {
    File f;
    f.width = 4;
    f.bitCount = 16;
    // 5-5-5 default: (v * 255 + 15) / 31. 3 -> 25 (shifting would give 24), 31 -> 255; top bit ignored.
    f.pixels = {0x03, 0x00, 0x60, 0x00, 0xFF, 0xFF, 0x00, 0x7C};
    ExpectPixels(DecodeFile(f), {{RGBColor(0, 0, 25), RGBColor(0, 25, 0), vcl::clWhite, RGBColor(255, 0, 0)}});

    // 5-6-5 masks: green 6 bits, (v * 255 + 31) / 63; 1 -> 4, 62 -> 251.
    File g = BitFields(16, {0xF800, 0x07E0, 0x001F}, {0x20, 0x00, 0xC0, 0x07, 0x01, 0xF8, 0x00, 0x00});
    g.width = 4;
    ExpectPixels(DecodeFile(g), {{RGBColor(0, 4, 0), RGBColor(0, 251, 0), RGBColor(255, 0, 8), vcl::clBlack}});

    // Odd widths: 1 red bit, 3 green bits, 2 blue bits.
    File h = BitFields(16, {0x0020, 0x001C, 0x0003}, {0x25, 0x00, 0x0A, 0x00});
    // Half the channel's maximum is added before dividing, whatever its width. 0x25 is 1 001 01 in
    // bits: red 1 of 1 gives 255, green 1 of 7 gives (255 + 3) / 7 = 36, blue 1 of 3 gives (255 +
    // 1) / 3 = 85.
    h.width = 2;
    ExpectPixels(DecodeFile(h), {{RGBColor(255, 36, 85), RGBColor(0, 73, 170)}});
}

TEST(BmpDecode, ThirtyTwoBits) {
    {
        SCOPED_TRACE("plain: blue, green, red, unused byte ignored");
        File f;
        f.width = 2;
        f.bitCount = 32;
        f.pixels = {10, 20, 30, 0xFF, 40, 50, 60, 0x80};
        ExpectPixels(DecodeFile(f), {{RGBColor(30, 20, 10), RGBColor(60, 50, 40)}});
    }
    {
        SCOPED_TRACE("masks in an unusual order");
        // Read low byte first, the pixel is 0x140A1E77: the red mask picks 30, the green 20 and
        // the blue 10. No mask covers 0x77, so it has no effect.
        File f = BitFields(32, {0x0000FF00, 0xFF000000, 0x00FF0000}, {0x77, 30, 10, 20});
        ExpectPixels(DecodeFile(f), {{RGBColor(30, 20, 10)}});
    }
    {
        SCOPED_TRACE("channels wider than 8 bits: 10-10-10 and 2 unused");
        // red 1023, green 512, blue 1.
        const std::uint32_t v = (1023u << 20) | (512u << 10) | 1u;
        File f = BitFields(32, {0x3FF00000, 0x000FFC00, 0x000003FF},
                           {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)});
        ExpectPixels(DecodeFile(f), {{RGBColor(255, 128, 0)}});
    }
    {
        SCOPED_TRACE("alpha bit fields, masks inside a V5 header, alpha ignored");
        File f = BitFields(32, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, {1, 2, 3, 0});
        // With this size the fixture writes the masks inside the header, from offset 54, instead
        // of after it. The pixel's alpha byte is 0, yet its colour must come out unchanged.
        f.headerSize = 124;
        ExpectPixels(DecodeFile(f), {{RGBColor(3, 2, 1)}});
    }
    {
        SCOPED_TRACE("four masks after a 40-byte header (compression 6)");
        File f = BitFields(32, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, {1, 2, 3, 0});
        f.compression = 6;
        ExpectPixels(DecodeFile(f), {{RGBColor(3, 2, 1)}});
    }
}

// ---- RLE ------------------------------------------------------------------------------

const TColor R = kRed;    // colour-table entry 0: what skipped pixels show
const TColor G = kGreen;  // entry 1

// Streams draw from the bottom row up. A pair is a count and an index; a zero count starts an
// escape: 0 ends the line, 1 ends the bitmap, 2 moves right and up by the next two bytes, and 3 or
// more is a literal of that many pixels, padded to an even number of bytes.
TEST(BmpRle, Rle8RunsLiteralsAndEscapes) {
    struct Case {
        const char* name;
        int width, height;
        std::vector<std::uint8_t> stream;
        std::vector<std::vector<TColor>> rows;
    };
    // In the delta case one green pixel leaves the position at column 1 of the bottom row; moving
    // by 2 and 1 reaches column 3 of the middle row. The position may rest at the start of the row
    // just past the top if nothing is drawn there. Unlike uncompressed data, a stream that breaks
    // off is accepted: what was drawn stays.
    const Case cases[] = {
        {"runs and end of line", 4, 2, {4, 1, 0, 0, 1, 1, 2, 0, 0, 1}, {{G, R, R, R}, {G, G, G, G}}},
        {"literal of odd length is padded", 4, 1, {0, 3, 1, 0, 1, 0, 1, 1, 0, 1}, {{G, R, G, G}}},
        {"literal of even length has no pad", 4, 1, {0, 4, 1, 1, 0, 1, 0, 1}, {{G, G, R, G}}},
        {"delta skips pixels and rows", 4, 3, {1, 1, 0, 2, 2, 1, 1, 1, 0, 1}, {{R, R, R, R}, {R, R, R, G}, {G, R, R, R}}},
        {"run exactly to row end", 3, 2, {3, 1, 0, 0, 3, 1, 0, 0, 0, 1}, {{G, G, G}, {G, G, G}}},
        {"end of bitmap early", 2, 3, {2, 1, 0, 1, 2, 1}, {{R, R}, {R, R}, {G, G}}},
        {"data ends without end of bitmap", 2, 2, {1, 1}, {{R, R}, {G, R}}},
        {"data ends inside a literal", 4, 1, {0, 4, 1, 1}, {{G, G, R, R}}},
        {"data ends inside a delta", 2, 2, {1, 1, 0, 2, 1}, {{R, R}, {G, R}}},
        {"no data at all", 2, 1, {}, {{R, R}}},
        {"delta to just past the last row", 2, 2, {2, 1, 0, 0, 0, 2, 0, 1, 0, 1}, {{R, R}, {G, G}}},
        {"end of line after the last row, then end of bitmap", 1, 1, {1, 1, 0, 0, 0, 1}, {{G}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectPixels(DecodeFile(Rle8(c.width, c.height, c.stream)), c.rows);
    }
}

// A run's byte holds two indices used in turn, high nibble first. Literals are padded by their
// byte count, not their pixel count: three nibbles fill two bytes and need no pad, while five fill
// three and get one.
TEST(BmpRle, Rle4AlternatesNibbles) {
    const TColor B = kBlue;  // entry 2
    struct Case {
        const char* name;
        int width;
        std::vector<std::uint8_t> stream;
        std::vector<TColor> row;
    };
    const Case cases[] = {
        {"odd run alternates high then low", 5, {5, 0x12, 0, 1}, {G, B, G, B, G}},
        {"literal of 3 nibbles takes 2 bytes, no pad", 5, {0, 3, 0x21, 0x20, 2, 0x11, 0, 1}, {B, G, B, G, G}},
        {"literal of 5 nibbles takes 3 bytes, padded to 4", 6, {0, 5, 0x12, 0x01, 0x20, 0x00, 1, 0x20, 0, 1}, {G, B, R, G, B, B}},
        {"literal of 4 nibbles takes 2 bytes, no pad", 4, {0, 4, 0x21, 0x02, 0, 1}, {B, G, R, B}},
        {"delta then run", 5, {0, 2, 3, 0, 2, 0x11, 0, 1}, {R, R, R, G, G}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        File f = Rle4(c.width, 1, c.stream);
        f.palette = {R, G, B};
        ExpectPixels(DecodeFile(f), {c.row});
    }
}

}  // namespace
