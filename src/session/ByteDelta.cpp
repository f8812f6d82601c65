#include "ByteDelta.h"

#include "UndoValues.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace qv::undo {

namespace {

// Differences larger than this are packed once complete: cheap to pack, since most of their
// bytes are alike, and rare on a drag of the threshold.
constexpr std::size_t kPackAbove = 8 * 1024;

// Compared eight bytes at a time; equal stretches of up to two such words inside a run are
// kept in it: a run's head costs about as much.
constexpr std::size_t kWord = 8;
constexpr std::size_t kJoinGap = 2 * kWord;

void PutNumber(std::vector<std::uint8_t>& out, std::size_t v) {
    while (v >= 0x80) {
        out.push_back(std::uint8_t(v | 0x80));
        v >>= 7;
    }
    out.push_back(std::uint8_t(v));
}

std::size_t GetNumber(const std::uint8_t*& p) {
    std::size_t v = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t b = *p++;
        v |= std::size_t(b & 0x7F) << shift;
        if (!(b & 0x80)) return v;
    }
}

std::uint64_t Word(const std::uint8_t* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// First word from i on (a multiple of kWord) where a and b differ; n8 when none.
std::size_t NextDifferentWord(const std::uint8_t* a, const std::uint8_t* b, std::size_t i, std::size_t n8) {
    while (i + 512 <= n8 && std::memcmp(a + i, b + i, 512) == 0) i += 512;
    while (i + 32 <= n8 && std::memcmp(a + i, b + i, 32) == 0) i += 32;
    while (i < n8 && Word(a + i) == Word(b + i)) i += kWord;
    return std::min(i, n8);
}

}  // namespace

void ByteDelta::Add(std::size_t at, const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
    if (at < end_) throw std::logic_error("byte delta runs out of order");
    if (std::memcmp(a, b, n) == 0) return;  // most stretches looked at are alike: one call says so
    const std::size_t n8 = n / kWord * kWord;
    std::size_t i = NextDifferentWord(a, b, 0, n8);
    while (i < n8) {
        // The run goes on until more than kJoinGap equal bytes in a row (or the end).
        std::size_t last = i, j = i + kWord;
        while (j < n8 && j - last <= kJoinGap) {
            if (Word(a + j) != Word(b + j)) last = j;
            j += kWord;
        }
        AddRun(at + i, a + i, b + i, last + kWord - i);
        i = NextDifferentWord(a, b, last + kWord, n8);
    }
    if (n8 < n && std::memcmp(a + n8, b + n8, n - n8) != 0) AddRun(at + n8, a + n8, b + n8, n - n8);
}

void ByteDelta::AddRun(std::size_t at, const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
    PutNumber(code_, at - end_);
    PutNumber(code_, n);
    const std::size_t from = code_.size();
    code_.resize(from + n);
    std::uint8_t* out = code_.data() + from;
    for (std::size_t k = 0; k < n; ++k) out[k] = std::uint8_t(a[k] ^ b[k]);
    end_ = at + n;
}

void ByteDelta::Settle() {
    if (code_.size() <= kPackAbove) {
        code_.shrink_to_fit();
        return;
    }
    codeSize_ = code_.size();
    packed_ = Pack(code_.data(), code_.size());
    std::vector<std::uint8_t>().swap(code_);  // its room too
}

void ByteDelta::ApplyTo(std::uint8_t* data) const {
    std::vector<std::uint8_t> unpacked;
    if (!packed_.empty()) {
        unpacked.resize(codeSize_);
        Unpack(packed_, unpacked.data(), codeSize_);
    }
    const std::vector<std::uint8_t>& code = packed_.empty() ? code_ : unpacked;
    const std::uint8_t* p = code.data();
    const std::uint8_t* end = p + code.size();
    std::size_t at = 0;
    while (p < end) {
        at += GetNumber(p);
        const std::size_t n = GetNumber(p);
        for (std::size_t k = 0; k < n; ++k) data[at + k] ^= p[k];
        p += n;
        at += n;
    }
}

}  // namespace qv::undo
