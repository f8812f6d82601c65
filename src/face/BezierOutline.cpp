#include "BezierOutline.h"

#include <vector>

#include "image/SharedState.h"

namespace qv::face {

void DrawBezierOutline(vcl::TImage& result) {
    const SharedState& s = ReadState();
    const vcl::TCanvas canvas = result.Canvas();
    canvas.Pen().Width = 1;
    canvas.Pen().Color = kFaceOutlineColor;
    const std::vector<vcl::TPoint> points(s.OutlinePoints.begin(), s.OutlinePoints.begin() + s.OutlineCount);
    canvas.PolyBezier(points);
}

}  // namespace qv::face
