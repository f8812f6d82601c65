#pragma once
#include "platform/Controls.h"

namespace qv::face {

inline constexpr vcl::TColor kFaceOutlineColor = 0x0000FFFFu;  // yellow: pen and fill border

// Draws the recorded outline points as a chain of cubic Bezier curves in yellow on the
// result pane; a count that is not 3n + 1 (n >= 1) draws nothing.
void DrawBezierOutline(vcl::TImage& result);

}  // namespace qv::face
