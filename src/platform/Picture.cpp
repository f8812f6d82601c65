#include "Picture.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "BmpCodec.h"
#include "Errors.h"
#include "FileBytes.h"
#include "Paths.h"

namespace vcl {

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::map<std::string, PictureDecoder>& Decoders() {
    static std::map<std::string, PictureDecoder> decoders;
    return decoders;
}

bool IsMetafile(const std::string& ext) { return ext == "emf" || ext == "wmf"; }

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
    ++revision_;
}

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

void TPicture::LoadFromFile(const std::string& hostPath) { Assign(LoadPictureFile(hostPath)); }

void TPicture::SaveToFile(const std::string& hostPath) const {
    if (kind_ == Kind::Bitmap) SaveBitmapFile(bitmap_, hostPath);
}

void RegisterPictureDecoder(const std::string& extension, PictureDecoder decoder) {
    Decoders()[Lower(extension)] = std::move(decoder);
}

bool HasPictureDecoder(const std::string& extension) {
    const std::string ext = Lower(extension);
    return ext == "bmp" || Decoders().count(ext) > 0;
}

TBitmap LoadPictureFile(const std::string& hostPath) {
    const std::string ext = ExtensionOf(hostPath);
    const std::string lower = Lower(ext);
    if (IsMetafile(lower))
        throw EPlatformError("Metafile pictures (." + ext + ") cannot be opened; choose a bitmap, PNG, JPEG or GIF picture");
    const auto it = Decoders().find(lower);
    if (lower != "bmp" && it == Decoders().end()) throw EPlatformError(msg::UnknownExtension(ext));
    const FileView file(hostPath);
    return lower == "bmp" ? bmp::Decode(file.Bytes()) : it->second(file.Bytes());
}

void SaveBitmapFile(const TBitmap& bitmap, const std::string& hostPath) {
    if (bitmap.Empty()) return;
    const std::vector<std::uint8_t> bytes = bmp::Encode(bitmap);
    WriteFileBytes(hostPath, bytes.data(), bytes.size());
}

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
