#include "Resample.h"

#include <cstdint>

#include "platform/Application.h"
#include "platform/Errors.h"

namespace qv {

using vcl::TBitmap;
using vcl::TColor;

TBitmap ResampleBilinear(const TBitmap& S, int W, int H, int TW, int TH) {
    if (TW <= 0 || TH <= 0) {
        vcl::Application().ShowMessage(kResampleGuardMessage);
        throw vcl::EAbort();
    }
    // Stored values are doubles; everything between them is extended precision.
    const double sx = static_cast<double>(static_cast<long double>(W) / TW);
    const double sy = static_cast<double>(static_cast<long double>(H) / TH);
    TBitmap R(TW, TH);
    for (int i = 0; i < TH; ++i) {
        std::uint8_t* row = R.ScanLine(i);
        const double fy = static_cast<double>(static_cast<long double>(i) * sy);
        const int y = static_cast<int>(fy);
        const double dy = static_cast<double>(static_cast<long double>(fy) - y);
        for (int j = 0; j < TW; ++j) {
            const double fx = static_cast<double>(static_cast<long double>(j) * sx);
            const int x = static_cast<int>(fx);
            const double dx = static_cast<double>(static_cast<long double>(fx) - x);
            const TColor c00 = S.GetPixel(x, y), c10 = S.GetPixel(x + 1, y);
            const TColor c01 = S.GetPixel(x, y + 1), c11 = S.GetPixel(x + 1, y + 1);
            const long double ldx = dx, ldy = dy;
            const long double w00 = (1 - ldx) * (1 - ldy);
            const long double w10 = (1 - ldy) * ldx;
            const long double w01 = (1 - ldx) * ldy;
            const long double w11 = ldx * ldy;
            std::uint8_t channel[3];
            for (int k = 0; k < 3; ++k) {  // red, green, blue
                const int shift = 8 * k;
                const long double v = w00 * ((c00 >> shift) & 0xFF) + w10 * ((c10 >> shift) & 0xFF) +
                                      w01 * ((c01 >> shift) & 0xFF) + w11 * ((c11 >> shift) & 0xFF);
                channel[k] = static_cast<std::uint8_t>(static_cast<std::int64_t>(v) & 0xFF);
            }
            row[j * 3 + 0] = channel[2];
            row[j * 3 + 1] = channel[1];
            row[j * 3 + 2] = channel[0];
        }
    }
    return R;
}

}  // namespace qv
