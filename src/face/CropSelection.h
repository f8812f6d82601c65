#pragma once
#include "Inspector.h"
#include "image/SharedState.h"
#include "platform/Controls.h"

namespace qv::face {

// Mouse button pressed on the source pane: starts a new rubber band at (X, Y) and sets the
// pane's canvas up for an inverting dotted white frame with a clear brush.
void BeginSelection(vcl::TImage& source, int X, int Y, StateStore& state);

// Mouse moved over the source pane: the inspector, then, while a band is being dragged, the
// frame moved to the position clamped to 0..width and 0..height of the pane.
void SourceMouseMove(vcl::TImage& source, const InspectorLabels& labels, int X, int Y, StateStore& state);

// Mouse button released: removes the frame, whitens the crop pane over the source's size and
// copies the selection one to one to the crop pane's origin. A band dragged leftwards or
// upwards lands beyond the crop pane's origin and shows nothing.
void EndSelection(vcl::TImage& source, vcl::TImage& crop, StateStore& state);

}  // namespace qv::face
