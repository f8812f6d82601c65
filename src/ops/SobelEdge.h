#pragma once
#include "platform/Controls.h"

namespace qv {

// Gray level for a horizontal gradient g >= 0: trunc(g / 1.3) with 1 / 1.3 formed in extended
// precision from the double nearest 1.3, capped at 255.
int SobelStrength(int g);

// Horizontal Sobel strength of the red channel read through the source pane's canvas (255
// outside its picture), over the work image's size, written as gray through the feature pane's
// canvas. Neither the source pane nor the work image changes.
void SobelEdge(vcl::TImage& work, vcl::TImage& source, vcl::TImage& feature);

}  // namespace qv
