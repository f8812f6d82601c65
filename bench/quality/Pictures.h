#pragma once
// Pictures for a person to look at: a cartoon's inked part, pictures side by side.
#include <vector>

#include "platform/Bitmap.h"

namespace quality {

// The part of the cartoon with anything on it, a little margin round it.
vcl::TBitmap Inked(const vcl::TBitmap& cartoon);
// Pictures side by side, each scaled to the height given, on white with a gap between; the
// first crisp or smooth as asked, the next the other way when they alternate (a photo smooth, a
// cartoon crisp: it keeps its flat colours).
vcl::TBitmap SideBySide(const std::vector<vcl::TBitmap>& pictures, int height, bool crisp, bool alternate = true);
// Pictures one under the other, left-aligned, on white with a gap between.
vcl::TBitmap OneUnderAnother(const std::vector<vcl::TBitmap>& pictures);
vcl::TBitmap Crop(const vcl::TBitmap& b, const vcl::TRect& r);

}  // namespace quality
