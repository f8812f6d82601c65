/*
 * Turns one portrait into the set of altered ones, keeping the photo and its two masks in step.
 * Changes of geometry go through Mapped, which moves photo and masks by the same rule; changes of
 * colour go through Recoloured and leave the masks as they are; new backgrounds go through
 * Backdrop, which uses the masks to decide which photo pixels to repaint. Both masks must have the
 * size of the photo, because the same x and y index all three.
 */
#include "Portrait.h"

#include <algorithm>
#include <cstring>

namespace quality {

using vcl::TBitmap;

// Looks for the value 1 exactly, so cells must hold 0 or 1 and no other non-zero value.
bool Mask::Empty() const { return std::find(on.begin(), on.end(), 1) == on.end(); }

Mask MaskOf(const TBitmap& b) {
    Mask m{b.Width(), b.Height(), std::vector<std::uint8_t>(std::size_t(b.Width()) * b.Height())};
    // Byte 1 of a pixel is its green; 127 gives 0 and 128 gives 1.
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) m.on[std::size_t(y) * m.w + x] = b.ScanLine(y)[x * 3 + 1] > 127;
    return m;
}


// Reads m and writes out, so a cell that has just been set does not spread further: with r = 2 a
// single cell becomes a 5 x 5 square. Cells already on are skipped by the loop condition.
Mask Widened(const Mask& m, int r) {
    Mask out = m;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            for (int dy = -r; dy <= r && !out.on[std::size_t(y) * m.w + x]; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    if (m.At(x + dx, y + dy)) {
                        out.on[std::size_t(y) * m.w + x] = 1;
                        break;
                    }
    return out;
}

// Cells beyond the edge count as off in At, so a mask also shrinks from the picture's border: a
// full 10 x 10 mask with r = 2 keeps only the 6 x 6 in the middle.
Mask Narrowed(const Mask& m, int r) {
    Mask out = m;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            for (int dy = -r; dy <= r && out.on[std::size_t(y) * m.w + x]; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    if (!m.At(x + dx, y + dy)) {
                        out.on[std::size_t(y) * m.w + x] = 0;
                        break;
                    }
    return out;
}

namespace {

using PixelMap = std::function<void(const std::uint8_t* in, std::uint8_t* out)>;

// The function back leads from an output pixel to its source, so every output pixel gets a value
// and no holes appear.
Portrait Mapped(const Portrait& p, int w, int h, const std::function<void(int, int, double&, double&)>& back) {
    Portrait out{TBitmap(w, h), Mask{w, h, std::vector<std::uint8_t>(std::size_t(w) * h)},
                 Mask{w, h, std::vector<std::uint8_t>(std::size_t(w) * h)}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double sx, sy;
            back(x, y, sx, sy);
            // Clamped, because rounding in back may point just past the last row or column. Photo
            // and masks all use the same ix and iy, which keeps them aligned.
            const int ix = std::clamp(int(sx), 0, p.photo.Width() - 1), iy = std::clamp(int(sy), 0, p.photo.Height() - 1);
            std::memcpy(out.photo.ScanLine(y) + x * 3, p.photo.ScanLine(iy) + ix * 3, 3);
            out.hair.on[std::size_t(y) * w + x] = p.hair.At(ix, iy);
            out.skin.on[std::size_t(y) * w + x] = p.skin.At(ix, iy);
        }
    return out;
}

Portrait Recoloured(Portrait p, const PixelMap& f) {
    for (int y = 0; y < p.photo.Height(); ++y) {
        std::uint8_t* row = p.photo.ScanLine(y);
        // Input and output are the same pixel, so f must read a channel before it writes it.
        for (int x = 0; x < p.photo.Width(); ++x) f(row + x * 3, row + x * 3);
    }
    return p;
}

struct Box {
    int x0, y0, x1, y1;
};
// Corners are inclusive. With nothing set in either mask x1 and y1 stay -1.
Box Bounds(const Mask& a, const Mask& b) {
    Box r{a.w, a.h, -1, -1};
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            if (a.At(x, y) || b.At(x, y)) r = {std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x), std::max(r.y1, y)};
    return r;
}

// Everything beside and above the head (hair and skin widened a little, the ears with them)
// replaced by another background; below the chin the photo stays.
Portrait Backdrop(Portrait p, const std::function<void(int, int, std::uint8_t*)>& paint) {
    const Box head = Bounds(p.hair, p.skin);
    // A twelfth of the head's width, but at least 2: a head 120 across gives 10.
    const int widen = std::max(2, (head.x1 - head.x0) / 12);
    // Copied for its size only; every cell is overwritten below.
    Mask keep = p.skin;
    for (int y = 0; y < p.skin.h; ++y)
        for (int x = 0; x < p.skin.w; ++x) {
            bool near = false;
            // Probes every other cell to save work; the square's outer edge is still reached on
            // both sides.
            for (int dy = -widen; dy <= widen && !near; dy += 2)
                for (int dx = -widen; dx <= widen && !near; dx += 2) near = p.hair.At(x + dx, y + dy) || p.skin.At(x + dx, y + dy);
            keep.on[std::size_t(y) * p.skin.w + x] = near;
        }
    // The chin is the lowest row with skin. Long hair may reach further down: hair to row 300 and
    // skin to row 220 give 220. Without any skin it stays at the head's last row.
    int chin = head.y1;
    for (int y = head.y1; y >= 0; --y) {
        bool any = false;
        for (int x = 0; x < p.skin.w && !any; ++x) any = p.skin.At(x, y);
        if (any) {
            chin = y;
            break;
        }
    }
    for (int y = 0; y < std::min(p.photo.Height(), chin + widen); ++y)
        for (int x = 0; x < p.photo.Width(); ++x)
            if (!keep.At(x, y)) paint(x, y, p.photo.ScanLine(y) + x * 3);
    return p;
}

}  // namespace

// The names matter to the quality table: "as is" is compared literally there, and each name
// becomes part of a file name.
std::vector<Variation> Variations() {
    // Clamps before narrowing: 250 * 1.15 + 35 = 322.5 becomes 255 instead of wrapping round.
    auto clamp8 = [](double v) { return std::uint8_t(std::clamp(v, 0.0, 255.0)); };
    return {
        {"as is", [](const Portrait& p) { return p; }},
        {"crop", [](const Portrait& p) {
             // The head and a face height round it, shifted off centre.
             const Box b = Bounds(p.hair, p.skin);
             const int m = (b.y1 - b.y0);
             // Half a head height on the left against a whole one on the right puts the head off
             // centre. A head at columns 100 to 200 and rows 90 to 210 has m = 120, so the crop
             // runs from (40, 50) to (320, 330) if the photo is that large.
             const int x0 = std::max(0, b.x0 - m / 2), y0 = std::max(0, b.y0 - m / 3);
             const int x1 = std::min(p.photo.Width(), b.x1 + m), y1 = std::min(p.photo.Height(), b.y1 + m);
             return Mapped(p, x1 - x0, y1 - y0, [&](int x, int y, double& sx, double& sy) { sx = x + x0, sy = y + y0; });
         }},
        {"scale 0.45", [](const Portrait& p) {
             const int w = int(p.photo.Width() * 0.45), h = int(p.photo.Height() * 0.45);
             // The half takes the centre of each output pixel: x = 0 reads column 1 (1.11), x = 1
             // reads column 3 (3.33).
             return Mapped(p, w, h, [&](int x, int y, double& sx, double& sy) { sx = (x + 0.5) / 0.45, sy = (y + 0.5) / 0.45; });
         }},
        {"mirror", [](const Portrait& p) {
             const int w = p.photo.Width();
             return Mapped(p, w, p.photo.Height(), [&](int x, int y, double& sx, double& sy) { sx = w - 1 - x, sy = y; });
         }},
        {"darker", [=](const Portrait& p) {
             return Recoloured(p, [=](const std::uint8_t* i, std::uint8_t* o) { for (int c = 0; c < 3; ++c) o[c] = clamp8(i[c] * 0.6); });
         }},
        {"brighter", [=](const Portrait& p) {
             return Recoloured(p, [=](const std::uint8_t* i, std::uint8_t* o) { for (int c = 0; c < 3; ++c) o[c] = clamp8(i[c] * 1.15 + 35); });
         }},
        {"dark background", [](const Portrait& p) {
             return Backdrop(p, [](int x, int y, std::uint8_t* px) {
                 // n runs from 0 to 10, so the backdrop is slightly uneven but every channel stays
                 // between 22 and 38.
                 const int n = ((x * 7 + y * 13) % 11);
                 px[0] = std::uint8_t(28 + n), px[1] = std::uint8_t(24 + n), px[2] = std::uint8_t(22 + n);
             });
         }},
        {"busy background", [](const Portrait& p) {
             return Backdrop(p, [](int x, int y, std::uint8_t* px) {
                 // Slanting bands 17 pixels wide: on row 0, x = 17 starts the second colour and x
                 // = 68 the first again.
                 const int band = ((x + 2 * y) / 17) % 4;
                 static const std::uint8_t colours[4][3] = {{40, 40, 150}, {200, 210, 220}, {30, 90, 40}, {90, 60, 50}};
                 std::memcpy(px, colours[band], 3);
             });
         }},
    };
}

}  // namespace quality
