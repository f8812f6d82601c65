// Feeds arbitrary files to the picture loader the way the Open dialog and the galleries do: by
// extension, from a file on disk. The first input byte picks the extension, the rest is the
// file. A refusal with a platform error is fine; a crash, a sanitizer report, another exception
// or a picture that lost what it held on a failed load is a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzFilters.h"
#include "platform/Errors.h"
#include "platform/Picture.h"

#ifdef QUORVALE_WITH_QT_DECODERS
#include <QImageReader>

#include "qtcodecs/QtImageDecoders.h"
#endif

namespace {

// Every reader the loader can pick, plus a metafile and an extension nobody reads.
constexpr const char* kExtensions[] = {"bmp", "png", "jpg", "gif", "ico", "emf", "xyz"};
constexpr std::size_t kExtensionCount = sizeof(kExtensions) / sizeof(kExtensions[0]);

std::string g_folder;

bool WriteWhole(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = (size == 0 || std::fwrite(data, 1, size, f) == size);
    return std::fclose(f) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/quorvale-picture-fuzz.XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    g_folder = pattern;
#ifdef QUORVALE_WITH_QT_DECODERS
    qv::RegisterQtImageDecoders();
    // The toolkit's own cap on a decoded picture; low enough that a header declaring a large
    // picture is refused quickly, as it would be with our own 2^28-pixel limit, without the
    // fuzzer spending its time filling pixels.
    QImageReader::setAllocationLimit(64);
#endif
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return -1;
    const char* ext = kExtensions[data[0] % kExtensionCount];
    const std::uint8_t* file = data + 1;
    const std::size_t fileSize = size - 1;
    if (std::string(ext) == "bmp" && fuzz::BmpDeclaresHugePicture(file, fileSize)) return -1;

    const std::string path = g_folder + "/input." + ext;
    if (!WriteWhole(path, file, fileSize)) std::abort();

    vcl::TPicture picture;
    picture.Assign(vcl::TBitmap(1, 1));
    try {
        picture.LoadFromFile(path);
    } catch (const vcl::EPlatformError&) {
        // A failed load keeps what the picture held.
        if (!picture.HasBitmap() || picture.Width() != 1 || picture.Height() != 1) __builtin_trap();
        return 0;
    }
    if (!picture.HasBitmap() || picture.Width() <= 0 || picture.Height() <= 0) __builtin_trap();
    if (std::int64_t(picture.Width()) * picture.Height() > vcl::kMaxPixels) __builtin_trap();
    return 0;
}
