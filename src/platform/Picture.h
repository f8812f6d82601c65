#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "ByteStream.h"

namespace vcl {

// What a pane holds: nothing, a bitmap, or another kind of graphic (an icon or metafile that
// no decoder turned into a bitmap).
class TPicture {
public:
    enum class Kind { Empty, Bitmap, Other };

    Kind GetKind() const { return kind_; }
    bool IsEmpty() const { return kind_ == Kind::Empty; }
    bool HasBitmap() const { return kind_ == Kind::Bitmap; }
    int Width() const;
    int Height() const;

    // The picture's bitmap. A picture that holds none drops what it held and takes an
    // empty (0 x 0) bitmap.
    TBitmap& Bitmap();
    const TBitmap* BitmapOrNull() const { return kind_ == Kind::Bitmap ? &bitmap_ : nullptr; }
    const std::string& OtherKind() const { return otherKind_; }  // name of a graphic that is not a bitmap

    void Assign(const TBitmap& bitmap);  // keeps its own copy
    void AssignOther(std::string kindName, int width, int height);
    void Clear();

    // Chooses the reader by extension. On failure the picture keeps what it held.
    void LoadFromFile(const std::string& hostPath);
    // Writes a bitmap as a BMP file whatever the extension; an empty picture writes nothing.
    // Flushed to the disk before it replaces the target unless told it is a work file (Atomic).
    void SaveToFile(const std::string& hostPath, ReplaceMode mode = ReplaceMode::Durable) const;
    // Writes a bitmap in the format its name asks for (SavePictureFile); an empty picture or
    // one that holds no bitmap writes nothing.
    void SaveToFileByExtension(const std::string& hostPath) const;

    std::uint64_t Revision() const { return revision_ + (kind_ == Kind::Bitmap ? bitmap_.Revision() : 0); }
    // Changes when the picture is replaced (assigned, loaded, cleared), not when drawn on.
    std::uint64_t Generation() const { return revision_; }

private:
    Kind kind_ = Kind::Empty;
    TBitmap bitmap_;
    std::string otherKind_;
    int otherWidth_ = 0;
    int otherHeight_ = 0;
    std::uint64_t revision_ = 0;
};

// Turns the bytes of a picture file into a bitmap; raises EPlatformError on bad data.
using PictureDecoder = std::function<TBitmap(std::span<const std::uint8_t>)>;

// Formats beyond BMP come from the shell (for example the GUI toolkit's image readers);
// extension without the dot, any case.
void RegisterPictureDecoder(const std::string& extension, PictureDecoder decoder);
bool HasPictureDecoder(const std::string& extension);

// Loads a picture file into a bitmap, choosing the reader by extension, with the platform's
// messages for unknown extensions, missing files and bad data. known as for OpenRegularFile.
TBitmap LoadPictureFile(const std::string& hostPath, KnownAs known = KnownAs::Unknown);

// Writes a bitmap as a BMP file; "Cannot create file %s" on failure. A picture the user saves
// is flushed to the disk before it replaces the target (Durable); the work files, rewritten
// on every change, only replace theirs atomically (Atomic).
void SaveBitmapFile(const TBitmap& bitmap, const std::string& hostPath, ReplaceMode mode = ReplaceMode::Durable);

// Turns a bitmap into the bytes of a picture file; raises EPlatformError when it cannot.
using PictureEncoder = std::function<std::vector<std::uint8_t>(const TBitmap&)>;

// Writers beyond BMP come from the shell, as the readers do; extension without the dot, any case.
void RegisterPictureEncoder(const std::string& extension, PictureEncoder encoder);

// Writes a picture the user saves in the format its name says: a registered writer's format
// for its extensions, BMP for ".bmp" and for a name without a picture extension (the name is
// kept as given). A picture extension that no writer takes (".gif", ".ico", ...) is refused
// before anything is written. An empty bitmap writes nothing.
void SavePictureFile(const TBitmap& bitmap, const std::string& hostPath);
// The message SavePictureFile refuses the name with, or empty when it takes it.
std::string PictureSaveRefusal(const std::string& hostPath);

// File-dialog filter of every format the loader reads.
std::string PictureFilter();
// File-dialog filter of every format SavePictureFile writes.
std::string SavePictureFilter();

}  // namespace vcl
