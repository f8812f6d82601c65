#pragma once
// The oracle for the line primitive, shared by the canvas tests and the canvas fuzzer: the
// whole stroke walked step by step as the primitive is defined (err = dx + dy, an x step adds
// dy, a y step adds dx, the end point left out), each pixel inside the picture XORed with
// white; dotted: every other pixel from the start. Feasible for strokes up to a few million
// pixels.
#include <cstdint>

#include "platform/Bitmap.h"

namespace qv::test {

inline void XorReferenceLine(vcl::TBitmap& b, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                             bool dotted) {
    const std::int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1, dy = -(y1 > y0 ? y1 - y0 : y0 - y1);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    std::int64_t err = dx + dy, x = x0, y = y0;
    for (std::int64_t i = 0; x != x1 || y != y1; ++i) {
        if (x >= 0 && y >= 0 && x < b.Width() && y < b.Height() && (!dotted || i % 2 == 0))
            b.SetPixel(int(x), int(y), b.GetPixel(int(x), int(y)) ^ vcl::clWhite);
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

}  // namespace qv::test
