#pragma once
#include "platform/Bitmap.h"

namespace qv {

inline constexpr const char* kResampleGuardMessage = "Invalided parameter";

// Bilinear resampling of S (read as W x H; points outside S read as 255) to TW x TH.
// A target size that is not positive shows the guard message and ends the calling command
// with a silent abort.
vcl::TBitmap ResampleBilinear(const vcl::TBitmap& S, int W, int H, int TW, int TH);

}  // namespace qv
