#pragma once
#include <optional>
#include <string>

#include "platform/Bitmap.h"
#include "platform/Types.h"

namespace qv {

// What a contact sheet shows of a photo and of its cartoon.

// The "frame" of a cartoon's NAME.json: the rectangle of the photo the assistant opened, or
// nothing when the report has none (or one without area).
std::optional<vcl::TRect> ReportedFrame(const std::string& json);

// The part of a picture that is not (nearly) white: a cartoon's inked figure. An empty rectangle
// for a blank picture.
vcl::TRect InkedPart(const vcl::TBitmap& picture);

// The size of a part fitted into a box, its proportions kept: never enlarged, at least 1 x 1.
vcl::TPoint FittedSize(int width, int height, int boxWidth, int boxHeight);

}  // namespace qv
