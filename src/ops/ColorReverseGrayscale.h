#pragma once
#include "platform/Controls.h"

namespace qv {

// Both start again from the work image every run and hand the result to the feature pane,
// replacing its picture; the work image is left as it is.

// Every byte b of the work image becomes 255 - b.
void ColorReverse(vcl::TImage& work, vcl::TImage& feature);

// Every pixel becomes the gray of its luma.
void Grayscale(vcl::TImage& work, vcl::TImage& feature);

}  // namespace qv
