#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "BmpCodec.h"
#include "BmpLayout.h"
#include "BmpRle.h"
#include "BothAtOnce.h"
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

// Turns the stored rows of the uncompressed encodings into 24-bit rows.
class RowDecoder {
public:
    explicit RowDecoder(const Layout& l) : l_(l), masked_(l.bitCount == 16 || (l.bitCount == 32 && !IsByteLayout(l))) {
        if (masked_) scale_ = {ChannelScale(l.masks[0]), ChannelScale(l.masks[1]), ChannelScale(l.masks[2])};
    }

    void Decode(const std::uint8_t* src, std::uint8_t* dst) const {
        const Layout& l = l_;
        if (l.bitCount == 24) {
            std::memcpy(dst, src, std::size_t(l.width) * 3);
        } else if (l.bitCount <= 8) {
            DecodeIndexedRow(l, src, dst);
        } else if (!masked_) {
            // 32 bits in blue, green, red, unused order.
            for (int x = 0; x < l.width; ++x) std::memcpy(dst + std::size_t(x) * 3, src + std::size_t(x) * 4, 3);
        } else {
            const int step = l.bitCount / 8;
            for (int x = 0; x < l.width; ++x) {
                const std::uint8_t* p = src + std::size_t(x) * step;
                const std::uint32_t v = step == 2 ? detail::Get16(p) : detail::Get32(p);
                std::uint8_t* out = dst + std::size_t(x) * 3;
                out[0] = scale_[2](v);
                out[1] = scale_[1](v);
                out[2] = scale_[0](v);
            }
        }
    }

private:
    const Layout& l_;
    bool masked_;
    std::vector<ChannelScale> scale_;
};

bool Compressed(const Layout& l) { return l.encoding == detail::Encoding::Rle8 || l.encoding == detail::Encoding::Rle4; }

// Picture row of the stored row (files keep the bottom row first unless top-down).
std::size_t PictureRow(const Layout& l, std::uint64_t stored) {
    return std::size_t(l.topDown ? stored : std::uint64_t(l.height) - 1 - stored);
}

// Reads exactly size bytes at offset, or fails with "Bitmap image is not valid" (a file that
// shrank since it was opened).
void ReadAt(int fd, std::uint64_t offset, std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, data + done, size - done, off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) RaiseInvalidBitmap();
        done += std::size_t(n);
    }
}

// 24-bit stored rows first..last-1 go from the file straight into the bitmap's rows, padding
// into a scratch area, many rows a call; no copy of the pixel data anywhere else.
void ReadRows24(int fd, const Layout& l, std::uint8_t* bits, std::size_t rowBytes, std::uint64_t firstRow, std::uint64_t lastRow) {
    const std::size_t pad = std::size_t(l.rowSize) - rowBytes;  // 0 to 3
    std::uint8_t scratch[4];
    constexpr int kRowsPerCall = 500;  // two vectors a row stay below IOV_MAX
    iovec iov[2 * kRowsPerCall];
    for (std::uint64_t first = firstRow; first < lastRow; first += kRowsPerCall) {
        const std::uint64_t last = std::min<std::uint64_t>(lastRow, first + kRowsPerCall);
        int count = 0;
        std::size_t total = 0;
        for (std::uint64_t s = first; s < last; ++s) {
            iov[count++] = {bits + PictureRow(l, s) * rowBytes, rowBytes};
            total += rowBytes;
            // The last row may lack its padding.
            if (pad > 0 && s + 1 < std::uint64_t(l.height)) {
                iov[count++] = {scratch, pad};
                total += pad;
            }
        }
        const std::uint64_t offset = l.pixelOffset + first * l.rowSize;
        ssize_t n;
        do {
            n = ::preadv(fd, iov, count, off_t(offset));
        } while (n < 0 && errno == EINTR);
        if (n == ssize_t(total)) continue;
        if (n <= 0) RaiseInvalidBitmap();
        // A partial read (a signal, or a file that shrank): the rest row by row.
        std::uint64_t at = offset;
        for (int i = 0; i < count; ++i) {
            auto* base = static_cast<std::uint8_t*>(iov[i].iov_base);
            const std::size_t len = iov[i].iov_len;
            const std::uint64_t doneHere =
                std::uint64_t(n) > at - offset ? std::min<std::uint64_t>(len, std::uint64_t(n) - (at - offset)) : 0;
            if (doneHere < len) ReadAt(fd, at + doneHere, base + doneHere, len - std::size_t(doneHere));
            at += len;
        }
    }
}

// Pictures up to this size are read whole in one plain read.
constexpr std::uint64_t kReadWholeUpTo = std::uint64_t(1) << 20;

// All 24-bit rows. A large picture's memory is fresh, and the kernel clears each page when the
// read first writes it, which costs more than the copy itself; from kReadInTwoFrom bytes on,
// a second thread reads the second half of the rows, so both halves are cleared and filled at
// once. Where no thread can be had, this thread reads it all.
void ReadRows24(int fd, const Layout& l, TBitmap& bitmap) {
    const std::size_t rowBytes = bitmap.RowBytes();
    std::uint8_t* bits = bitmap.Bits();
    const std::uint64_t rows = std::uint64_t(l.height);
    if (rows > 0 && rows * rowBytes <= kReadWholeUpTo) {
        // A small picture in one plain read, then row by row in memory: cheaper than the kernel
        // scattering a few hundred short rows.
        const std::size_t stride = std::size_t(l.rowSize);
        std::vector<std::uint8_t> stored(std::size_t(rows) * stride - (stride - rowBytes));  // the last row may lack its padding
        ReadAt(fd, l.pixelOffset, stored.data(), stored.size());
        for (std::uint64_t s = 0; s < rows; ++s)
            std::memcpy(bits + PictureRow(l, s) * rowBytes, stored.data() + s * stride, rowBytes);
        return;
    }
    if (rows < 2 || rows * rowBytes < kReadInTwoFrom) {
        ReadRows24(fd, l, bits, rowBytes, 0, rows);
        return;
    }
    const std::uint64_t half = rows / 2;
    BothAtOnce([&] { ReadRows24(fd, l, bits, rowBytes, 0, half); },
               [&] { ReadRows24(fd, l, bits, rowBytes, half, rows); });
}

