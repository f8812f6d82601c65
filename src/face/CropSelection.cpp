#include "CropSelection.h"

#include <algorithm>
#include <cstdint>

#include "image/SharedState.h"

namespace qv::face {

void BeginSelection(vcl::TImage& source, int X, int Y, StateStore& state) {
    SmallState& s = state.Small();
    s.Selecting = true;
    s.SelectionRect = vcl::Rect(X, Y, X, Y);
    const vcl::TCanvas canvas = source.Canvas();
    // These stay on the picture's canvas, so later moves redraw with the same pen.
    canvas.Brush().Style = vcl::TBrushStyle::Clear;
    canvas.Pen().Mode = vcl::TPenMode::Xor;
    canvas.Pen().Style = vcl::TPenStyle::Dot;
    canvas.Pen().Color = vcl::clWhite;
    canvas.Rectangle(s.SelectionRect);
}

void SourceMouseMove(vcl::TImage& source, const InspectorLabels& labels, int X, int Y, StateStore& state) {
    ShowPixel(source, labels, X, Y);
    if (!state.Read().Selecting) return;  // a mere pointer move writes nothing
    SmallState& s = state.Small();
    X = std::clamp(X, 0, std::max(0, source.Width()));
    Y = std::clamp(Y, 0, std::max(0, source.Height()));
    const vcl::TCanvas canvas = source.Canvas();
    canvas.Rectangle(s.SelectionRect);  // XOR: takes the last frame away
    s.SelectionRect.Right = X;
    s.SelectionRect.Bottom = Y;
    canvas.Rectangle(s.SelectionRect);
}

void EndSelection(vcl::TImage& source, vcl::TImage& crop, StateStore& state) {
    SmallState& s = state.Small();
    s.Selecting = false;
    const vcl::TCanvas canvas = source.Canvas();
    canvas.Rectangle(s.SelectionRect);
    const vcl::TCanvas target = crop.Canvas();
    target.FillRect(vcl::Rect(0, 0, source.Width(), source.Height()));
    // The selection moves so that its first corner lands on the crop pane's origin. That corner
    // is wherever the button went down, so the extents may not fit 32 bits: clip the selection
    // to the source picture first (64-bit), which leaves the copied pixels as they were.
    const vcl::TRect& r = s.SelectionRect;
    const std::int64_t left = r.Left, top = r.Top;
    // Dragged left or up, the destination lies before the crop pane's origin: nothing shows.
    if (r.Right <= left || r.Bottom <= top) return;
    const std::int64_t l = std::max<std::int64_t>(left, 0), t = std::max<std::int64_t>(top, 0);
    const std::int64_t rr = std::min<std::int64_t>(r.Right, canvas.Bitmap().Width());
    const std::int64_t b = std::min<std::int64_t>(r.Bottom, canvas.Bitmap().Height());
    const std::int64_t ox = l - left, oy = t - top;  // where the clipped part lands in the crop pane
    if (l >= rr || t >= b || ox >= target.Bitmap().Width() || oy >= target.Bitmap().Height()) return;
    target.CopyRect(vcl::Rect(int(ox), int(oy), int(ox + (rr - l)), int(oy + (b - t))), canvas,
                    vcl::Rect(int(l), int(t), int(rr), int(b)));
}

}  // namespace qv::face
