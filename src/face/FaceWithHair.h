#pragma once
#include "platform/Controls.h"

namespace qv::face {

// Draws hair over face at (0, 0), leaving out the colour of hair's bottom-left pixel.
void DrawHairOver(vcl::TBitmap& face, vcl::TBitmap hair);

// The command: the work image drawn so over the result pane, the result pane written to
// "D:\RG\2.bmp" and that file loaded into the cartoon pane. A failed write raises the
// platform's error before the cartoon pane is touched.
void CombineFaceWithHair(vcl::TImage& work, vcl::TImage& result, vcl::TImage& cartoon);

}  // namespace qv::face
