// Whole-picture commands on a work image of the working size (212 x 160).
#include <benchmark/benchmark.h>

#include <memory>

#include "image/SharedState.h"
#include "ops/ColorReverseGrayscale.h"
#include "ops/LowPassFilter.h"
#include "ops/SkinSegmentation.h"
#include "ops/SobelEdge.h"
#include "platform/Form.h"

namespace {

// Members are initialised in declaration order, so form has to stay above the three references:
// each of them calls Add on it while the struct is being built.
struct Panes {
    vcl::TForm form{"Bench", "bench", 0, 0, 1024, 768};
    vcl::TImage& source = form.Add<vcl::TImage>("Image1", nullptr, 0, 0, 119, 111);
    vcl::TImage& feature = form.Add<vcl::TImage>("Image2", nullptr, 0, 0, 240, 320);
    vcl::TImage& work = form.Add<vcl::TImage>("Image5", nullptr, 0, 0, 240, 320);

    Panes() {
        vcl::TBitmap photo(212, 160);
        // Each channel stays within a byte without wrapping: red ends at 120 + 211 / 2 = 225,
        // green at 60 + 159 = 219, and x ^ y of two values below 256 is below 256.
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 212; ++x)
                photo.SetPixel(x, y, vcl::RGBColor(std::uint8_t(120 + x / 2), std::uint8_t(60 + y), std::uint8_t(x ^ y)));
        source.SetPicture(photo);
        feature.SetPicture(photo);
        work.SetPicture(photo);
    }
};

void BM_ColorReverse(benchmark::State& state) {
    Panes p;
    // Nothing resets the panes between runs, so each run starts from what the one before left in
    // them.
    for (auto _ : state) qv::ColorReverse(p.work, p.feature);
}
BENCHMARK(BM_ColorReverse);

void BM_Grayscale(benchmark::State& state) {
    Panes p;
    for (auto _ : state) qv::Grayscale(p.work, p.feature);
}
BENCHMARK(BM_Grayscale);

void BM_LowPassFilter(benchmark::State& state) {
    Panes p;
    auto grids = std::make_unique<qv::StateStore>();
    int w = 0, h = 0;
    for (auto _ : state) qv::LowPassFilter(p.work, p.source, *grids, w, h);
}
BENCHMARK(BM_LowPassFilter);

// The work image turns white on the first run; every run restores it so each one classifies.
void BM_SkinSegmentation(benchmark::State& state, qv::SkinRule rule) {
    Panes p;
    // Taken before the first run, while the pane still holds the photo set by Panes. The restore
    // sits in the paused stretch, so it is not in the reported time.
    const vcl::TBitmap photo = p.work.Picture().Bitmap();
    for (auto _ : state) {
        state.PauseTiming();
        p.work.SetPicture(photo);
        state.ResumeTiming();
        qv::SkinSegmentation(p.work, p.feature, rule);
    }
}
// The rule is bound here as the argument, and the two are listed as BM_SkinSegmentation/Hsv and
// BM_SkinSegmentation/YCbCr.
BENCHMARK_CAPTURE(BM_SkinSegmentation, Hsv, qv::IsSkinHsv);
BENCHMARK_CAPTURE(BM_SkinSegmentation, YCbCr, qv::IsSkinYCbCr);

void BM_SobelEdge(benchmark::State& state) {
    Panes p;
    for (auto _ : state) qv::SobelEdge(p.work, p.source, p.feature);
}
BENCHMARK(BM_SobelEdge);

}  // namespace
