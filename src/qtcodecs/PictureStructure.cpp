#include "PictureStructure.h"

#include <algorithm>

namespace qv {

namespace {

int Be16(std::span<const std::uint8_t> b, std::size_t at) { return (b[at] << 8) | b[at + 1]; }
int Le16(std::span<const std::uint8_t> b, std::size_t at) { return b[at] | (b[at + 1] << 8); }

void Declare(PictureStructure& s, std::int64_t w, std::int64_t h) {
    if (w * h > s.width * s.height) {
        s.width = w;
        s.height = h;
    }
}

}  // namespace

PictureStructure InspectJpeg(std::span<const std::uint8_t> b) {
    PictureStructure s;
    const std::size_t n = b.size();
    if (n < 2 || b[0] != 0xFF || b[1] != 0xD8) return s;
    std::size_t at = 2;
    for (;;) {
        // A marker: 0xFF (any number of fill bytes) and its code.
        if (at >= n || b[at] != 0xFF) return s;
        while (at < n && b[at] == 0xFF) ++at;
        if (at >= n) return s;
        const std::uint8_t code = b[at++];
        if (code == 0xD9) {
            s.complete = true;
            return s;
        }
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) continue;  // no length
        if (code == 0x00) return s;
        if (n - at < 2) return s;
        const std::size_t length = std::size_t(Be16(b, at));
        if (length < 2 || n - at < length) return s;
        const bool frame = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
        if (frame && length >= 7) Declare(s, Be16(b, at + 5), Be16(b, at + 3));
        at += length;
        if (code != 0xDA) continue;
        // Entropy-coded data: runs to the first 0xFF that is neither a stuffed zero nor a
        // restart marker.
        for (;;) {
            const auto* ff = std::find(b.data() + at, b.data() + n, std::uint8_t(0xFF));
            at = std::size_t(ff - b.data());
            if (at + 1 >= n) return s;
            const std::uint8_t next = b[at + 1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                at += 2;
                continue;
            }
            break;  // at the next marker (fill bytes included)
        }
    }
}

PictureStructure InspectGif(std::span<const std::uint8_t> b) {
    PictureStructure s;
    const std::size_t n = b.size();
    if (n < 13 || b[0] != 'G' || b[1] != 'I' || b[2] != 'F') return s;
    Declare(s, Le16(b, 6), Le16(b, 8));
    std::size_t at = 13;
    if (b[10] & 0x80) at += 3u << ((b[10] & 7) + 1);
    // Data sub-blocks: a size byte and that many bytes, until a size of zero.
    auto subBlocks = [&]() {
        for (;;) {
            if (at >= n) return false;
            const std::size_t size = b[at++];
            if (size == 0) return true;
            if (n - at < size) return false;
            at += size;
        }
    };
    int images = 0;
    for (;;) {
        if (at > n) return s;
        if (at == n) {  // ended after a whole block, without the trailer
            s.complete = images > 0;
            return s;
        }
        const std::uint8_t kind = b[at++];
        if (kind == 0x3B) {
            s.complete = images > 0;
            return s;
        }
        if (kind == 0x21) {
            if (at >= n) return s;
            ++at;  // label
            if (!subBlocks()) return s;
        } else if (kind == 0x2C) {
            if (n - at < 9) return s;
            Declare(s, Le16(b, at + 4), Le16(b, at + 6));
            const std::uint8_t flags = b[at + 8];
            at += 9;
            if (flags & 0x80) {
                const std::size_t table = 3u << ((flags & 7) + 1);
                if (n - at < table) return s;
                at += table;
            }
            if (at >= n) return s;
            ++at;  // smallest code size
            if (!subBlocks()) return s;
            ++images;
        } else {
            // Not a GIF block: the toolkit's reader decides what to make of it.
            s.complete = true;
            return s;
        }
    }
}

}  // namespace qv
