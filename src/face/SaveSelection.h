#pragma once
#include "platform/Controls.h"

namespace qv::face {

// Writes the result pane's picture as BMP data under the name chosen in the dialog; nothing
// when the user cancels or the pane has no picture yet.
void SaveSelection(vcl::TSavePictureDialog& dialog, const vcl::TImage& result);

}  // namespace qv::face
