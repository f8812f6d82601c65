/*
 * Keeps the face outline in the shared SmallState while the user clicks it together, and draws the
 * joining segments on the pane. The commands at the end refuse a full outline, then call the state
 * functions, which change the record and return the segment to draw. Those state functions do no
 * bounds checks of their own, so the commands' guards have to run first.
 */
#include "OutlinePoints.h"

#include "platform/Application.h"

namespace qv::face {

namespace {

// The separate X and Y arrays and the point array hold the same coordinates and must change
// together. The count must be below capacity on entry, as it is used as an unchecked index.
void Store(SmallState& s, vcl::TPoint p) {
    s.OutlineX[std::size_t(s.OutlineCount)] = p.X;
    s.OutlineY[std::size_t(s.OutlineCount)] = p.Y;
    s.OutlinePoints[std::size_t(s.OutlineCount)] = p;
    ++s.OutlineCount;
}

vcl::TPoint Stored(const SmallState& s, std::size_t i) { return vcl::TPoint{s.OutlineX[i], s.OutlineY[i]}; }

// Full: the user is told, and nothing is recorded.
bool RefusedAsFull(const SmallState& s) {
    if (!OutlineFull(s)) return false;
    vcl::Application().ShowMessage(kOutlineFullMessage);
    return true;
}

void Draw(const vcl::TCanvas& canvas, const OutlineSegment& segment) {
    canvas.MoveTo(segment.from.X, segment.from.Y);
    canvas.LineTo(segment.to.X, segment.to.Y);
}

}  // namespace

bool OutlineFull(const SmallState& state) { return state.OutlineCount >= kOutlineCapacity; }

std::optional<OutlineSegment> AddOutlinePoint(SmallState& state, vcl::TPoint p) {
    std::optional<OutlineSegment> segment;
    // Built before Store raises the count, while count - 1 still means the previous point.
    if (state.OutlineCount > 0) segment = OutlineSegment{Stored(state, std::size_t(state.OutlineCount - 1)), p};
    Store(state, p);
    return segment;
}

OutlineSegment CloseOutlinePoints(SmallState& state) {
    // With (10,10), (50,10), (30,40) recorded, this gives the segment (30,40) to (10,10), and the
    // count goes from 3 to 4.
    const OutlineSegment segment{Stored(state, std::size_t(state.OutlineCount - 1)), Stored(state, 0)};
    Store(state, segment.to);
    return segment;
}

void ClearOutlinePoints(SmallState& state) {
    state.OutlineCount = 0;
    state.OutlineX.fill(0);
    state.OutlineY.fill(0);
    state.OutlinePoints.fill(vcl::TPoint{});
}

std::string OutlineListLine(int x, int y) {
    return "X座標=>" + std::to_string(x) + ", Y座標=>" + std::to_string(y);
}

void RecordOutlinePoint(vcl::TImage& pane, vcl::TListBox& list, int X, int Y, StateStore& state) {
    SmallState& s = state.Small();
    // Checked before the list is touched, so a refused point leaves no line behind.
    if (RefusedAsFull(s)) return;
    list.Add(OutlineListLine(X, Y));
    const vcl::TCanvas canvas = pane.Canvas();
    canvas.Pen().Width = 1;
    canvas.Pen().Color = kOutlineSegmentColor;
    if (const auto segment = AddOutlinePoint(s, vcl::TPoint{X, Y})) Draw(canvas, *segment);
}

void CloseOutline(vcl::TImage& pane, StateStore& state) {
    SmallState& s = state.Small();
    // An empty outline must stop here, since closing it would index position -1.
    if (s.OutlineCount == 0) return;
    if (RefusedAsFull(s)) return;
    const vcl::TCanvas canvas = pane.Canvas();  // the pane's current pen
    Draw(canvas, CloseOutlinePoints(s));
}

void ClearOutline(vcl::TListBox& list, StateStore& state) {
    list.Clear();
    ClearOutlinePoints(state.Small());
}

}  // namespace qv::face
