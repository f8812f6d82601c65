#pragma once
#include "image/SharedState.h"
#include "platform/Controls.h"
#include "region/Grow.h"

namespace qv {

// "Region Grow", the files and panes around GrowRegion (Grow.h): reloads the mask from the
// binarisation file byte by byte, fills the black area around the seed in the seed boxes (x
// from seedX, y from seedY, counted from the picture's top row), smooths it, writes the labels
// raw to the region file, and leaves the region black on white in the work pane and in the
// region file.
//
// Stops, with every handle closed and nothing written, when the binarisation file cannot be
// opened ("Cannot open file %s") or lacks the 212 x 160 layout ("Bitmap image is not valid"),
// when a seed text is not an integer (after the mask was reloaded) or when the seed lies
// outside the grid. A region file that cannot be created stops it with "Cannot create file %s"
// and the previous file kept.
void RegionGrow(vcl::TEdit& seedX, vcl::TEdit& seedY, vcl::TImage& work, StateStore& state);

}  // namespace qv