// Other uncompressed depths: stored rows through a buffer of about 1 MiB.
void ReadRowsDecoded(int fd, const Layout& l, TBitmap& bitmap, std::uint64_t fileSize) {
    const RowDecoder decode(l);
    const std::size_t rowBytes = bitmap.RowBytes();
    const std::uint64_t perChunk = std::max<std::uint64_t>(1, (std::uint64_t(1) << 20) / l.rowSize);
    std::vector<std::uint8_t> chunk(std::size_t(perChunk * l.rowSize));
    std::uint8_t* bits = bitmap.Bits();
    for (std::uint64_t first = 0; first < std::uint64_t(l.height); first += perChunk) {
        const std::uint64_t rows = std::min<std::uint64_t>(perChunk, std::uint64_t(l.height) - first);
        const std::uint64_t offset = l.pixelOffset + first * l.rowSize;
        // Up to the end of the file: the last row may lack its padding (the layout proved the
        // pixel bytes themselves are there).
        const std::uint64_t want = std::min<std::uint64_t>(rows * l.rowSize, fileSize - offset);
        ReadAt(fd, offset, chunk.data(), std::size_t(want));
        for (std::uint64_t r = 0; r < rows; ++r)
            decode.Decode(chunk.data() + r * l.rowSize, bits + PictureRow(l, first + r) * rowBytes);
    }
}

// A whole file's bytes. Files up to 1 MiB (gallery parts come by the hundred) go into one
// buffer kept for the next, so reading them takes no fresh memory.
class WholeFile {
public:
    WholeFile(int fd, std::uint64_t size, const std::string& hostPath) : size_(std::size_t(size)) {
        static thread_local std::unique_ptr<std::uint8_t[]> kept;
        static thread_local std::size_t keptSize = 0;
        try {
            if (size <= kKeep) {
                if (keptSize < size_) {
                    kept.reset();
                    kept.reset(new std::uint8_t[size_]);
                    keptSize = size_;
                }
                data_ = kept.get();
            } else {
                own_.reset(new std::uint8_t[size_]);
                data_ = own_.get();
            }
        } catch (const std::bad_alloc&) {
            throw EPlatformError(msg::CannotOpen(hostPath));
        }
        std::size_t done = 0;
        while (done < size_) {
            const ssize_t n = ::pread(fd, data_ + done, size_ - done, off_t(done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) RaiseInvalidBitmap();  // shorter than when it was opened: cut meanwhile
            done += std::size_t(n);
        }
    }
    std::span<const std::uint8_t> Bytes() const { return {data_, size_}; }

private:
    static constexpr std::uint64_t kKeep = std::uint64_t(1) << 20;
    std::size_t size_;
    std::uint8_t* data_ = nullptr;
    std::unique_ptr<std::uint8_t[]> own_;
};

}  // namespace

TBitmap Decode(std::span<const std::uint8_t> file) {
    const Layout l = detail::ReadLayout(file);
    if (Compressed(l)) {
        // Runs may skip pixels, which stay white.
        TBitmap bitmap(l.width, l.height);
        detail::DecodeRle(file, l, bitmap.Bits(), bitmap.RowBytes());
        return bitmap;
    }
    // Every pixel of every row is written below.
    TBitmap bitmap = TBitmap::Unfilled(l.width, l.height);
    std::uint8_t* bits = bitmap.Bits();
    const std::size_t rowBytes = bitmap.RowBytes();
    const RowDecoder decode(l);
    const std::uint8_t* data = file.data() + l.pixelOffset;
    for (int stored = 0; stored < l.height; ++stored)
        decode.Decode(data + std::size_t(stored) * l.rowSize, bits + PictureRow(l, std::uint64_t(stored)) * rowBytes);
    return bitmap;
}

TBitmap DecodeFile(int fd, std::uint64_t fileSize, const std::string& hostPath, std::uint64_t streamFrom) {
    if (fileSize < std::max<std::uint64_t>(streamFrom, 18)) return Decode(WholeFile(fd, fileSize, hostPath).Bytes());
    // Enough for the headers and a palette of most files; a longer head is read on below.
    std::vector<std::uint8_t> head(std::size_t(std::min<std::uint64_t>(fileSize, 4 * 1024)));
    ReadAt(fd, 0, head.data(), head.size());
    const std::uint64_t headBytes = detail::HeadBytesNeeded(head, fileSize);
    // Pixels far into the file: simply read it.
    if (headBytes > std::max<std::uint64_t>(streamFrom, 64 * 1024)) return Decode(WholeFile(fd, fileSize, hostPath).Bytes());
    if (headBytes > head.size()) {
        const std::size_t had = head.size();
        head.resize(std::size_t(headBytes));
        ReadAt(fd, had, head.data() + had, head.size() - had);
    }
    const Layout l = detail::ReadLayout(head, fileSize);
    if (Compressed(l)) return Decode(WholeFile(fd, fileSize, hostPath).Bytes());
    TBitmap bitmap = TBitmap::Unfilled(l.width, l.height);
    if (l.bitCount == 24) ReadRows24(fd, l, bitmap);
    else ReadRowsDecoded(fd, l, bitmap, fileSize);
    return bitmap;
}

}  // namespace vcl::bmp
