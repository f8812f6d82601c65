#include "CropSelection.h"

#include <algorithm>

#include "image/SharedState.h"

namespace qv::face {

void BeginSelection(vcl::TImage& source, int X, int Y) {
    SharedState& s = State();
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

void SourceMouseMove(vcl::TImage& source, const InspectorLabels& labels, int X, int Y) {
    ShowPixel(source, labels, X, Y);
    SharedState& s = State();
    if (!s.Selecting) return;
    X = std::clamp(X, 0, std::max(0, source.Width()));
    Y = std::clamp(Y, 0, std::max(0, source.Height()));
    const vcl::TCanvas canvas = source.Canvas();
    canvas.Rectangle(s.SelectionRect);  // XOR: takes the last frame away
    s.SelectionRect.Right = X;
    s.SelectionRect.Bottom = Y;
    canvas.Rectangle(s.SelectionRect);
}

void EndSelection(vcl::TImage& source, vcl::TImage& crop) {
    SharedState& s = State();
    s.Selecting = false;
    const vcl::TCanvas canvas = source.Canvas();
    canvas.Rectangle(s.SelectionRect);
    const vcl::TCanvas target = crop.Canvas();
    target.FillRect(vcl::Rect(0, 0, source.Width(), source.Height()));
    const vcl::TRect& r = s.SelectionRect;
    target.CopyRect(vcl::Rect(0, 0, r.Right - r.Left, r.Bottom - r.Top), canvas, r);
}

}  // namespace qv::face
