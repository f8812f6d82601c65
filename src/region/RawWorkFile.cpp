#include "RawWorkFile.h"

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

void ReadMask(vcl::ByteReader& file, Grid& grid) {
    for (int y = 0; y < kWorkHeight; ++y) {
        for (int x = 0; x < kWorkWidth; ++x) {
            std::int32_t cell = 0;
            for (int channel = 0; channel < 3; ++channel) cell = file.ReadByte();
            grid[std::size_t(x)][std::size_t(y)] = cell;
        }
    }
}

void WriteLabels(vcl::ByteWriter& file, const Grid& grid) {
    for (int y = 0; y < kWorkHeight; ++y) {
        for (int x = 0; x < kWorkWidth; ++x) {
            const auto low = std::uint8_t(grid[std::size_t(x)][std::size_t(y)] & 0xFF);
            file.WriteByte(low);
            file.WriteByte(low);
            file.WriteByte(low);
        }
    }
}

}  // namespace qv
