// Threshold change and region grow at the working size (212 x 160), files included, in a
// temporary work folder.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "PlainLoop.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "image/Luma.h"
#include "image/SharedState.h"
#include "platform/Form.h"
#include "region/RegionGrow.h"
#include "region/SeedFill.h"
#include "region/Smoothing.h"
#include "region/Threshold.h"

namespace fs = std::filesystem;

namespace {

// Members are built from top to bottom and destroyed in reverse: root comes first so that it
// outlives the form, and form comes before the controls that are added to it.
struct Window {
    bench::WorkRoot root;
    vcl::TForm form{"Bench", "bench", 0, 0, 1024, 768};
    vcl::TImage& feature = Pane("Image2", false);
    vcl::TImage& result = Pane("Image3", false);
    vcl::TImage& work = Pane("Image5", true);
    vcl::TEdit& edit1 = form.Add<vcl::TEdit>("Edit1", nullptr, 0, 0, 57, 21);
    vcl::TEdit& seedX = form.Add<vcl::TEdit>("Edit6", nullptr, 0, 0, 41, 21);
    vcl::TEdit& seedY = form.Add<vcl::TEdit>("Edit7", nullptr, 0, 0, 33, 21);
    vcl::TScrollBar& bar = form.Add<vcl::TScrollBar>("ScrollBar1", nullptr, 0, 0, 121, 17);

    // Called from the initialisers above, before the constructor body runs, so it may rely only on
    // members declared ahead of the panes, here form.
    vcl::TImage& Pane(const char* name, bool transparent) {
        auto& p = form.Add<vcl::TImage>(name, nullptr, 0, 0, 240, 320);
        p.AutoSize = true;
        p.Transparent = transparent;
        return p;
    }

    // A head-like picture: dark hair over the top with ragged edges, light skin below.
    Window() {
        qv::ResetState();
        bar.Max = 255;
        vcl::TBitmap photo(212, 160);
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 212; ++x) {
                // The hair is an ellipse centred on (106, 40), reaching 80 pixels sideways and 45
                // up and down, with its limit of 1.0 moved by up to 0.15 either way. At the centre
                // v is 30 + 4240 % 40 = 30; in the corner (0, 0) the sum is about 2.5, so v is
                // 150. Hair stays within 30 to 69 and skin within 150 to 239, which leaves a clear
                // gap for a threshold.
                const double hx = (x - 106) / 80.0, hy = (y - 40) / 45.0;
                const bool hair = hx * hx + hy * hy <= 1.0 + 0.15 * std::sin(x * 0.7) * std::cos(y * 0.9);
                const auto v = std::uint8_t(hair ? 30 + (x * y) % 40 : 150 + (x + y) % 90);
                photo.SetPixel(x, y, vcl::RGBColor(v, std::uint8_t(v * 0.8), std::uint8_t(v * 0.7)));
            }
        feature.SetPicture(photo);
    }
};

void BM_ThresholdChange(benchmark::State& state) {
    Window w;
    int t = 0;
    for (auto _ : state) {
        w.bar.SetPosition(t);
        qv::ThresholdChanged(w.bar, w.feature, w.result, w.edit1, qv::SharedStore());
        // Wraps from 255 to 0, so no run asks for the same threshold as the run before it.
        t = (t + 1) % 256;
    }
}
BENCHMARK(BM_ThresholdChange)->Unit(benchmark::kMicrosecond);

// One threshold change as the scroll bar makes it, next to the plain loop, in the same run.
void BM_ThresholdChangeAgainstPlainLoop(benchmark::State& state) {
    Window w;
    bench::PlainLoop plain(w.feature.Picture().Bitmap(), (w.root.root / "D" / "RG" / "plain.bmp").string());
    bench::FigureAndFloor run;
    int t = 0;
    // Both lambdas read the same t, and only the second one advances it.
    run.Iterate(
        state, [&] { plain.Run(t); },
        [&] {
            w.bar.SetPosition(t);
            qv::ThresholdChanged(w.bar, w.feature, w.result, w.edit1, qv::SharedStore());
            t = (t + 1) % 256;
        });
}
BENCHMARK(BM_ThresholdChangeAgainstPlainLoop)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RegionGrow(benchmark::State& state) {
    Window w;
    // 90 falls in the gap: hair channels are at most 69, skin channels over 100. This change is
    // made before the loop, so it is not in the time.
    w.bar.SetPosition(90);
    qv::ThresholdChanged(w.bar, w.feature, w.result, w.edit1, qv::SharedStore());
    for (auto _ : state) {
        // The seed (106, 30) lies in the hair. Both texts are set again in each run and count in
        // its time.
        w.seedX.SetText("106");
        w.seedY.SetText("30");
        qv::RegionGrow(w.seedX, w.seedY, w.work, qv::SharedStore());
    }
}
BENCHMARK(BM_RegionGrow)->Unit(benchmark::kMicrosecond);

// The binarisation alone, without the file write.
void BM_BinarisePane(benchmark::State& state) {
    Window w;
    int t = 0;
    for (auto _ : state) {
        qv::BinarisePane(w.feature, w.result, t, qv::SharedStore());
        t = (t + 1) % 256;
    }
}
BENCHMARK(BM_BinarisePane)->Unit(benchmark::kMicrosecond);

// The two mask steps alone, without the files and the pane.
void BM_SeedFillAllBlack(benchmark::State& state) {
    auto grid = std::make_unique<qv::Grid>();
    for (auto _ : state) {
        // Each run starts again from an area that is 0 throughout, whatever the last fill left in
        // it; this refill counts in the time. The grid is indexed column first, [x][y].
        for (int x = 0; x < 212; ++x) std::fill((*grid)[x].begin(), (*grid)[x].begin() + 160, 0);
        qv::SeedFill(*grid, 106, 80, 212, 160);
        benchmark::DoNotOptimize(grid->data());
    }
}
BENCHMARK(BM_SeedFillAllBlack)->Unit(benchmark::kMicrosecond);

void BM_SmoothRegion(benchmark::State& state) {
    auto grid = std::make_unique<qv::Grid>(), scratch = std::make_unique<qv::Grid>();
    // Six of the eleven remainders give 128: cell (0, 1) has 3 and becomes 128, cell (1, 0) has 7
    // and becomes 255. The grid is not refilled later, so each further run takes what the previous
    // one left.
    for (int x = 0; x < 212; ++x)
        for (int y = 0; y < 160; ++y) (*grid)[x][y] = (x * 7 + y * 3) % 11 < 6 ? 128 : 255;
    for (auto _ : state) {
        qv::SmoothRegion(*grid, *scratch);
        benchmark::DoNotOptimize(grid->data());
    }
}
BENCHMARK(BM_SmoothRegion)->Unit(benchmark::kMicrosecond);

}  // namespace
