/*
 * Turns panes, controls and work files into plain values an undo step can hold, and puts such
 * values back. A pane's pixels are held in one of three forms: a bitmap, zlib bytes, or a
 * difference against the baseline's picture, and Restore chooses by the value's flags. Packing or
 * differencing empties the bitmap, so Same and the newer side given to KeptAgainst need values
 * that still have theirs, as Capture returns them.
 */
#include "UndoValues.h"

#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <new>

#include "platform/Errors.h"
#include "platform/FileBytes.h"
#include "platform/FileWrites.h"

namespace qv::undo {

using namespace vcl;

namespace {

// Pictures up to this many pixels are packed when a step keeps them: a 212 x 160 picture then
// costs a few kilobytes. Larger ones (photographs) stay shared with whatever else holds them.
constexpr std::int64_t kPackPixels = std::int64_t(1) << 20;

}  // namespace

// The bound goes in as the buffer's capacity and comes back as the length used, which the vector
// is then cut to. Level 1 trades some size for speed.
std::vector<std::uint8_t> Pack(const std::uint8_t* data, std::size_t size) {
    uLongf bound = compressBound(uLong(size));
    std::vector<std::uint8_t> out(bound);
    if (compress2(out.data(), &bound, data, uLong(size), 1) != Z_OK) throw std::bad_alloc();
    out.resize(bound);
    out.shrink_to_fit();
    return out;
}

void Unpack(const std::vector<std::uint8_t>& packed, std::uint8_t* out, std::size_t size) {
    uLongf length = uLongf(size);
    if (size == 0) return;
    // On return length is the number of bytes produced, so data that unpacks cleanly but falls
    // short of the expected size is refused as well.
    if (uncompress(out, &length, packed.data(), uLong(packed.size())) != Z_OK || length != size)
        throw EPlatformError("The undo history is damaged");
}

PaneValue Capture(const TImage& pane) {
    PaneValue v;
    const TPicture& picture = pane.Picture();
    v.kind = picture.GetKind();
    v.width = picture.Width();
    v.height = picture.Height();
    if (const TBitmap* b = picture.BitmapOrNull()) {
        v.bitmap = *b;
        v.canvas = b->State();
        v.transparent = b->Transparent;
    }
    if (v.kind == TPicture::Kind::Other) v.other = picture.OtherKind();
    v.left = pane.Left();
    v.top = pane.Top();
    v.controlWidth = pane.Width();
    v.controlHeight = pane.Height();
    return v;
}

bool Same(const PaneValue& v, const TImage& pane) {
    const TPicture& picture = pane.Picture();
    if (v.kind != picture.GetKind() || v.width != picture.Width() || v.height != picture.Height()) return false;
    if (v.left != pane.Left() || v.top != pane.Top() || v.controlWidth != pane.Width() ||
        v.controlHeight != pane.Height())
        return false;
    if (v.kind == TPicture::Kind::Other) return v.other == picture.OtherKind();
    if (const TBitmap* b = picture.BitmapOrNull()) {
        if (!(v.canvas == b->State()) || v.transparent != b->Transparent) return false;
        const TBitmap& mine = v.bitmap;
        // Equal pointers mean shared pixels and settle it without reading them. Otherwise the
        // contents decide, so a picture redrawn with identical pixels counts as unchanged.
        return mine.Bits() == static_cast<const TBitmap&>(*b).Bits() || SamePixels(mine, *b);
    }
    return true;
}

PaneValue PackedIfSmall(PaneValue v) {
    // The product is taken in 64 bits so large sides cannot overflow. 1024 x 1024 is exactly the
    // limit and is packed; 1025 x 1024 keeps its bitmap.
    if (v.kind == TPicture::Kind::Bitmap && !v.bitmap.Empty() && std::int64_t(v.width) * v.height <= kPackPixels) {
        const TBitmap& b = v.bitmap;
        v.packed = Pack(b.Bits(), b.RowBytes() * std::size_t(b.Height()));
        v.isPacked = true;
        v.bitmap = TBitmap();
    }
    return v;
}

// Only two small bitmaps of equal size can be differenced; anything else falls back to packing or
// sharing. The difference is an exclusive or, so it serves undo and redo alike: old byte 5 and new
// byte 7 give 2, and 2 turns either into the other. Canvas state, transparency and bounds stay in
// the value as the old ones.
PaneValue KeptAgainst(PaneValue old, const PaneValue& now) {
    const auto small = [](const PaneValue& p) {
        return p.kind == TPicture::Kind::Bitmap && !p.bitmap.Empty() && std::int64_t(p.width) * p.height <= kPackPixels;
    };
    if (!small(old) || !small(now) || old.width != now.width || old.height != now.height) return PackedIfSmall(std::move(old));
    const TBitmap& a = old.bitmap;
    old.delta = ByteDelta::Between(a.Bits(), now.bitmap.Bits(), a.RowBytes() * std::size_t(a.Height()));
    old.delta.Settle();
    old.isDelta = true;
    old.bitmap = TBitmap();
    return old;
}

void Restore(TImage& pane, const PaneValue& v, const PaneValue& now) {
    TPicture& picture = pane.Picture();
    switch (v.kind) {
        case TPicture::Kind::Empty: picture.Clear(); break;
        case TPicture::Kind::Other: picture.AssignOther(v.other, v.width, v.height); break;
        case TPicture::Kind::Bitmap: {
            if (v.isDelta) {
                TBitmap b = TBitmap::Unfilled(v.width, v.height);
                // The difference only makes sense on top of the picture it was taken against, so
                // now must be the baseline's value with its bitmap intact. The other forms ignore
                // it.
                std::memcpy(b.Bits(), now.bitmap.Bits(), b.RowBytes() * std::size_t(b.Height()));
                v.delta.ApplyTo(b.Bits());
                picture.Assign(b);
            } else if (v.isPacked) {
                TBitmap b(v.width, v.height);
                Unpack(v.packed, b.Bits(), b.RowBytes() * std::size_t(b.Height()));
                picture.Assign(b);
            } else {
                picture.Assign(v.bitmap);
            }
            TBitmap& b = picture.Bitmap();
            // Set after the assignment, since the bitmaps rebuilt above carry only pixels.
            b.State() = v.canvas;
            b.Transparent = v.transparent;
            break;
        }
    }
    pane.SetBounds(v.left, v.top, v.controlWidth, v.controlHeight);
}

// Fills just the field that fits the control's type and leaves the rest at their defaults, so two
// values of one control compare equal exactly when its content does.
ControlValue Capture(const TControl& c) {
    ControlValue v;
    if (auto* edit = dynamic_cast<const TEdit*>(&c)) v.text = edit->Text();
    else if (auto* list = dynamic_cast<const TListBox*>(&c)) v.items = list->Items();
    else if (auto* bar = dynamic_cast<const TScrollBar*>(&c)) v.position = bar->Position();
    return v;
}

void Restore(TControl& c, const ControlValue& v) {
    if (auto* edit = dynamic_cast<TEdit*>(&c)) edit->SetText(v.text);
    else if (auto* list = dynamic_cast<TListBox*>(&c)) list->SetItems(v.items);
    else if (auto* bar = dynamic_cast<TScrollBar*>(&c)) bar->RestorePosition(v.position);
}

// Only a regular file is kept: a named pipe or device at a work file's name would block the
// read or is not ours, so it counts as no file and is never removed.
FileValue ReadWorkFile(const std::string& path) {
    FileValue v;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() != std::filesystem::file_type::regular) return v;
    // A failed file_size returns the largest possible number, so the error code is checked too, or
    // the failure would pass for a huge file.
    if (std::filesystem::file_size(path, ec) > kMaxKeptFileBytes && !ec) {
        v.exists = v.tooLarge = true;
        return v;
    }
    try {
        v.bytes = ReadFileBytes(path);  // opens without waiting, whatever the name holds by now
        // Set only once the read has succeeded; a file that cannot be read comes back as absent.
        v.exists = true;
    } catch (const EPlatformError&) {
    }
    return v;
}

void WriteWorkFile(const std::string& path, const FileValue& v) {
    // Such a value holds no bytes to write, so the file on disk is left as it is.
    if (v.tooLarge) return;
    if (!v.exists) {
        // Nothing there (or something not ours, a folder or a pipe, which stays) is what is wanted.
        std::error_code ec;
        // A failed removal is an error only if a regular file is still there; one already gone is
        // the wanted result.
        if (!RemoveRegularFile(path) && std::filesystem::is_regular_file(path, ec))
            throw EPlatformError(msg::CannotDelete(path));
        return;
    }
    WriteFileBytes(path, v.bytes.data(), v.bytes.size(), ReplaceMode::Swap);
}

}  // namespace qv::undo
