#pragma once
#include "platform/Controls.h"

namespace qv::face {

inline constexpr vcl::TColor kSkinColor = 0x00A0F1FCu;  // red 252, green 241, blue 160
inline constexpr const char* kNoOutlineMessage = "There are no outline points to fill from.";

// Flood-fills the result pane with the skin colour from the mean of the outline points
// (truncating integer division), stopping at yellow and at the picture's edges. Without
// outline points the pane is left as it is and the user is told.
void FillSkin(vcl::TImage& result);

}  // namespace qv::face
