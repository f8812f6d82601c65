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

namespace {

using Wide = __int128;

// The step range [first, last] of a Bresenham stroke over which one axis stays inside
// [0, limit): the coordinate after k steps is start + sign * moves(k), and moves(k) is
// nondecreasing, so the range is one interval. movesAtLeast(m) is the first step with
// moves(k) >= m (for 0 <= m <= total moves). Empty when first > last.
template <class FirstStep>
std::pair<std::int64_t, std::int64_t> StepsInside(std::int64_t start, int sign, std::int64_t limit, std::int64_t moves,
                                                  std::int64_t steps, FirstStep movesAtLeast) {
    // Moves that keep the coordinate inside: start + sign * m in [0, limit - 1].
    std::int64_t lo = sign > 0 ? -start : start - (limit - 1);
    std::int64_t hi = sign > 0 ? limit - 1 - start : start;
    lo = std::max<std::int64_t>(lo, 0);
    hi = std::min(hi, moves);
    if (lo > hi) return {1, 0};
    const std::int64_t first = movesAtLeast(lo);
    const std::int64_t last = hi == moves ? steps : movesAtLeast(hi + 1) - 1;
    return {first, last};
}

}  // namespace

void TCanvas::StrokeLine(int x0, int y0, int x1, int y1, int& index) const {
    // Zingl's all-octant Bresenham: err starts at dx + dy, an x move adds dy, a y move adds dx.
    // Only the steps that land inside the picture are walked; the state at the first of them
    // comes from the closed form of the same error arithmetic, so the pixels painted are exactly
    // the in-picture pixels of the whole stroke, whatever its length. 64-bit error terms (and
    // 128-bit products where they meet step counts): coordinates may be any 32-bit values.
    const std::int64_t dx = std::llabs(std::int64_t(x1) - x0), dy = -std::llabs(std::int64_t(y1) - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    const std::int64_t a = dx, b = -dy;
    const std::int64_t steps = std::max(a, b);  // the end point, step number steps, is not painted
    const int startParity = index & 1;
    index = int((startParity + steps) & 1);  // the dot pattern needs only the parity along the stroke
    if (steps == 0) return;
    // The major axis moves on every step; the minor one, after k steps, has moved
    // floor((2 * minor * k + major) / (2 * major)) times.
    const bool xMajor = a >= b;
    const std::int64_t major = xMajor ? a : b, minor = xMajor ? b : a;
    auto minorMoves = [&](std::int64_t k) {
        return std::int64_t((Wide(2) * minor * k + major) / (Wide(2) * major));
    };
    // First step after which the minor axis has moved at least m times (0 <= m <= minor).
    auto minorFirst = [&](std::int64_t m) -> std::int64_t {
        if (m <= 0) return 0;
        const Wide num = Wide(major) * (2 * Wide(m) - 1), den = 2 * Wide(minor);
        return std::int64_t((num + den - 1) / den);
    };
    auto majorFirst = [](std::int64_t m) { return m; };
    const std::int64_t width = bmp_->Width(), height = bmp_->Height();
    const auto xRange = xMajor ? StepsInside(x0, sx, width, a, steps, majorFirst)
                               : StepsInside(x0, sx, width, a, steps, minorFirst);
    const auto yRange = xMajor ? StepsInside(y0, sy, height, b, steps, minorFirst)
                               : StepsInside(y0, sy, height, b, steps, majorFirst);
    const std::int64_t first = std::max(xRange.first, yRange.first);
    const std::int64_t last = std::min({xRange.second, yRange.second, steps - 1});
    if (first > last) return;
    const std::int64_t movesX = xMajor ? first : minorMoves(first), movesY = xMajor ? minorMoves(first) : first;
    std::int64_t err = std::int64_t(Wide(a) - b - Wide(b) * movesX + Wide(a) * movesY);
    int x = int(x0 + sx * movesX), y = int(y0 + sy * movesY);
    for (std::int64_t k = first; k <= last; ++k) {
        PlotWithPen(x, y, int((startParity + k) & 1));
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
    const std::int64_t w = std::int64_t(r) - l, h = std::int64_t(b) - t;
    if (w == 0 || h == 0) return;  // no pixel is covered
    if (w > 2 && h > 2) FillRect(TRect{l + 1, t + 1, r - 1, b - 1});
    // Clockwise from the top-left corner; each outline pixel is visited once, also when the
    // rectangle is a single row or column, so an XOR frame drawn twice leaves no trace. Only the
    // part of each side inside the picture is walked; the index along the outline is computed,
    // so the dots fall where they would on the whole frame.
    const std::int64_t width = bmp_->Width(), height = bmp_->Height();
    auto dot = [](std::int64_t index) { return int(index & 1); };
    auto rowInside = [&](std::int64_t y) { return y >= 0 && y < height; };
    auto colInside = [&](std::int64_t x) { return x >= 0 && x < width; };
    // Top row: x = l .. r - 1, indices 0 .. w - 1.
    if (rowInside(t))
        for (std::int64_t x = std::max<std::int64_t>(l, 0), end = std::min<std::int64_t>(r, width); x < end; ++x)
            PlotWithPen(int(x), t, dot(x - l));
    // Right column: y = t + 1 .. b - 1, indices w .. w + h - 2.
    if (colInside(std::int64_t(r) - 1))
        for (std::int64_t y = std::max<std::int64_t>(std::int64_t(t) + 1, 0), end = std::min<std::int64_t>(b, height);
             y < end; ++y)
            PlotWithPen(r - 1, int(y), dot(w + (y - t - 1)));
    // Bottom row, right to left: x = r - 2 .. l, indices from w + h - 1.
    if (h > 1 && rowInside(std::int64_t(b) - 1))
        for (std::int64_t x = std::min<std::int64_t>(std::int64_t(r) - 2, width - 1), end = std::max<std::int64_t>(l, 0);
             x >= end; --x)
            PlotWithPen(int(x), b - 1, dot(w + h - 1 + (std::int64_t(r) - 2 - x)));
    // Left column, bottom to top: y = b - 2 .. t + 1, indices from 2 w + h - 2.
    if (w > 1 && colInside(l))
        for (std::int64_t y = std::min<std::int64_t>(std::int64_t(b) - 2, height - 1),
                          end = std::max<std::int64_t>(std::int64_t(t) + 1, 0);
             y >= end; --y)
            PlotWithPen(l, int(y), dot(2 * w + h - 2 + (std::int64_t(b) - 2 - y)));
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
    // A convex combination stays within the control points, but rounding may nudge it past the
    // 32-bit range at its ends.
    auto toInt = [](double v) {
        return std::int32_t(std::clamp(std::lround(v), long(INT32_MIN), long(INT32_MAX)));
    };
    return TPoint{toInt(x), toInt(y)};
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
