#pragma once
#include <string>

#include "platform/Controls.h"

namespace qv::face {

inline constexpr vcl::TColor kOutlineSegmentColor = 0x000000FFu;  // red
inline constexpr const char* kOutlineFullMessage = "The outline holds at most 125 points.";

// "X座標=>" x ", Y座標=>" y
std::string OutlineListLine(int x, int y);

// A press on the feature-selection pane: lists the point, joins it to the previous one with a
// red segment (end point not painted) and records it. With the outline full it records and
// draws nothing and tells the user so.
void RecordOutlinePoint(vcl::TImage& pane, vcl::TListBox& list, int X, int Y);

// Joins the last point to the first with the pane's current pen and records the first point
// again; not listed. Does nothing without a point; tells the user when the outline is full.
void CloseOutline(vcl::TImage& pane);

// Empties the list and starts a new outline: no points, every stored coordinate zero.
void ClearOutline(vcl::TListBox& list);

}  // namespace qv::face
