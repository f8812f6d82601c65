/*
 * Builds shapes as point tests and turns them into pixels. The shape functions return closures
 * that own copies of their points or operands, so a combined shape stays valid after its parts are
 * gone. Bezier and Arc supply the point lists for polygons and strokes. Nothing is computed until
 * Paint or Outline asks a shape about pixel centres, through the shared PaintImpl.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>

#include "platform/Canvas.h"

namespace partgen {

Shape Ellipse(double cx, double cy, double rx, double ry) {
    return [=](double x, double y) {
        const double dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1.0;
    };
}

Shape Polygon(std::vector<Pt> p) {
    return [p = std::move(p)](double x, double y) {
        bool inside = false;
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            // Counts the edges crossed to the right of the point; an odd count means inside. The
            // first test skips horizontal edges and repeated points, so the division never meets a
            // zero height. With no points the loop does not run and the shape is empty.
            if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
                inside = !inside;
        }
        return inside;
    };
}

namespace {
// Distance from (x, y) to segment a-b and where along it (0..1) the nearest point lies.
double SegmentDistance(double x, double y, Pt a, Pt b, double& t) {
    const double vx = b.x - a.x, vy = b.y - a.y;
    const double len2 = vx * vx + vy * vy;
    // Repeated points give a segment of length zero; t = 0 then measures the distance to that
    // point instead of dividing by zero.
    t = len2 > 0 ? std::clamp(((x - a.x) * vx + (y - a.y) * vy) / len2, 0.0, 1.0) : 0.0;
    const double dx = a.x + t * vx - x, dy = a.y + t * vy - y;
    return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

Shape Stroke(std::vector<Pt> line, double halfWidth) { return TaperedStroke(std::move(line), halfWidth, halfWidth); }

Shape TaperedStroke(std::vector<Pt> line, double w0, double w1) {
    return [line = std::move(line), w0, w1](double x, double y) {
        const std::size_t n = line.size();
        for (std::size_t i = 0; i + 1 < n; ++i) {
            double t;
            const double d = SegmentDistance(x, y, line[i], line[i + 1], t);
            // The taper follows the point index, not the length: with 3 points, the middle of the
            // second segment is (1 + 0.5) / 2 = 0.75 along.
            const double along = (double(i) + t) / double(n - 1);
            if (d <= w0 + (w1 - w0) * along) return true;
        }
        // A single point makes a disc of radius w0, and an empty line contains nothing.
        return n == 1 && std::hypot(x - line[0].x, y - line[0].y) <= w0;
    };
}

Shape Rect(double left, double top, double right, double bottom) {
    // Right and bottom are excluded, so rectangles that share an edge do not overlap.
    return [=](double x, double y) { return x >= left && x < right && y >= top && y < bottom; };
}

Shape Union(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](double x, double y) { return a(x, y) || b(x, y); };
}
Shape Intersect(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](double x, double y) { return a(x, y) && b(x, y); };
}
Shape Minus(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](double x, double y) { return a(x, y) && !b(x, y); };
}

std::vector<Pt> Bezier(Pt p0, Pt p1, Pt p2, Pt p3, int steps) {
    std::vector<Pt> out;
    for (int i = 0; i <= steps; ++i) {
        // Gives steps + 1 points including both ends; steps must be at least 1, or this divides
        // zero by zero.
        const double t = double(i) / steps, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        out.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
    return out;
}

std::vector<Pt> Arc(double cx, double cy, double rx, double ry, double from, double to, int steps) {
    std::vector<Pt> out;
    const double k = std::acos(-1.0) / 180.0;
    for (int i = 0; i <= steps; ++i) {
        const double a = (from + (to - from) * i / steps) * k;
        out.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return out;
}

namespace {
void PaintImpl(vcl::TBitmap& bmp, const Shape& shape, const vcl::TColor* fill, vcl::TColor outline, double outlineWidth) {
    vcl::TCanvas canvas = bmp.Canvas();
    // Rounded up to cover whole pixel offsets; the squared distance test below does the exact cut.
    // Width 1.3 allows 1.69, so only direct neighbours count, while 1.5 allows 2.25 and takes in
    // diagonals. Width 0 leaves just the pixel itself, so no edge is found.
    const int reach = int(std::ceil(outlineWidth));
    auto in = [&](int x, int y) { return shape(x + 0.5, y + 0.5); };
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) {
            if (!in(x, y)) continue;
            bool edge = false;
            for (int dy = -reach; dy <= reach && !edge; ++dy)
                for (int dx = -reach; dx <= reach && !edge; ++dx)
                    if (dx * dx + dy * dy <= outlineWidth * outlineWidth && !in(x + dx, y + dy)) edge = true;
            if (edge) canvas.SetPixel(x, y, outline);
            else if (fill) canvas.SetPixel(x, y, *fill);
        }
}
}  // namespace

void Paint(vcl::TBitmap& bmp, const Shape& shape, vcl::TColor fill, vcl::TColor outline, double outlineWidth) {
    PaintImpl(bmp, shape, &fill, outline, outlineWidth);
}

void Outline(vcl::TBitmap& bmp, const Shape& shape, vcl::TColor outline, double outlineWidth) {
    PaintImpl(bmp, shape, nullptr, outline, outlineWidth);
}

}  // namespace partgen
