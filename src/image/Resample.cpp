#include "Resample.h"

#include <cstdint>
#include <vector>

#include "platform/Application.h"
#include "platform/Errors.h"

namespace qv {

using vcl::TBitmap;

namespace {

// One sample point of an axis: the source pixel at or before it and the fraction past it.
struct Sample {
    int at;
    long double frac;  // the stored double fraction, widened
};

std::vector<Sample> SamplesOf(int count, double scale) {
    std::vector<Sample> samples(std::size_t(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        const double f = static_cast<double>(static_cast<long double>(i) * scale);
        const int at = static_cast<int>(f);
        samples[std::size_t(i)] = {at, static_cast<double>(static_cast<long double>(f) - at)};
    }
    return samples;
}

// The blue, green, red bytes of pixel (x, y), or 255 each outside the picture (what reading
// the colour of a point outside gives).
struct Pixels {
    const std::uint8_t* bits;
    int width, height;
    std::size_t rowBytes;
    const std::uint8_t* At(int x, int y) const {
        static const std::uint8_t kOutside[3] = {255, 255, 255};
        if (x < 0 || y < 0 || x >= width || y >= height) return kOutside;
        return bits + std::size_t(y) * rowBytes + std::size_t(x) * 3;
    }
    // The source rows a target row reads, asked for ahead: a large picture was just read
    // through the cache, so they come from memory, and one miss after another would make
    // most of the resampling's time.
    void Prefetch(const std::vector<Sample>& xs, int y) const {
        for (int row = y; row <= y + 1; ++row) {
            if (row < 0 || row >= height) continue;
            const std::uint8_t* line = bits + std::size_t(row) * rowBytes;
            for (const Sample& s : xs)
                if (s.at >= 0 && s.at < width) {
                    __builtin_prefetch(line + std::size_t(s.at) * 3);
                    __builtin_prefetch(line + std::size_t(s.at) * 3 + 5);
                }
        }
    }
};

}  // namespace

TBitmap ResampleBilinear(const TBitmap& S, int W, int H, int TW, int TH) {
    if (TW <= 0 || TH <= 0) {
        vcl::Application().ShowMessage(kResampleGuardMessage);
        throw vcl::EAbort();
    }
    // Stored values are doubles; everything between them is extended precision. The fractions
    // and their complements are the same for a whole column or row, so they are worked out
    // once; each weight is still the product the formula names, in its order.
    const double sx = static_cast<double>(static_cast<long double>(W) / TW);
    const double sy = static_cast<double>(static_cast<long double>(H) / TH);
    const std::vector<Sample> xs = SamplesOf(TW, sx), ys = SamplesOf(TH, sy);
    const Pixels src{S.Bits(), S.Width(), S.Height(), S.RowBytes()};
    TBitmap R = TBitmap::Unfilled(TW, TH);  // every pixel is written below
    std::uint8_t* out = R.Bits();
    if (src.bits) src.Prefetch(xs, ys[0].at);
    for (int i = 0; i < TH; ++i) {
        const int y = ys[std::size_t(i)].at;
        const long double ldy = ys[std::size_t(i)].frac;
        const long double oneMinusY = 1 - ldy;
        if (src.bits && i + 1 < TH) src.Prefetch(xs, ys[std::size_t(i) + 1].at);
        for (int j = 0; j < TW; ++j, out += 3) {
            const int x = xs[std::size_t(j)].at;
            const long double ldx = xs[std::size_t(j)].frac;
            const long double oneMinusX = 1 - ldx;
            const long double w00 = oneMinusX * oneMinusY;
            const long double w10 = oneMinusY * ldx;
            const long double w01 = oneMinusX * ldy;
            const long double w11 = ldx * ldy;
            const std::uint8_t *c00 = src.At(x, y), *c10 = src.At(x + 1, y);
            const std::uint8_t *c01 = src.At(x, y + 1), *c11 = src.At(x + 1, y + 1);
            for (int k = 0; k < 3; ++k) {  // blue, green, red
                const long double v = w00 * c00[k] + w10 * c10[k] + w01 * c01[k] + w11 * c11[k];
                out[k] = static_cast<std::uint8_t>(static_cast<std::int64_t>(v) & 0xFF);
            }
        }
    }
    return R;
}

}  // namespace qv
