#pragma once
#include "platform/Controls.h"

namespace qv::face {

// Draws the work image over the result pane at (0, 0), leaving out the colour of its
// bottom-left pixel, writes the result pane to "D:\RG\2.bmp" and loads that file into the
// cartoon pane. A failed write raises the platform's error before the cartoon pane is touched.
void CombineFaceWithHair(vcl::TImage& work, vcl::TImage& result, vcl::TImage& cartoon);

}  // namespace qv::face
