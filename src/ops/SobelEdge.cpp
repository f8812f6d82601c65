#include "SobelEdge.h"

#include <cstdlib>

#include "WorkCopy.h"

namespace qv {

int SobelStrength(int g) {
    // Just below 10/13, so multiples of 13 come out one lower than 10 g / 13.
    static const long double k = 1.0L / static_cast<long double>(1.3);
    const int h = static_cast<int>(g * k);
    return h > 255 ? 255 : h;
}

void SobelEdge(vcl::TImage& work, vcl::TImage& source, vcl::TImage& feature) {
    const vcl::TBitmap area = CopyOfPicture(work);  // only its size is used
    const int w = area.Width();
    const int h = area.Height();
    if (area.Empty()) return;

    // The source canvas is reached first, so a pane that holds no bitmap fails before anything
    // is written.
    const vcl::TCanvas in = source.Canvas();
    const vcl::TCanvas out = feature.Canvas();
    const auto P = [&in](int x, int y) { return int(vcl::GetRValue(in.GetPixel(x, y))); };
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const int left = P(x - 1, y - 1) + 2 * P(x - 1, y) + P(x - 1, y + 1);
            const int right = P(x + 1, y - 1) + 2 * P(x + 1, y) + P(x + 1, y + 1);
            const int s = SobelStrength(std::abs(right - left));
            out.SetPixel(x, y, vcl::RGBColor(std::uint8_t(s), std::uint8_t(s), std::uint8_t(s)));
        }
    }
}

}  // namespace qv
