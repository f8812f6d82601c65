#include "RawWorkFile.h"

#include <array>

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
    const bool layout = header[0] == 'B' && header[1] == 'M' && U32(header, 10) == kRawHeaderBytes &&
                        std::int32_t(U32(header, 18)) == kWorkWidth && std::int32_t(U32(header, 22)) == kWorkHeight &&
                        U16(header, 28) == 24 && U32(header, 30) == 0;
    if (!layout) vcl::RaiseInvalidBitmap();
    return header;
}

// A pixel row of a work file is read whole, not a byte at a time through the stream.
constexpr std::size_t kRowBytes = std::size_t(kWorkWidth) * 3;

void ReadMask(vcl::ByteReader& file, Grid& grid) {
    std::array<std::uint8_t, kRowBytes> row;
    for (int y = 0; y < kWorkHeight; ++y) {
        const std::size_t got = file.Read(row.data(), kRowBytes);
        for (int x = 0; x < kWorkWidth; ++x) {
            // A cell takes the last of its three bytes; past the end of a file cut short, the
            // end-of-file mark, as reading byte by byte gives it.
            const std::size_t at = std::size_t(x) * 3 + 2;
            grid[std::size_t(x)][std::size_t(y)] = at < got ? std::int32_t(row[at]) : vcl::ByteReader::kEndOfFile;
        }
    }
}

void AppendLabels(std::vector<std::uint8_t>& file, const Grid& grid) {
    const std::size_t start = file.size();
    file.resize(start + kRowBytes * kWorkHeight);
    for (int y = 0; y < kWorkHeight; ++y) {
        std::uint8_t* row = file.data() + start + std::size_t(y) * kRowBytes;
        for (int x = 0; x < kWorkWidth; ++x) {
            const auto low = std::uint8_t(grid[std::size_t(x)][std::size_t(y)] & 0xFF);
            row[std::size_t(x) * 3] = row[std::size_t(x) * 3 + 1] = row[std::size_t(x) * 3 + 2] = low;
        }
    }
}

}  // namespace qv
