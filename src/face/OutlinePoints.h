#pragma once
#include <optional>
#include <string>

#include "image/SharedState.h"
#include "platform/Controls.h"

namespace qv::face {

inline constexpr vcl::TColor kOutlineSegmentColor = 0x000000FFu;  // red
inline constexpr const char* kOutlineFullMessage = "The outline holds at most 125 points.";

// "X座標=>" x ", Y座標=>" y
std::string OutlineListLine(int x, int y);

struct OutlineSegment {
    vcl::TPoint from, to;
};

// Whether the outline holds as many points as it can.
bool OutlineFull(const SmallState& state);

// Records p as the next outline point (the outline must not be full) and gives the segment
// from the previous point to it, none for the first point.
std::optional<OutlineSegment> AddOutlinePoint(SmallState& state, vcl::TPoint p);

// Records the first point again (the outline must hold a point and not be full) and gives the
// segment from the last point to it.
OutlineSegment CloseOutlinePoints(SmallState& state);

// No points, every stored coordinate zero.
void ClearOutlinePoints(SmallState& state);

// A press on the feature-selection pane: lists the point, joins it to the previous one with a
// red segment (end point not painted) and records it. With the outline full it records and
// draws nothing and tells the user so.
void RecordOutlinePoint(vcl::TImage& pane, vcl::TListBox& list, int X, int Y, StateStore& state);

// Joins the last point to the first with the pane's current pen and records the first point
// again; not listed. Does nothing without a point; tells the user when the outline is full.
void CloseOutline(vcl::TImage& pane, StateStore& state);

// Empties the list and starts a new outline: no points, every stored coordinate zero.
void ClearOutline(vcl::TListBox& list, StateStore& state);

}  // namespace qv::face
