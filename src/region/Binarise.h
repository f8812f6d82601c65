#pragma once
#include "image/SharedState.h"
#include "platform/Bitmap.h"

namespace qv {

// The threshold's binarisation of source, seen as a width x height picture (pixels beyond it
// white): white where the luma is strictly greater than threshold, black elsewhere. Returns
// the picture, made in room when room is width x height and no one else holds its pixels, and
// writes the same mask into grid (255 white, 0 black) over the first min(width, 640) columns
// and min(height, 480) rows; the other cells are left alone.
//
// The luma of the last source is kept (known by its pixel stamp), so moving the threshold over
// the same picture only compares bytes.
vcl::TBitmap Binarise(const vcl::TBitmap& source, int width, int height, int threshold, Grid& grid,
                      vcl::TBitmap room = vcl::TBitmap());

}  // namespace qv
