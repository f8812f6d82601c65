#pragma once

namespace qv {

// While alive, what the toolkit's image libraries print goes nowhere: libpng writes its errors
// straight to the standard error stream, beside the program's own messages. The decoders and
// encoders hold one around each call into a library; nothing of ours prints meanwhile.
class LibraryQuiet {
public:
    LibraryQuiet();
    ~LibraryQuiet();
    LibraryQuiet(const LibraryQuiet&) = delete;
    LibraryQuiet& operator=(const LibraryQuiet&) = delete;

private:
    int saved_ = -1;
};

// Turns off the toolkit's image-reader log categories, so their warnings never reach the
// terminal even outside a LibraryQuiet.
void SilenceImageLibraryLogging();

}  // namespace qv
