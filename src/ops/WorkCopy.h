#pragma once
#include "platform/Controls.h"

namespace qv {

// The private copy a whole-picture command works on: the work image's picture taken as a
// bitmap (an empty pane yields 0 x 0), copied so that later changes on either side stay apart.
inline vcl::TBitmap CopyOfPicture(vcl::TImage& pane) { return pane.PictureBitmap(); }

}  // namespace qv
