#include "OutlinePoints.h"

#include "image/SharedState.h"
#include "platform/Application.h"

namespace qv::face {

namespace {

void Store(SharedState& s, int x, int y) {
    s.OutlineX[std::size_t(s.OutlineCount)] = x;
    s.OutlineY[std::size_t(s.OutlineCount)] = y;
    s.OutlinePoints[std::size_t(s.OutlineCount)] = vcl::TPoint{x, y};
    ++s.OutlineCount;
}

bool Full(const SharedState& s) {
    if (s.OutlineCount < kOutlineCapacity) return false;
    vcl::Application().ShowMessage(kOutlineFullMessage);
    return true;
}

}  // namespace

std::string OutlineListLine(int x, int y) {
    return "X座標=>" + std::to_string(x) + ", Y座標=>" + std::to_string(y);
}

void RecordOutlinePoint(vcl::TImage& pane, vcl::TListBox& list, int X, int Y) {
    SharedState& s = StateNotingWrites();  // small fields only
    if (Full(s)) return;
    list.Add(OutlineListLine(X, Y));
    const vcl::TCanvas canvas = pane.Canvas();
    canvas.Pen().Width = 1;
    canvas.Pen().Color = kOutlineSegmentColor;
    if (s.OutlineCount > 0) {
        const std::size_t last = std::size_t(s.OutlineCount - 1);
        canvas.MoveTo(s.OutlineX[last], s.OutlineY[last]);
        canvas.LineTo(X, Y);
    }
    Store(s, X, Y);
}

void CloseOutline(vcl::TImage& pane) {
    SharedState& s = StateNotingWrites();  // small fields only
    if (s.OutlineCount == 0) return;
    if (Full(s)) return;
    const vcl::TCanvas canvas = pane.Canvas();
    const std::size_t last = std::size_t(s.OutlineCount - 1);
    canvas.MoveTo(s.OutlineX[last], s.OutlineY[last]);
    canvas.LineTo(s.OutlineX[0], s.OutlineY[0]);
    Store(s, s.OutlineX[0], s.OutlineY[0]);
}

void ClearOutline(vcl::TListBox& list) {
    list.Clear();
    SharedState& s = StateNotingWrites();  // small fields only
    s.OutlineCount = 0;
    s.OutlineX.fill(0);
    s.OutlineY.fill(0);
    s.OutlinePoints.fill(vcl::TPoint{});
}

}  // namespace qv::face
