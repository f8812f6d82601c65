// Pen and fill primitives of the canvas: lines, rectangle outlines, poly-Bezier, flood fill.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Canvas.h"

namespace vcl {

void TCanvas::PlotWithPen(int x, int y) const { PlotWithPen(x, y, 0); }

void TCanvas::PlotWithPen(int x, int y, int index) const {
    const TPen& pen = Pen();
    if (pen.Style == TPenStyle::Dot && (index & 1) != 0) return;
    if (!bmp_->Contains(x, y)) return;
    if (pen.Mode == TPenMode::Xor) {
        bmp_->SetPixel(x, y, (bmp_->GetPixel(x, y) ^ pen.Color) & 0x00FFFFFFu);
    } else {
        bmp_->SetPixel(x, y, pen.Color);
    }
}

void TCanvas::StrokeLine(int x0, int y0, int x1, int y1, int& index) const {
    // 64-bit error terms: coordinates may lie far outside the picture.
    const std::int64_t dx = std::llabs(std::int64_t(x1) - x0), dy = -std::llabs(std::int64_t(y1) - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // A line that lies wholly beside the picture paints nothing; only its length counts.
    if ((x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 >= bmp_->Width() && x1 >= bmp_->Width()) ||
        (y0 >= bmp_->Height() && y1 >= bmp_->Height())) {
        index = int((std::int64_t(index) + std::max(dx, -dy)) & 1);  // the dot pattern needs only parity
        return;
    }
    std::int64_t err = dx + dy;
    int x = x0, y = y0;
    while (x != x1 || y != y1) {
        PlotWithPen(x, y, index++);
        const std::int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void TCanvas::MoveTo(int x, int y) const { PenPos() = TPoint{x, y}; }

void TCanvas::LineTo(int x, int y) const {
    int index = 0;
    StrokeLine(PenPos().X, PenPos().Y, x, y, index);
    PenPos() = TPoint{x, y};
}

void TCanvas::Rectangle(const TRect& rect) const {
    const int l = std::min(rect.Left, rect.Right), r = std::max(rect.Left, rect.Right);
    const int t = std::min(rect.Top, rect.Bottom), b = std::max(rect.Top, rect.Bottom);
    if (l == r || t == b) return;  // no pixel is covered
    if (r - l > 2 && b - t > 2) FillRect(TRect{l + 1, t + 1, r - 1, b - 1});
    // Clockwise from the top-left corner; each outline pixel is visited once, also when the
    // rectangle is a single row or column, so an XOR frame drawn twice leaves no trace.
    int index = 0;
    for (int x = l; x < r; ++x) PlotWithPen(x, t, index++);
    for (int y = t + 1; y < b; ++y) PlotWithPen(r - 1, y, index++);
    if (b - 1 > t)
        for (int x = r - 2; x >= l; --x) PlotWithPen(x, b - 1, index++);
    if (r - 1 > l)
        for (int y = b - 2; y > t; --y) PlotWithPen(l, y, index++);
}

namespace {

// Number of straight pieces for one cubic: about one per two pixels of its control polygon,
// which bounds the curve's length, so the pieces stay short enough to look smooth.
int PiecesFor(const TPoint& p0, const TPoint& p1, const TPoint& p2, const TPoint& p3) {
    auto dist = [](const TPoint& a, const TPoint& b) {
        return std::hypot(double(b.X) - a.X, double(b.Y) - a.Y);
    };
    const double length = dist(p0, p1) + dist(p1, p2) + dist(p2, p3);
    return int(std::clamp(std::ceil(length / 2.0), 1.0, 4096.0));
}

TPoint CubicAt(const TPoint& p0, const TPoint& p1, const TPoint& p2, const TPoint& p3, double t) {
    const double u = 1.0 - t;
    const double b0 = u * u * u, b1 = 3.0 * u * u * t, b2 = 3.0 * u * t * t, b3 = t * t * t;
    const double x = b0 * p0.X + b1 * p1.X + b2 * p2.X + b3 * p3.X;
    const double y = b0 * p0.Y + b1 * p1.Y + b2 * p2.Y + b3 * p3.Y;
    return TPoint{std::int32_t(std::lround(x)), std::int32_t(std::lround(y))};
}

}  // namespace

void TCanvas::PolyBezier(const std::vector<TPoint>& points) const {
    if (points.size() < 4 || (points.size() - 1) % 3 != 0) return;
    // Each piece is a line whose end point is the next piece's start, so the chain is unbroken;
    // only the very last point needs painting on its own.
    int index = 0;
    TPoint at = points[0];
    for (std::size_t i = 0; i + 3 < points.size(); i += 3) {
        const TPoint &p0 = points[i], &p1 = points[i + 1], &p2 = points[i + 2], &p3 = points[i + 3];
        const int n = PiecesFor(p0, p1, p2, p3);
        for (int k = 1; k <= n; ++k) {
            const TPoint next = k == n ? p3 : CubicAt(p0, p1, p2, p3, double(k) / n);
            StrokeLine(at.X, at.Y, next.X, next.Y, index);
            at = next;
        }
    }
    PlotWithPen(at.X, at.Y, index);
}

void TCanvas::FloodFill(int x, int y, TColor color, TFillStyle style) const {
    if (Brush().Style == TBrushStyle::Clear) return;
    const int w = bmp_->Width(), h = bmp_->Height();
    if (!bmp_->Contains(x, y)) return;
    const TColor paint = Brush().Color;
    auto inside = [&](int px, int py) {
        const bool isColor = bmp_->GetPixel(px, py) == color;
        return style == TFillStyle::Border ? !isColor : isColor;
    };
    // Painting may leave a pixel still matching (fill twice, or a surface fill in its own
    // colour), so reached pixels are marked rather than recognised by colour.
    std::vector<std::uint8_t> seen(std::size_t(w) * h, 0);
    auto open = [&](int px, int py) { return !seen[std::size_t(py) * w + px] && inside(px, py); };

    // Span fill with an explicit stack of seeds: each pop fills one horizontal run and seeds
    // the runs above and below it.
    std::vector<TPoint> seeds{TPoint{x, y}};
    while (!seeds.empty()) {
        const TPoint s = seeds.back();
        seeds.pop_back();
        if (!open(s.X, s.Y)) continue;
        int left = s.X, right = s.X;
        while (left > 0 && open(left - 1, s.Y)) --left;
        while (right + 1 < w && open(right + 1, s.Y)) ++right;
        for (int px = left; px <= right; ++px) {
            seen[std::size_t(s.Y) * w + px] = 1;
            bmp_->SetPixel(px, s.Y, paint);
        }
        for (const int ny : {s.Y - 1, s.Y + 1}) {
            if (ny < 0 || ny >= h) continue;
            bool inRun = false;
            for (int px = left; px <= right; ++px) {
                const bool o = open(px, ny);
                if (o && !inRun) seeds.push_back(TPoint{px, ny});
                inRun = o;
            }
        }
    }
}

}  // namespace vcl
