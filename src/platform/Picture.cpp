/*
 * Holds a pane's picture and moves pictures between memory and files. Reading and writing pick a
 * codec by the lower-cased extension: BMP is built in, while other formats come from two tables
 * the shell fills by registering. Those tables must be filled before a load, a save or a filter is
 * asked for, since each looks at what is registered at that moment. Every save encodes the whole
 * picture in memory first and then hands the bytes to WriteFileBytes.
 */
#include "Picture.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "BmpCodec.h"
#include "Errors.h"
#include "FileBytes.h"
#include "Paths.h"

namespace vcl {

namespace {

// Goes through unsigned char because tolower is undefined for negative values, which a plain char
// may hold for bytes above 127.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Built on first use, so registering works even while other globals are still being set up. The
// map sorts by extension, which fixes the order in PictureFilter.
std::map<std::string, PictureDecoder>& Decoders() {
    static std::map<std::string, PictureDecoder> decoders;
    return decoders;
}

bool IsMetafile(const std::string& ext) { return ext == "emf" || ext == "wmf"; }

// Writers in the order they were registered, so messages and filters list them as the shell
// ordered them.
std::vector<std::pair<std::string, PictureEncoder>>& Encoders() {
    static std::vector<std::pair<std::string, PictureEncoder>> encoders;
    return encoders;
}

// Expects an extension already in lower case. The pointer reaches into the vector, so registering
// another encoder may invalidate it.
const PictureEncoder* FindEncoder(const std::string& lowerExt) {
    for (const auto& [ext, encoder] : Encoders())
        if (ext == lowerExt) return &encoder;
    return nullptr;
}

// Extensions that name a picture format: a name ending in one of them must hold that format,
// so one we cannot write is refused rather than filled with BMP bytes.
bool IsPictureExtension(const std::string& lowerExt) {
    static const char* const kKnown[] = {"gif",  "ico", "cur",  "emf", "wmf",  "tif",  "tiff", "webp", "png",
                                         "jpg",  "jpeg", "jpe", "jfif", "jp2", "j2k",  "jxl",  "heic", "heif",
                                         "avif", "svg", "svgz", "pbm", "pgm",  "ppm",  "pnm",  "xbm",  "xpm",
                                         "tga",  "pcx", "icns", "psd", "wbmp", "apng", "dds"};
    for (const char* known : kKnown)
        if (lowerExt == known) return true;
    // A format that can be read but is not in the list above counts too, so saving under its name
    // without a writer is refused.
    return Decoders().count(lowerExt) > 0;
}

// The format a file's first bytes show, as a person names it; empty when none we know.
std::string FormatShownBy(const std::vector<std::uint8_t>& b) {
    const auto starts = [&](std::initializer_list<std::uint8_t> sig) {
        // The size is compared first, so a file shorter than the signature is never read past its
        // end.
        return b.size() >= sig.size() && std::equal(sig.begin(), sig.end(), b.begin());
    };
    if (starts({'B', 'M'})) return "BMP";
    if (starts({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})) return "PNG";
    if (starts({0xFF, 0xD8, 0xFF})) return "JPEG";
    if (starts({'G', 'I', 'F', '8'})) return "GIF";
    if (starts({0, 0, 1, 0})) return "icon";
    return "";
}

// Must spell formats as FormatShownBy does, because LoadPictureFile compares the two results:
// "jpg" has to give "JPEG", and "png" becomes "PNG" by upper-casing.
std::string FormatNamedBy(const std::string& lowerExt) {
    if (lowerExt == "jpg" || lowerExt == "jpeg") return "JPEG";
    if (lowerExt == "ico") return "icon";
    std::string upper = lowerExt;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// The last part of a path (after the last slash).
std::string NameOf(const std::string& path) {
    // Both kinds of slash count, so fixed paths and host paths work alike.
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int TPicture::Width() const {
    switch (kind_) {
        case Kind::Bitmap: return bitmap_.Width();
        case Kind::Other: return otherWidth_;
        default: return 0;
    }
}

int TPicture::Height() const {
    switch (kind_) {
        case Kind::Bitmap: return bitmap_.Height();
        case Kind::Other: return otherHeight_;
        default: return 0;
    }
}

// Asking for the bitmap can change the picture: an empty one, or one of another kind, becomes a 0
// x 0 bitmap and its revision rises. Use BitmapOrNull to look without this effect.
TBitmap& TPicture::Bitmap() {
    if (kind_ != Kind::Bitmap) {
        bitmap_ = TBitmap();
        bitmap_.State() = TCanvasState();
        otherKind_.clear();
        otherWidth_ = otherHeight_ = 0;
        kind_ = Kind::Bitmap;
        ++revision_;
    }
    return bitmap_;
}

void TPicture::Assign(const TBitmap& bitmap) {
    bitmap_ = bitmap;
    bitmap_.State() = TCanvasState();  // a new picture brings fresh drawing settings
    kind_ = Kind::Bitmap;
    // Raised on every assignment, even of an identical bitmap, so Generation shows each
    // replacement.
    ++revision_;
}

// Keeps only the name and size of the graphic, not its content, so the save methods write nothing
// for it.
void TPicture::AssignOther(std::string kindName, int width, int height) {
    bitmap_ = TBitmap();
    otherKind_ = std::move(kindName);
    otherWidth_ = width;
    otherHeight_ = height;
    kind_ = Kind::Other;
    ++revision_;
}

void TPicture::Clear() {
    bitmap_ = TBitmap();
    kind_ = Kind::Empty;
    ++revision_;
}

// The file is fully decoded before Assign starts, so an exception from the loader leaves the old
// picture in place.
void TPicture::LoadFromFile(const std::string& hostPath) { Assign(LoadPictureFile(hostPath)); }

void TPicture::SaveToFile(const std::string& hostPath, ReplaceMode mode) const {
    if (kind_ == Kind::Bitmap) SaveBitmapFile(bitmap_, hostPath, mode);
}

void TPicture::SaveToFileByExtension(const std::string& hostPath) const {
    if (kind_ == Kind::Bitmap) SavePictureFile(bitmap_, hostPath);
}

void RegisterPictureDecoder(const std::string& extension, PictureDecoder decoder) {
    // A second decoder for the same extension replaces the first.
    Decoders()[Lower(extension)] = std::move(decoder);
}

bool HasPictureDecoder(const std::string& extension) {
    const std::string ext = Lower(extension);
    return ext == "bmp" || Decoders().count(ext) > 0;
}

TBitmap LoadPictureFile(const std::string& hostPath, KnownAs known) {
    const std::string ext = ExtensionOf(hostPath);
    const std::string lower = Lower(ext);
    // Comes before the table lookup so that metafiles get their own advice instead of the
    // unknown-extension message.
    if (IsMetafile(lower))
        throw EPlatformError("Metafile pictures (." + ext + ") cannot be opened; choose a bitmap, PNG, JPEG or GIF picture");
    const auto it = Decoders().find(lower);
    // A name with no dot at all: "(.)" would read as a damaged extension. (An empty name, as a
    // Reload before any Open gives, keeps the plain message.)
    if (const std::string name = NameOf(hostPath); ext.empty() && !name.empty() && name.find('.') == std::string::npos)
        throw EPlatformError("The file " + hostPath + " has no picture file extension (such as .bmp, .png or .jpg)");
    if (lower != "bmp" && it == Decoders().end()) throw EPlatformError(msg::UnknownExtension(ext));
    // The check above has thrown if no decoder was found, so the iterator is valid here.
    if (lower != "bmp") {
        const std::vector<std::uint8_t> bytes = ReadFileBytes(hostPath);
        try {
            return it->second(bytes);
        } catch (const EPlatformError& e) {
            // A picture of another format under this name (a JPEG saved as .png): said as such.
            const std::string shown = FormatShownBy(bytes);
            // The first error stands when the bytes are unknown or match the name, as for a
            // damaged PNG called .png. PNG bytes under .jpg show "PNG" against "JPEG", so the
            // message gains what the file really is.
            if (shown.empty() || shown == FormatNamedBy(lower)) throw;
            throw EPlatformError(std::string(e.what()) + ": the file is a " + shown + " picture");
        }
    }
    std::int64_t size = 0;
    // BMP files are decoded from the open descriptor rather than from a byte vector as the other
    // formats are.
    const int fd = OpenRegularFile(hostPath, size, known);
    // Closes the descriptor on every way out, including an exception from the decoder.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    return bmp::DecodeFile(fd, std::uint64_t(size), hostPath);
}

void SaveBitmapFile(const TBitmap& bitmap, const std::string& hostPath, ReplaceMode mode) {
    if (bitmap.Empty()) return;
    // Encoding ends before the file is touched, so a failure here leaves the target as it was.
    const std::vector<std::uint8_t> bytes = bmp::Encode(bitmap);
    WriteFileBytes(hostPath, bytes.data(), bytes.size(), mode);
}

void RegisterPictureEncoder(const std::string& extension, PictureEncoder encoder) {
    const std::string ext = Lower(extension);
    for (auto& [known, existing] : Encoders())
        if (known == ext) {
            // Replaced in place, so the extension keeps its position in messages and filters.
            existing = std::move(encoder);
            return;
        }
    Encoders().emplace_back(ext, std::move(encoder));
}

std::string PictureSaveRefusal(const std::string& hostPath) {
    const std::string ext = ExtensionOf(hostPath);
    const std::string lower = Lower(ext);
    // Accepts a name with a writer, .bmp, or an ending that is no picture extension: "notes.v2" is
    // saved as BMP under that very name. What remains is a picture format without a writer.
    if (FindEncoder(lower) || lower == "bmp" || !IsPictureExtension(lower)) return {};
    std::string choices = ".bmp";
    // The last choice is joined with "or", the others with commas: with png and jpg registered
    // this gives ".bmp, .png or .jpg".
    for (std::size_t i = 0; i < Encoders().size(); ++i)
        choices += (i + 1 == Encoders().size() ? " or ." : ", .") + Encoders()[i].first;
    return "Pictures cannot be saved as ." + ext + " files; choose a name ending in " + choices;
}

void SavePictureFile(const TBitmap& bitmap, const std::string& hostPath) {
    if (bitmap.Empty()) return;
    // Registered writers are looked up first, so one registered for "bmp" is used here instead of
    // the built-in encoder.
    if (const PictureEncoder* encoder = FindEncoder(Lower(ExtensionOf(hostPath)))) {
        const std::vector<std::uint8_t> bytes = (*encoder)(bitmap);
        WriteFileBytes(hostPath, bytes.data(), bytes.size());
        return;
    }
    if (const std::string refusal = PictureSaveRefusal(hostPath); !refusal.empty()) throw EPlatformError(refusal);
    SaveBitmapFile(bitmap, hostPath);
}

// Filters are separated by ";;", with the combined one first. With only png registered: "All
// pictures (*.bmp;*.png);;Bitmaps (*.bmp);;png pictures (*.png)".
std::string SavePictureFilter() {
    std::string all = "*.bmp";
    std::string each = "Bitmaps (*.bmp)";
    for (const auto& [ext, encoder] : Encoders()) {
        all += ";*." + ext;
        each += ";;" + ext + " pictures (*." + ext + ")";
    }
    return "All pictures (" + all + ");;" + each;
}

// Same layout as SavePictureFilter, but built from the decoders, so it may offer formats that can
// be opened and not saved.
std::string PictureFilter() {
    std::string all = "*.bmp";
    std::string each = "Bitmaps (*.bmp)";
    for (const auto& [ext, decoder] : Decoders()) {
        all += ";*." + ext;
        each += ";;" + ext + " pictures (*." + ext + ")";
    }
    return "All pictures (" + all + ");;" + each;
}

}  // namespace vcl
