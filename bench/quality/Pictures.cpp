/*
 * Cuts pictures down and pastes them together by copying whole runs of three-byte pixels from row
 * to row. The two functions that join pictures first work out the full size, then fill the result
 * with 255 in every byte, which is white, and copy each picture in at a running offset. Whatever
 * no picture covers, such as the 16 pixel gaps, therefore stays white.
 */
#include "Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "image/Resample.h"

namespace quality {

using vcl::TBitmap;

// The box starts inside out, with x1 at -1, and grows with each pixel that is not white. If x1 is
// still -1 at the end there was no ink, and the cartoon goes back whole.
TBitmap Inked(const TBitmap& cartoon) {
    int x0 = cartoon.Width(), y0 = cartoon.Height(), x1 = -1, y1 = -1;
    for (int y = 0; y < cartoon.Height(); ++y)
        for (int x = 0; x < cartoon.Width(); ++x)
            if (cartoon.GetPixel(x, y) != vcl::clWhite) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    if (x1 < 0) return cartoon;
    // The margin is cut off at the picture's edge: ink in columns 3 to 50 of a picture 100 wide
    // gives 0 to 56, so 57 columns.
    x0 = std::max(0, x0 - 6), y0 = std::max(0, y0 - 6), x1 = std::min(cartoon.Width() - 1, x1 + 6), y1 = std::min(cartoon.Height() - 1, y1 + 6);
    TBitmap out(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = y0; y <= y1; ++y) std::memcpy(out.ScanLine(y - y0), cartoon.ScanLine(y) + x0 * 3, std::size_t(out.Width()) * 3);
    return out;
}

// Every picture needs a height above zero, because its width is scaled by height / p.Height(): 120
// x 160 at height 240 becomes 180 wide.
TBitmap SideBySide(const std::vector<TBitmap>& pictures, int height, bool crisp, bool alternate) {
    std::vector<TBitmap> scaled;
    int width = 0;
    for (const TBitmap& p : pictures) {
        const int w = std::max(1, int(std::lround(double(p.Width()) * height / p.Height())));
        TBitmap s(w, height);
        if (crisp)  // a cartoon keeps its flat colours: each pixel repeated
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < w; ++x)
                    std::memcpy(s.ScanLine(y) + x * 3, p.ScanLine(y * p.Height() / height) + (x * p.Width() / w) * 3, 3);
        else s = qv::ResampleBilinear(p, p.Width(), p.Height(), w, height);
        // The gap is counted only from the second picture on: two of 180 give 180 + 16 + 180 =
        // 376.
        width += w + (scaled.empty() ? 0 : 16);
        scaled.push_back(s);
        if (alternate) crisp = !crisp;
    }
    TBitmap out(width, height);
    for (int y = 0; y < height; ++y) std::memset(out.ScanLine(y), 255, std::size_t(width) * 3);
    int left = 0;
    for (const TBitmap& s : scaled) {
        for (int y = 0; y < height; ++y) std::memcpy(out.ScanLine(y) + left * 3, s.ScanLine(y), std::size_t(s.Width()) * 3);
        left += s.Width() + 16;
    }
    return out;
}

// The rectangle must lie wholly inside the picture, as nothing here clips it.
TBitmap Crop(const TBitmap& b, const vcl::TRect& r) {
    TBitmap out(r.Width(), r.Height());
    for (int y = 0; y < r.Height(); ++y) std::memcpy(out.ScanLine(y), b.ScanLine(r.Top + y) + r.Left * 3, std::size_t(r.Width()) * 3);
    return out;
}

TBitmap OneUnderAnother(const std::vector<TBitmap>& pictures) {
    int w = 0, h = 0;
    for (const TBitmap& b : pictures) w = std::max(w, b.Width()), h += b.Height() + (h ? 16 : 0);
    // At least 1 x 1, so an empty list still gives a valid white picture.
    TBitmap all(std::max(1, w), std::max(1, h));
    for (int y = 0; y < all.Height(); ++y) std::memset(all.ScanLine(y), 255, std::size_t(all.Width()) * 3);
    int top = 0;
    for (const TBitmap& b : pictures) {
        for (int y = 0; y < b.Height(); ++y) std::memcpy(all.ScanLine(top + y), b.ScanLine(y), std::size_t(b.Width()) * 3);
        top += b.Height() + 16;
    }
    return all;
}

}  // namespace quality
