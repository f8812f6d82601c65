#include "SkinSegmentation.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "WorkCopy.h"

namespace qv {

// Arithmetic is in long double (extended precision); a value is rounded where the rule stores it.

HsvValues SkinHsv(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const float R = r, G = g, B = b;
    const float mn = std::min({R, G, B});
    const float mx = std::max({R, G, B});

    const long double inv255 = 1.0L / 255.0L;
    const float V = static_cast<float>(mx * inv255);

    float H = 0.0f;
    if (!(R == G && G == B)) {
        const long double n = (static_cast<long double>(R) - G + (static_cast<long double>(R) - B)) * 0.5L;
        // The radicand is a whole number, passed on as a double; the root is taken in extended.
        const double radicand = static_cast<double>(static_cast<long double>(R - G) * (R - G) +
                                                    static_cast<long double>(R - B) * (G - B));
        const long double d = std::sqrt(static_cast<long double>(radicand));
        const double q = static_cast<double>(n / d);
        H = static_cast<float>(std::acos(static_cast<long double>(q)));
    }
    if (B > G) {
        const long double twoPi = 2.0L * static_cast<long double>(3.1415926);  // 3.1415926 as a double
        H = static_cast<float>(twoPi - H);
    }

    const float S = mx > 0 ? static_cast<float>(static_cast<long double>(mx - mn) / mx) : 0.0f;
    return {H, S, V};
}

bool IsSkinHsv(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const HsvValues v = SkinHsv(r, g, b);
    return 0 <= v.H && v.H <= 1.388 && 0.23 <= v.S && v.S <= 0.63 && 0.35 <= v.V && v.V <= 1;
}

CrCbValues SkinCrCb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const float R = r, G = g, B = b;
    const long double cr = 0.5L * R - static_cast<long double>(0.419) * G - static_cast<long double>(0.081) * B + 128;
    const long double cb = static_cast<long double>(-0.169) * R - static_cast<long double>(0.332) * G + 0.5L * B + 128;
    return {static_cast<float>(cr), static_cast<float>(cb)};
}

bool IsSkinYCbCr(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const CrCbValues v = SkinCrCb(r, g, b);
    return 133 <= v.Cr && v.Cr <= 173 && 77 <= v.Cb && v.Cb <= 127;
}

void SkinSegmentation(vcl::TImage& work, vcl::TImage& feature, SkinRule isSkin) {
    const vcl::TBitmap original = CopyOfPicture(work);
    const int w = original.Width();
    const int h = original.Height();
    if (original.Empty()) return;

    // Clear through the pane's canvas, column by column, top to bottom within a column.
    const vcl::TCanvas workCanvas = work.Canvas();
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) workCanvas.SetPixel(x, y, vcl::clWhite);

    // The feature pane's canvas is reached only once there is something to paint.
    std::optional<vcl::TCanvas> featureCanvas;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = original.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = row + 3 * x;
            if (!isSkin(p[2], p[1], p[0])) continue;
            if (!featureCanvas) featureCanvas = feature.Canvas();
            featureCanvas->SetPixel(x, y, workCanvas.GetPixel(x, y));
        }
    }
}

}  // namespace qv
