/*
 * Works out which part of a picture to show and at what size. ReportedFrame reads a rectangle out
 * of a report's text, InkedPart finds the bounds of the non-white pixels, and FittedSize scales a
 * size down into a box. Rectangles have exclusive right and bottom edges.
 */
#include "SheetPictures.h"

#include <algorithm>
#include <cstdlib>

namespace qv {

std::optional<vcl::TRect> ReportedFrame(const std::string& json) {
    // A plain text search for the first "frame" key, not a JSON parse; the 7 below is the key's
    // length with its quotes.
    const std::size_t key = json.find("\"frame\"");
    if (key == std::string::npos) return std::nullopt;
    std::size_t at = json.find_first_not_of(" \t\r\n", key + 7);
    if (at == std::string::npos || json[at] != ':') return std::nullopt;
    at = json.find_first_not_of(" \t\r\n", at + 1);
    if (at == std::string::npos || json[at] != '[') return std::nullopt;
    long v[4];
    const char* p = json.c_str() + at + 1;
    for (int i = 0; i < 4; ++i) {
        char* end = nullptr;
        v[i] = std::strtol(p, &end, 10);
        if (end == p) return std::nullopt;
        p = end;
        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
        // A comma must follow each of the first three numbers and a bracket the fourth, so a
        // shorter or longer list gives nothing.
        if (*p != (i < 3 ? ',' : ']')) return std::nullopt;
        ++p;
    }
    constexpr long kLimit = 1L << 30;
    for (long x : v)
        if (x < -kLimit || x > kLimit) return std::nullopt;
    if (v[2] <= 0 || v[3] <= 0) return std::nullopt;
    // The report gives left, top, width, height: [10, 20, 30, 40] becomes the edges 10, 20, 40,
    // 60.
    return vcl::TRect{int(v[0]), int(v[1]), int(v[0] + v[2]), int(v[1] + v[3])};
}

vcl::TRect InkedPart(const vcl::TBitmap& picture) {
    // Nearly white: a JPEG's ringing around the figure is not ink.
    constexpr int kPaper = 3 * 240;
    // The bounds start inside out, so a picture without ink keeps right <= left and yields the
    // empty rectangle.
    int left = picture.Width(), top = picture.Height(), right = 0, bottom = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        const std::uint8_t* row = picture.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x, row += 3) {
            // Three bytes a pixel; a sum of 720 is paper and 719 is ink.
            if (row[0] + row[1] + row[2] >= kPaper) continue;
            left = std::min(left, x), right = std::max(right, x + 1);
            top = std::min(top, y), bottom = std::max(bottom, y + 1);
        }
    }
    if (right <= left) return {};
    return {left, top, right, bottom};
}

vcl::TPoint FittedSize(int width, int height, int boxWidth, int boxHeight) {
    if (width <= boxWidth && height <= boxHeight) return {width, height};
    // The scale is the smaller of the two box-to-part ratios, compared without rounding.
    const bool byWidth = std::int64_t(boxWidth) * height <= std::int64_t(boxHeight) * width;
    // A 400 x 300 part in a 100 x 100 box: 30000 <= 40000, so the width decides and the result is
    // 100 x 75. The floor of 1 keeps a very thin part visible: 1000 x 2 would otherwise get height
    // 0.
    if (byWidth) return {boxWidth, int(std::max<std::int64_t>(1, std::int64_t(height) * boxWidth / width))};
    return {int(std::max<std::int64_t>(1, std::int64_t(width) * boxHeight / height)), boxHeight};
}

}  // namespace qv
