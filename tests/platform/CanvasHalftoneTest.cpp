#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "platform/AreaAverage.h"
#include "platform/Canvas.h"

namespace vcl {
namespace {

// The area average written out pixel by pixel: destination pixel i of an axis covers the
// source span [i * srcCount / destCount, (i + 1) * srcCount / destCount); each source pixel
// weighs by its overlap with it; pixels outside the source picture do not count.
TBitmap Reference(const TBitmap& srcPic, TBitmap dst, const TRect& d, const TRect& s) {
    const auto axis = [](int d0, int d1, int s0, int s1) {
        struct A {
            int dStart, dCount, sStart, sCount;
            bool mirror;
        };
        return A{std::min(d0, d1), std::abs(d1 - d0), std::min(s0, s1), std::abs(s1 - s0), ((d1 - d0) < 0) != ((s1 - s0) < 0)};
    };
    const auto ax = axis(d.Left, d.Right, s.Left, s.Right), ay = axis(d.Top, d.Bottom, s.Top, s.Bottom);
    if (!ax.dCount || !ay.dCount || !ax.sCount || !ay.sCount) return dst;
    for (int y = std::max(0, ay.dStart); y < std::min(dst.Height(), ay.dStart + ay.dCount); ++y)
        for (int x = std::max(0, ax.dStart); x < std::min(dst.Width(), ax.dStart + ax.dCount); ++x) {
            const std::int64_t x0 = std::int64_t(x - ax.dStart) * ax.sCount, y0 = std::int64_t(y - ay.dStart) * ay.sCount;
            unsigned __int128 sum[3] = {0, 0, 0}, total = 0;
            for (std::int64_t sy = 0; sy < ay.sCount; ++sy) {
                const std::int64_t wy = std::min(y0 + ay.sCount, (sy + 1) * ay.dCount) - std::max(y0, sy * ay.dCount);
                if (wy <= 0) continue;
                const int py = ay.sStart + int(ay.mirror ? ay.sCount - 1 - sy : sy);
                for (std::int64_t sx = 0; sx < ax.sCount; ++sx) {
                    const std::int64_t wx = std::min(x0 + ax.sCount, (sx + 1) * ax.dCount) - std::max(x0, sx * ax.dCount);
                    const int px = ax.sStart + int(ax.mirror ? ax.sCount - 1 - sx : sx);
                    if (wx <= 0 || !srcPic.Contains(px, py)) continue;
                    const TColor c = srcPic.GetPixel(px, py);
                    const unsigned __int128 w = std::uint64_t(wx) * std::uint64_t(wy);
                    sum[0] += w * GetRValue(c);
                    sum[1] += w * GetGValue(c);
                    sum[2] += w * GetBValue(c);
                    total += w;
                }
            }
            if (total == 0) continue;
            auto q = [&](int c) { return std::uint8_t((sum[c] + total / 2) / total); };
            dst.SetPixel(x, y, RGBColor(q(0), q(1), q(2)));
        }
    return dst;
}

TBitmap Noise(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    TBitmap b(w, h);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = b.ScanLine(y);
        for (std::size_t i = 0; i < b.RowBytes(); ++i) row[i] = std::uint8_t(rng());
    }
    return b;
}

// Runs a check once on the portable path and once on the wide-vector one (where the processor
// has it), so both are held to the same reference.
template <class Check>
void OnEveryPath(Check check) {
    for (const bool wide : {false, true}) {
        AllowWideVectors(wide);
        SCOPED_TRACE(wide ? "wide vectors" : "portable");
        check();
        AllowWideVectors(true);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

struct HalftoneCase {
    const char* what;
    int srcW, srcH, dstW, dstH;
    TRect dest, source;
};

class HalftoneCopy : public ::testing::TestWithParam<HalftoneCase> {};

TEST_P(HalftoneCopy, IsTheAreaAverage) {
    const HalftoneCase& c = GetParam();
    TBitmap src = Noise(c.srcW, c.srcH, 1);
    const TBitmap before = Noise(c.dstW, c.dstH, 2);
    const TBitmap expected = Reference(src, before, c.dest, c.source);
    OnEveryPath([&] {
        TBitmap dst = before;
        TCanvas canvas(dst);
        canvas.StretchMode() = TStretchMode::Halftone;
        canvas.CopyRect(c.dest, TCanvas(src), c.source);
        ASSERT_TRUE(SamePixels(dst, expected));
    });
}

// The taps of a geometry are kept for the next copy of the same geometry: a second picture of
// the same size must still give its own average.
TEST_P(HalftoneCopy, AnotherPictureOfTheSameGeometryGivesItsOwnAverage) {
    const HalftoneCase& c = GetParam();
    OnEveryPath([&] {
        for (unsigned seed : {3u, 4u}) {
            TBitmap src = Noise(c.srcW, c.srcH, seed);
            TBitmap dst = Noise(c.dstW, c.dstH, seed + 10);
            const TBitmap expected = Reference(src, dst, c.dest, c.source);
            TCanvas canvas(dst);
            canvas.StretchMode() = TStretchMode::Halftone;
            canvas.CopyRect(c.dest, TCanvas(src), c.source);
            ASSERT_TRUE(SamePixels(dst, expected)) << "seed " << seed;
        }
    });
}

// Many small geometries at random: every tap count, run length (whole 16-byte blocks and
// tails), odd and even row counts, mirrors and clipping.
TEST(HalftoneCopyRandom, SmallGeometriesAreTheAreaAverage) {
    std::mt19937 rng(11);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int i = 0; i < 300; ++i) {
        const int srcW = pick(1, 70), srcH = pick(1, 50), dstW = pick(1, 40), dstH = pick(1, 30);
        const int dw = pick(1, 45) * (pick(0, 4) == 0 ? -1 : 1), dh = pick(1, 35) * (pick(0, 4) == 0 ? -1 : 1);
        const int sw = pick(1, 80) * (pick(0, 4) == 0 ? -1 : 1), sh = pick(1, 60) * (pick(0, 4) == 0 ? -1 : 1);
        const int dx = pick(-5, dstW), dy = pick(-5, dstH), sx = pick(-5, srcW), sy = pick(-5, srcH);
        const TRect dest{dx, dy, dx + dw, dy + dh}, source{sx, sy, sx + sw, sy + sh};
        TBitmap src = Noise(srcW, srcH, unsigned(i));
        const TBitmap before = Noise(dstW, dstH, unsigned(i) + 1000);
        const TBitmap expected = Reference(src, before, dest, source);
        OnEveryPath([&] {
            TBitmap dst = before;
            TCanvas canvas(dst);
            canvas.StretchMode() = TStretchMode::Halftone;
            canvas.CopyRect(dest, TCanvas(src), source);
            ASSERT_TRUE(SamePixels(dst, expected))
                << "case " << i << ": " << srcW << "x" << srcH << " [" << sx << "," << sy << "," << sx + sw << "," << sy + sh
                << "] onto " << dstW << "x" << dstH << " [" << dx << "," << dy << "," << dx + dw << "," << dy + dh << "]";
        });
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HalftoneCopy,
    ::testing::Values(
        HalftoneCase{"tile down 200x150 -> 75x56", 200, 150, 75, 65, {0, 4, 75, 60}, {0, 0, 200, 150}},
        HalftoneCase{"thin 30x130 -> 14x65", 30, 130, 75, 65, {30, 0, 44, 65}, {0, 0, 30, 130}},
        HalftoneCase{"up 7x5 -> 40x33", 7, 5, 50, 40, {3, 2, 43, 35}, {0, 0, 7, 5}},
        HalftoneCase{"mirrored both ways", 37, 29, 30, 30, {25, 20, 2, 1}, {0, 0, 37, 29}},
        HalftoneCase{"clipped on every side", 40, 40, 20, 20, {-7, -5, 27, 26}, {-6, -3, 45, 47}},
        HalftoneCase{"odd row widths (blocks and tails)", 101, 9, 33, 3, {0, 0, 33, 3}, {0, 0, 101, 9}},
        HalftoneCase{"many taps a column and row", 300, 90, 7, 4, {0, 0, 7, 4}, {0, 0, 300, 90}},
        // Totals of 2^23 and more (weights near 4000 on each axis) with 32-bit sums still.
        HalftoneCase{"large totals", 2, 2, 3, 3, {0, 0, 3999, 3999}, {0, 0, 4000, 4000}},
        // Weights beyond 16 bits: one source row spread over 70,000 destination rows.
        HalftoneCase{"huge destination extent", 5, 2, 5, 4, {0, -30000, 5, 40000}, {0, 0, 5, 2}},
        // Sums beyond 32 bits: a source rectangle far larger than the picture.
        HalftoneCase{"huge source extent", 20, 20, 6, 6, {0, 0, 6, 6}, {0, 0, 6000, 5000}}),
    [](const ::testing::TestParamInfo<HalftoneCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
}  // namespace vcl
