/*
 * Turns the recorded outline points into Bezier curves on a picture, with OutlineOf supplying the
 * points.
 */
#include "BezierOutline.h"

#include <algorithm>

namespace qv::face {

std::vector<vcl::TPoint> OutlineOf(const SmallState& state) {
    // The clamp keeps the end iterator inside the fixed array whatever the stored count says; a
    // negative count gives an empty outline.
    const int count = std::clamp(state.OutlineCount, 0, kOutlineCapacity);
    return std::vector<vcl::TPoint>(state.OutlinePoints.begin(), state.OutlinePoints.begin() + count);
}

void DrawFaceOutline(vcl::TBitmap& picture, const std::vector<vcl::TPoint>& points) {
    const vcl::TCanvas canvas(picture);
    canvas.Pen().Width = 1;
    canvas.Pen().Color = kFaceOutlineColor;
    canvas.PolyBezier(points);
}

void DrawBezierOutline(vcl::TImage& result, const SmallState& state) {
    DrawFaceOutline(result.Canvas().Bitmap(), OutlineOf(state));
}

}  // namespace qv::face
