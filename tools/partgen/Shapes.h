#pragma once
#include <functional>
#include <vector>

#include "platform/Bitmap.h"

namespace partgen {

// A shape is a set of points given by a test on pixel centres, so shapes combine freely and a
// painter can outline any of them. Edges stay hard: the parts are stamped with their white
// background left out, and a blended edge would leave a pale fringe on the face.
using Shape = std::function<bool(double x, double y)>;

struct Pt {
    double x, y;
};

Shape Ellipse(double cx, double cy, double rx, double ry);
Shape Polygon(std::vector<Pt> points);
// Everything within halfWidth of the polyline (round ends and joints).
Shape Stroke(std::vector<Pt> line, double halfWidth);
// A stroke whose half width goes from w0 at the start to w1 at the end (brush strokes).
Shape TaperedStroke(std::vector<Pt> line, double w0, double w1);
Shape Rect(double left, double top, double right, double bottom);

Shape Union(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Minus(Shape a, Shape b);

// Points of a cubic Bezier curve, finely enough for strokes.
std::vector<Pt> Bezier(Pt p0, Pt p1, Pt p2, Pt p3, int steps = 48);
// Points of an elliptic arc, angles in degrees (0 = right, 90 = down).
std::vector<Pt> Arc(double cx, double cy, double rx, double ry, double from, double to, int steps = 48);

// Paints the shape: pixels within outlineWidth of its edge in outline, the rest in fill.
// outlineWidth 0 paints it flat.
void Paint(vcl::TBitmap& bmp, const Shape& shape, vcl::TColor fill, vcl::TColor outline = 0, double outlineWidth = 0);

// Paints only the edge band of the shape (to redraw an outline over what was drawn inside).
void Outline(vcl::TBitmap& bmp, const Shape& shape, vcl::TColor outline, double outlineWidth);

}  // namespace partgen
