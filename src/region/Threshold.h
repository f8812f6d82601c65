#pragma once
#include "image/SharedState.h"
#include "platform/Controls.h"

namespace qv {

// The threshold's panes and file around Binarise (Binarise.h).

// Binarises the picture of the feature pane into the result pane: white where the luma is
// strictly greater than threshold, black elsewhere. Sizes the result pane and sets
// MaskWidth/MaskHeight to the feature pane's size, and records the mask in RegionGrid
// (255 white, 0 black; cells beyond the grid are left alone). An empty feature pane is first
// given a white picture of its own size, as its canvas does on first use.
void BinarisePane(vcl::TImage& feature, vcl::TImage& result, int threshold, StateStore& state);

// The threshold scroll bar's change: binarise with the bar's position, write the result pane's
// picture to the binarisation work file, and show the threshold last, so that a failed write
// leaves the shown threshold as it was.
void ThresholdChanged(const vcl::TScrollBar& bar, vcl::TImage& feature, vcl::TImage& result, vcl::TEdit& shown,
                      StateStore& state);

}  // namespace qv
