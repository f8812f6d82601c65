/*
 * Floods the face with skin colour, starting from the average of the recorded outline points.
 */
#include "SkinFill.h"

#include <cstdint>

#include "BezierOutline.h"
#include "image/SharedState.h"
#include "platform/Application.h"

namespace qv::face {

std::optional<vcl::TPoint> SkinFillStart(const std::vector<vcl::TPoint>& points) {
    const std::int64_t n = std::int64_t(points.size());
    if (n == 0) return std::nullopt;
    // Sums are 64-bit so that large coordinates cannot overflow. For (0,0), (10,0), (5,8) they are
    // 15 and 8, giving the start (5,2).
    std::int64_t sumX = 0, sumY = 0;
    for (const vcl::TPoint& p : points) {
        sumX += p.X;
        sumY += p.Y;
    }
    return vcl::TPoint{int(sumX / n), int(sumY / n)};  // C++ division truncates toward zero
}

void FillSkinFrom(vcl::TBitmap& picture, vcl::TPoint start) {
    const vcl::TCanvas canvas(picture);
    canvas.Brush().Style = vcl::TBrushStyle::Solid;
    canvas.Brush().Color = kSkinColor;
    // Border mode spreads over every colour except the outline's, so the curve must already be
    // drawn without gaps.
    canvas.FloodFill(start.X, start.Y, kFaceOutlineColor, vcl::TFillStyle::Border);
}

void FillSkin(vcl::TImage& result, const SmallState& state) {
    const std::optional<vcl::TPoint> start = SkinFillStart(OutlineOf(state));
    if (!start) {
        vcl::Application().ShowMessage(kNoOutlineMessage);
        return;
    }
    FillSkinFrom(result.Canvas().Bitmap(), *start);
}

}  // namespace qv::face
