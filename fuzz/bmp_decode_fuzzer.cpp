// Feeds arbitrary bytes to the BMP decoder. A refusal is fine; anything else (a crash, a
// sanitizer report, another exception, a picture that does not survive encode + decode) is
// a finding. The same bytes also go through the decoder that reads a file's rows straight
// into the bitmap: it must agree with the in-memory decoder, and, told the file is longer
// than it is (as when another process cuts it after it was opened), refuse it or still agree.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzFilters.h"
#include "platform/BmpCodec.h"
#include "platform/Errors.h"

namespace {

// An in-memory file holding the input; -1 where none can be made.
int FileOf(const std::uint8_t* data, std::size_t size) {
    static const int fd = ::memfd_create("bmp", MFD_CLOEXEC);
    if (fd < 0 || ::ftruncate(fd, 0) != 0) return -1;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, data + done, size - done, off_t(done));
        if (n <= 0) return -1;
        done += std::size_t(n);
    }
    return fd;
}

// The picture from the file's rows, or an empty bitmap with refused set.
vcl::TBitmap FromFile(int fd, std::uint64_t claimed, bool& refused) {
    refused = false;
    try {
        return vcl::bmp::DecodeFile(fd, claimed, "fuzz", 0);
    } catch (const vcl::EPlatformError&) {
        refused = true;
        return vcl::TBitmap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (fuzz::BmpDeclaresHugePicture(data, size)) return -1;  // -1: keep out of the corpus
    vcl::TBitmap picture;
    bool refused = false;
    try {
        picture = vcl::bmp::Decode(std::span<const std::uint8_t>(data, size));
    } catch (const vcl::EPlatformError&) {
        refused = true;
    }
    const int fd = FileOf(data, size);
    if (fd >= 0) {
        bool fileRefused = false;
        const vcl::TBitmap fromFile = FromFile(fd, size, fileRefused);
        if (fileRefused != refused || (!refused && !vcl::SamePixels(picture, fromFile))) __builtin_trap();
        const std::uint64_t longer = size + 1 + (size > 0 ? data[size - 1] % 200 : 0);
        const vcl::TBitmap cut = FromFile(fd, longer, fileRefused);
        if (!fileRefused && !refused && !vcl::SamePixels(picture, cut)) __builtin_trap();
    }
    if (refused) return 0;
    if (picture.Empty() || picture.Width() <= 0 || picture.Height() <= 0) __builtin_trap();
    const vcl::TBitmap again = vcl::bmp::Decode(vcl::bmp::Encode(picture));
    if (!vcl::SamePixels(picture, again)) __builtin_trap();
    return 0;
}
