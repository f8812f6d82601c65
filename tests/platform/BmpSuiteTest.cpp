/*
 * Decodes each BMP file named in a golden table and compares the result with the recorded size and
 * pixel hash, or checks that the file is refused with the right message. ReadGolden parses the
 * table, ReadAll loads a file, and PixelHash turns a decoded picture into the text form the table
 * holds. One test goes from the files on disk to the table, the other from the table's lines to
 * the files. Both skip when the suite's folder is absent.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/BmpCodec.h"
#include "platform/Errors.h"

namespace {

namespace fs = std::filesystem;

// One line of golden/bmpsuite.tsv (made by golden/make_bmpsuite_golden.py from the suite's
// reference PNGs).
struct Golden {
    std::string file;
    std::string outcome;  // DECODE, REJECT or TOO_LARGE (refused for its declared size)
    std::string size;     // WxH
    std::string hash;     // FNV-1a 64 of the 24-bit rows, top first, as 16 hex digits
};

// A table that can't be opened gives an empty vector, not an error, so both tests assert that it
// holds rows. A line with fewer than four fields leaves the missing ones as empty strings.
std::vector<Golden> ReadGolden() {
    std::ifstream in(fs::path(__FILE__).parent_path() / "golden" / "bmpsuite.tsv");
    std::vector<Golden> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Golden g;
        std::getline(fields, g.file, '\t');
        std::getline(fields, g.outcome, '\t');
        std::getline(fields, g.size, '\t');
        std::getline(fields, g.hash, '\t');
        rows.push_back(g);
    }
    return rows;
}

// The xor comes before the multiplication, as FNV-1a needs, and the product wraps modulo 2^64.
// Padding to 16 digits keeps a hash with leading zeros equal to its text in the table.
std::string PixelHash(const vcl::TBitmap& b) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    const std::uint8_t* p = b.Bits();
    const std::size_t n = b.RowBytes() * std::size_t(b.Height());
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 0x100000001B3ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

fs::path SuiteDir() { return fs::path(QUORVALE_TESTDATA) / "bmpsuite"; }

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(BmpSuite, GoldenTableCoversEverySuiteFile) {
    if (!fs::is_directory(SuiteDir())) GTEST_SKIP() << "BMP suite not found at " << SuiteDir();
    const auto golden = ReadGolden();
    ASSERT_FALSE(golden.empty()) << "golden/bmpsuite.tsv missing or empty";
    std::set<std::string> listed;
    for (const Golden& g : golden) listed.insert(g.file);
    for (const char* folder : {"g", "q", "b", "x"})
        for (const auto& entry : fs::directory_iterator(SuiteDir() / folder)) {
            if (entry.path().extension() != ".bmp") continue;
            EXPECT_TRUE(listed.count(std::string(folder) + "/" + entry.path().filename().string()))
                << entry.path() << " has no line in the golden table";
        }
}

TEST(BmpSuite, EachFileDecodesToItsReferenceOrIsRefused) {
    if (!fs::is_directory(SuiteDir())) GTEST_SKIP() << "BMP suite not found at " << SuiteDir();
    const auto golden = ReadGolden();
    ASSERT_FALSE(golden.empty());
    for (const Golden& g : golden) {
        SCOPED_TRACE(g.file);
        const auto bytes = ReadAll(SuiteDir() / g.file);
        // A listed file that is absent reads as empty and fails here, which covers the direction
        // the first test leaves out.
        ASSERT_FALSE(bytes.empty());
        if (g.outcome == "REJECT" || g.outcome == "TOO_LARGE") {
            try {
                vcl::bmp::Decode(bytes);
                ADD_FAILURE() << "decoded, but must be refused";
            } catch (const vcl::EPlatformError& e) {
                EXPECT_STREQ(e.what(), g.outcome == "REJECT" ? "Bitmap image is not valid" : "The picture is too large to open");
            }
            continue;
        }
        // An unknown outcome word fails here and is not taken for DECODE.
        ASSERT_EQ(g.outcome, "DECODE");
        try {
            const vcl::TBitmap b = vcl::bmp::Decode(bytes);
            // The hash runs over the bytes alone and does not hold the shape, so the size is
            // compared on its own.
            EXPECT_EQ(std::to_string(b.Width()) + "x" + std::to_string(b.Height()), g.size);
            EXPECT_EQ(PixelHash(b), g.hash);
        } catch (const vcl::EPlatformError& e) {
            ADD_FAILURE() << "refused: " << e.what();
        }
    }
}

}  // namespace
