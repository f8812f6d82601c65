#pragma once
#include <vector>

#include "image/SharedState.h"
#include "platform/Controls.h"

namespace qv::face {

inline constexpr vcl::TColor kFaceOutlineColor = 0x0000FFFFu;  // yellow: pen and fill border

// The outline points recorded so far, in order.
std::vector<vcl::TPoint> OutlineOf(const SmallState& state);

// Draws points as a chain of cubic Bezier curves in yellow on picture (the pen left yellow and
// one pixel wide); a count that is not 3n + 1 (n >= 1) draws nothing.
void DrawFaceOutline(vcl::TBitmap& picture, const std::vector<vcl::TPoint>& points);

// The command: the outline recorded in state drawn so on the result pane.
void DrawBezierOutline(vcl::TImage& result, const SmallState& state);

}  // namespace qv::face
