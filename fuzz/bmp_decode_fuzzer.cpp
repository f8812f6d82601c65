// Feeds arbitrary bytes to the BMP decoder. A refusal is fine; anything else (a crash, a
// sanitizer report, another exception, a picture that does not survive encode + decode) is
// a finding.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzFilters.h"
#include "platform/BmpCodec.h"
#include "platform/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (fuzz::BmpDeclaresHugePicture(data, size)) return -1;  // -1: keep out of the corpus
    vcl::TBitmap picture;
    try {
        picture = vcl::bmp::Decode(std::span<const std::uint8_t>(data, size));
    } catch (const vcl::EPlatformError&) {
        return 0;
    }
    if (picture.Empty() || picture.Width() <= 0 || picture.Height() <= 0) __builtin_trap();
    const vcl::TBitmap again = vcl::bmp::Decode(vcl::bmp::Encode(picture));
    if (!vcl::SamePixels(picture, again)) __builtin_trap();
    return 0;
}
