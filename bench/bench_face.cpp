// Mouse tools and face commands: one drag move over a full-size source picture (what the
// rubber band costs per mouse event), the Bezier outline, the skin fill and face with hair at
// the working size.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "face/BezierOutline.h"
#include "face/CropSelection.h"
#include "face/FaceWithHair.h"
#include "face/SkinFill.h"
#include "image/SharedState.h"
#include "platform/Form.h"

namespace fs = std::filesystem;

namespace {

vcl::TBitmap Photo(int w, int h) {
    vcl::TBitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, vcl::RGBColor(std::uint8_t(x * 3 + y), std::uint8_t(x ^ y), std::uint8_t(200 - y / 4)));
    return b;
}

struct Window {
    vcl::TForm form{"Bench", "bench", 0, 0, 1024, 768};
    vcl::TImage& source = Pane("Image1", 119, 111, false);
    vcl::TImage& result = Pane("Image4", 240, 320, false);
    vcl::TImage& work = Pane("Image5", 240, 320, true);
    vcl::TImage& cartoon = Pane("CartoonImage2", 240, 320, true);
    vcl::TLabel* labels[8];

    Window() {
        for (int i = 0; i < 8; ++i)
            labels[i] = &form.Add<vcl::TLabel>("Label" + std::to_string(i), nullptr, 0, 0, 6, 13);
        cartoon.AutoSize = false;
    }
    vcl::TImage& Pane(const char* name, int w, int h, bool transparent) {
        auto& p = form.Add<vcl::TImage>(name, nullptr, 0, 0, w, h);
        p.AutoSize = true;
        p.Transparent = transparent;
        return p;
    }
    qv::face::InspectorLabels Labels() {
        return {*labels[0], *labels[1], *labels[2], *labels[3], *labels[4], *labels[5], *labels[6], *labels[7]};
    }
};

void SetFaceOutline() {
    qv::ResetState();
    const vcl::TPoint pts[] = {{106, 40}, {160, 50}, {165, 110}, {106, 150}, {45, 110}, {50, 50}, {106, 40}};
    for (int i = 0; i < 7; ++i) qv::State().OutlinePoints[std::size_t(i)] = pts[i];
    qv::State().OutlineCount = 7;
}

// One mouse move while dragging a band almost as large as a 640 x 480 picture: the inspector,
// taking the old frame away and drawing the new one.
void BM_DragMove(benchmark::State& state) {
    qv::ResetState();
    Window w;
    w.source.SetPicture(Photo(640, 480));
    qv::face::BeginSelection(w.source, 5, 5, qv::SharedStore());
    int i = 0;
    for (auto _ : state) {
        const int d = (i++ & 1);
        qv::face::SourceMouseMove(w.source, w.Labels(), 630 - d, 470 - d, qv::SharedStore());
    }
    qv::face::EndSelection(w.source, w.result, qv::SharedStore());
}
BENCHMARK(BM_DragMove)->Unit(benchmark::kMicrosecond);

void BM_BezierOutline(benchmark::State& state) {
    SetFaceOutline();
    Window w;
    for (auto _ : state) qv::face::DrawBezierOutline(w.result, qv::ReadState());
}
BENCHMARK(BM_BezierOutline)->Unit(benchmark::kMicrosecond);

// The fill of a whole 240 x 320 pane (an open outline), the largest area the command meets.
void BM_SkinFillWholePane(benchmark::State& state) {
    qv::ResetState();
    const vcl::TPoint pts[] = {{20, 20}, {200, 20}, {200, 140}, {20, 140}};
    for (int i = 0; i < 4; ++i) qv::State().OutlinePoints[std::size_t(i)] = pts[i];
    qv::State().OutlineCount = 4;
    Window w;
    qv::face::DrawBezierOutline(w.result, qv::ReadState());
    for (auto _ : state) qv::face::FillSkin(w.result, qv::ReadState());
}
BENCHMARK(BM_SkinFillWholePane)->Unit(benchmark::kMicrosecond);

// Transparent draw, the write of the work file and the load into the cartoon pane.
void BM_FaceWithHair(benchmark::State& state) {
    bench::WorkRoot root;
    SetFaceOutline();
    Window w;
    w.work.SetPicture(Photo(212, 160));
    qv::face::DrawBezierOutline(w.result, qv::ReadState());
    qv::face::FillSkin(w.result, qv::ReadState());
    for (auto _ : state) qv::face::CombineFaceWithHair(w.work, w.result, w.cartoon);
}
BENCHMARK(BM_FaceWithHair)->Unit(benchmark::kMicrosecond);

}  // namespace
