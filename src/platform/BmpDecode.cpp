#include <cstring>
#include <vector>

#include "BmpCodec.h"
#include "BmpLayout.h"
#include "BmpRle.h"
#include "Errors.h"

namespace vcl::bmp {

namespace {

using detail::ChannelMask;
using detail::Layout;

// Turns one masked channel into 8 bits, rounding to nearest: (v * 255 + max / 2) / max.
class ChannelScale {
public:
    explicit ChannelScale(const ChannelMask& m) : mask_(m.mask), shift_(m.shift), max_((std::uint64_t(1) << m.bits) - 1) {
        // Channels up to 16 bits get a table; wider ones (rare) are computed.
        if (m.bits <= 16) {
            table_.resize(std::size_t(max_) + 1);
            for (std::uint64_t v = 0; v <= max_; ++v) table_[v] = std::uint8_t((v * 255 + max_ / 2) / max_);
        }
    }
    std::uint8_t operator()(std::uint32_t pixel) const {
        const std::uint32_t v = (pixel & mask_) >> shift_;
        if (!table_.empty()) return table_[v];
        return std::uint8_t((std::uint64_t(v) * 255 + max_ / 2) / max_);
    }

private:
    std::uint32_t mask_;
    int shift_;
    std::uint64_t max_;
    std::vector<std::uint8_t> table_;
};

bool IsByteLayout(const Layout& l) {
    return l.masks[0].mask == 0xFF0000u && l.masks[1].mask == 0xFF00u && l.masks[2].mask == 0xFFu;
}

void DecodeIndexedRow(const Layout& l, const std::uint8_t* src, std::uint8_t* dst) {
    const int bits = l.bitCount;
    const unsigned perByte = 8u / unsigned(bits);
    const unsigned fieldMask = (1u << bits) - 1;
    const unsigned count = unsigned(l.paletteCount);
    const std::uint8_t* pal = l.palette.data();
    for (int x = 0; x < l.width; ++x) {
        unsigned index;
        if (bits == 8) {
            index = src[x];
        } else {
            // Leftmost pixel in the most significant bits.
            const unsigned slot = unsigned(x) % perByte;
            index = (src[unsigned(x) / perByte] >> (8u - unsigned(bits) * (slot + 1))) & fieldMask;
        }
        if (index >= count) RaiseInvalidBitmap();
        std::memcpy(dst + std::size_t(x) * 3, pal + index * 3, 3);
    }
}

}  // namespace

TBitmap Decode(std::span<const std::uint8_t> file) {
    const Layout l = detail::ReadLayout(file);
    TBitmap bitmap(l.width, l.height);
    std::uint8_t* bits = bitmap.Bits();
    const std::size_t rowBytes = bitmap.RowBytes();

    if (l.encoding == detail::Encoding::Rle8 || l.encoding == detail::Encoding::Rle4) {
        detail::DecodeRle(file, l, bits, rowBytes);
        return bitmap;
    }

    const bool masked = l.bitCount == 16 || (l.bitCount == 32 && !IsByteLayout(l));
    std::vector<ChannelScale> scale;
    if (masked) scale = {ChannelScale(l.masks[0]), ChannelScale(l.masks[1]), ChannelScale(l.masks[2])};

    const std::uint8_t* data = file.data() + l.pixelOffset;
    for (int stored = 0; stored < l.height; ++stored) {
        const std::uint8_t* src = data + std::size_t(stored) * l.rowSize;
        std::uint8_t* dst = bits + std::size_t(l.topDown ? stored : l.height - 1 - stored) * rowBytes;
        if (l.bitCount == 24) {
            std::memcpy(dst, src, rowBytes);
        } else if (l.bitCount <= 8) {
            DecodeIndexedRow(l, src, dst);
        } else if (!masked) {
            // 32 bits in blue, green, red, unused order.
            for (int x = 0; x < l.width; ++x) std::memcpy(dst + std::size_t(x) * 3, src + std::size_t(x) * 4, 3);
        } else {
            const int step = l.bitCount / 8;
            for (int x = 0; x < l.width; ++x) {
                const std::uint8_t* p = src + std::size_t(x) * step;
                const std::uint32_t v = step == 2 ? detail::Get16(p) : detail::Get32(p);
                std::uint8_t* out = dst + std::size_t(x) * 3;
                out[0] = scale[2](v);
                out[1] = scale[1](v);
                out[2] = scale[0](v);
            }
        }
    }
    return bitmap;
}

}  // namespace vcl::bmp
