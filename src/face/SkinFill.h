#pragma once
#include <optional>
#include <vector>

#include "image/SharedState.h"
#include "platform/Controls.h"

namespace qv::face {

inline constexpr vcl::TColor kSkinColor = 0x00A0F1FCu;  // red 252, green 241, blue 160
inline constexpr const char* kNoOutlineMessage = "There are no outline points to fill from.";

// Where the skin fill starts: the mean of the points (truncating integer division); none
// without a point.
std::optional<vcl::TPoint> SkinFillStart(const std::vector<vcl::TPoint>& points);

// Flood-fills picture with the skin colour from start, stopping at yellow and at the picture's
// edges (the brush left solid skin).
void FillSkinFrom(vcl::TBitmap& picture, vcl::TPoint start);

// The command: the result pane filled so from the outline recorded in state. Without outline
// points the pane is left as it is and the user is told.
void FillSkin(vcl::TImage& result, const SmallState& state);

}  // namespace qv::face
