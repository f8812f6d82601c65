#include "SkinFill.h"

#include <cstdint>

#include "BezierOutline.h"
#include "image/SharedState.h"
#include "platform/Application.h"

namespace qv::face {

void FillSkin(vcl::TImage& result) {
    const SharedState& s = ReadState();
    const int n = s.OutlineCount;
    if (n <= 0) {
        vcl::Application().ShowMessage(kNoOutlineMessage);
        return;
    }
    std::int64_t sumX = 0, sumY = 0;
    for (int i = 0; i < n; ++i) {
        sumX += s.OutlinePoints[std::size_t(i)].X;
        sumY += s.OutlinePoints[std::size_t(i)].Y;
    }
    const int cx = int(sumX / n), cy = int(sumY / n);  // C++ division truncates toward zero
    const vcl::TCanvas canvas = result.Canvas();
    canvas.Brush().Style = vcl::TBrushStyle::Solid;
    canvas.Brush().Color = kSkinColor;
    canvas.FloodFill(cx, cy, kFaceOutlineColor, vcl::TFillStyle::Border);
}

}  // namespace qv::face
