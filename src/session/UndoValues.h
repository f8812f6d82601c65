#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ByteDelta.h"
#include "platform/Controls.h"
#include "platform/Picture.h"

namespace qv::undo {

// The values the undo history takes from the windows and the work folder, compares, packs
// and puts back: a pane, an edit box / list box / scroll bar, a work file.

std::vector<std::uint8_t> Pack(const std::uint8_t* data, std::size_t size);
void Unpack(const std::vector<std::uint8_t>& packed, std::uint8_t* out, std::size_t size);

struct PaneValue {
    vcl::TPicture::Kind kind = vcl::TPicture::Kind::Empty;
    vcl::TBitmap bitmap;                   // shared with the pane (baseline) or a large kept picture
    std::vector<std::uint8_t> packed;  // a small kept picture
    bool isPacked = false;
    // A small kept picture of the same size as the one that replaced it: only where they differ.
    ByteDelta delta;
    bool isDelta = false;
    int width = 0, height = 0;  // of the picture
    vcl::TCanvasState canvas;
    bool transparent = false;
    std::string other;
    int left = 0, top = 0, controlWidth = 0, controlHeight = 0;

    std::size_t Bytes() const {
        if (isDelta) return delta.Bytes();
        if (isPacked) return packed.size();
        return kind == vcl::TPicture::Kind::Bitmap ? std::size_t(width) * std::size_t(height) * 3 : 0;
    }
};

PaneValue Capture(const vcl::TImage& pane);
bool Same(const PaneValue& v, const vcl::TImage& pane);
// Packs a small picture a step keeps; a large one stays shared.
PaneValue PackedIfSmall(PaneValue v);
// What a step keeps of old when now replaced it: only the pixels that differ where both are
// small pictures of one size, else as PackedIfSmall.
PaneValue KeptAgainst(PaneValue old, const PaneValue& now);
// Puts v back; a difference is taken against now, the value it was made against.
void Restore(vcl::TImage& pane, const PaneValue& v, const PaneValue& now);

// The value of an edit box, list box or scroll bar.
struct ControlValue {
    std::string text;
    std::vector<std::string> items;
    int position = 0;
    friend bool operator==(const ControlValue&, const ControlValue&) = default;
    std::size_t Bytes() const {
        std::size_t n = text.size();
        for (const auto& i : items) n += i.size() + sizeof i;
        return n;
    }
};

ControlValue Capture(const vcl::TControl& c);
void Restore(vcl::TControl& c, const ControlValue& v);

struct FileValue {
    bool exists = false;
    bool tooLarge = false;  // there, but more than the history keeps: never put back
    std::vector<std::uint8_t> bytes;
    friend bool operator==(const FileValue&, const FileValue&) = default;
};

// Work files larger than this are not kept (a stray huge file at a work file's name).
inline constexpr std::size_t kMaxKeptFileBytes = std::size_t(64) << 20;

// A work file's bytes, or no file (what is not a regular file counts as none).
FileValue ReadWorkFile(const std::string& path);
// Puts v in place: "Cannot create file %s" when it cannot be written, "Cannot delete file %s"
// when it cannot be removed; the file then stays as it was. A value too large to keep is left alone.
void WriteWorkFile(const std::string& path, const FileValue& v);

}  // namespace qv::undo
