#include "RawWorkFile.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "image/WorkFiles.h"
#include "platform/Errors.h"

namespace qv {

namespace {

std::uint32_t U16(const RawHeader& h, int at) { return std::uint32_t(h[at]) | std::uint32_t(h[at + 1]) << 8; }
std::uint32_t U32(const RawHeader& h, int at) { return U16(h, at) | U16(h, at + 2) << 16; }

}  // namespace

RawHeader ReadWorkFileHeader(vcl::ByteReader& file) {
    RawHeader header{};
    if (file.Size() < kRawFileBytes) vcl::RaiseInvalidBitmap();
    for (auto& b : header) {
        const int v = file.ReadByte();
        if (v < 0) vcl::RaiseInvalidBitmap();  // shrank since it was opened
        b = std::uint8_t(v);
    }
    if (!HasWorkFileLayout(header)) vcl::RaiseInvalidBitmap();
    return header;
}

bool HasWorkFileLayout(const RawHeader& header) {
    return header[0] == 'B' && header[1] == 'M' && U32(header, 10) == kRawHeaderBytes &&
           std::int32_t(U32(header, 18)) == kWorkWidth && std::int32_t(U32(header, 22)) == kWorkHeight &&
           U16(header, 28) == 24 && U32(header, 30) == 0;
}

// A pixel row of a work file is read whole, not a byte at a time through the stream.
constexpr std::size_t kRowBytes = std::size_t(kWorkWidth) * 3;

// Rows go through the grid eight at a time: a grid column's cells lie side by side, so each
// column then takes eight neighbouring cells at once instead of one cell per row.
constexpr int kBlockRows = 8;
static_assert(kWorkHeight % kBlockRows == 0);

void ReadMask(vcl::ByteReader& file, Grid& grid) {
    // All rows in one read; a file cut short leaves the rest unread.
    static thread_local std::array<std::uint8_t, kRowBytes * kWorkHeight> rows;
    MaskFromRows(rows.data(), file.Read(rows.data(), rows.size()), grid);
}

void MaskFromFileBytes(std::span<const std::uint8_t> file, Grid& grid) {
    RawHeader header{};
    if (file.size() < std::size_t(kRawFileBytes)) vcl::RaiseInvalidBitmap();
    std::copy_n(file.begin(), kRawHeaderBytes, header.begin());
    if (!HasWorkFileLayout(header)) vcl::RaiseInvalidBitmap();
    MaskFromRows(file.data() + kRawHeaderBytes, file.size() - kRawHeaderBytes, grid);
}

void MaskFromRows(const std::uint8_t* rows, std::size_t got, Grid& grid) {
    for (int y0 = 0; y0 < kWorkHeight; y0 += kBlockRows) {
        for (int x = 0; x < kWorkWidth; ++x) {
            std::int32_t* cells = grid[std::size_t(x)].data() + y0;
            for (int r = 0; r < kBlockRows; ++r) {
                // A cell takes the last of its three bytes; past the end of a file cut short,
                // the end-of-file mark, as reading byte by byte gives it.
                const std::size_t at = std::size_t(y0 + r) * kRowBytes + std::size_t(x) * 3 + 2;
                cells[r] = at < got ? std::int32_t(rows[at]) : vcl::ByteReader::kEndOfFile;
            }
        }
    }
}

void AppendLabels(std::vector<std::uint8_t>& file, const Grid& grid) {
    const std::size_t start = file.size();
    file.resize(start + kRowBytes * kWorkHeight);
    for (int y0 = 0; y0 < kWorkHeight; y0 += kBlockRows) {
        std::uint8_t* rows = file.data() + start + std::size_t(y0) * kRowBytes;
        for (int x = 0; x < kWorkWidth; ++x) {
            const std::int32_t* cells = grid[std::size_t(x)].data() + y0;
            for (int r = 0; r < kBlockRows; ++r) {
                const auto low = std::uint32_t(cells[r] & 0xFF);
                std::uint8_t* pixel = rows + r * kRowBytes + std::size_t(x) * 3;
                if (x + 1 < kWorkWidth) {
                    // One store of four bytes: the fourth is the next pixel's, written next.
                    const std::uint32_t four = low * 0x01010101u;
                    std::memcpy(pixel, &four, 4);
                } else {
                    pixel[0] = pixel[1] = pixel[2] = std::uint8_t(low);
                }
            }
        }
    }
}

}  // namespace qv
