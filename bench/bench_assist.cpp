// The assistant's speed: one cartoon against opening the same photo with Open in the same run,
// and quorvale-batch --cartoon over 20 photos with --jobs 2 against --jobs 1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "app/WindowSet.h"
#include "assist/opencv/OpenCvDetector.h"
#include "image/SharedState.h"
#include "platform/Application.h"
#include "platform/HeadlessWindowSystem.h"
#include "qtcodecs/QtImageDecoders.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = QUORVALE_ASSETS;
const fs::path kFaces = QUORVALE_TESTDATA "/faces";

// The photos measured: the test portraits where they are here, else the sample photo.
std::vector<std::string> Photos() {
    std::vector<std::string> photos;
    for (const char* name : {"obama.jpg", "biden.jpg"})
        if (fs::exists(kFaces / name)) photos.push_back((kFaces / name).string());
    if (photos.empty()) photos.push_back((kAssets / "sample" / "face.bmp").string());
    return photos;
}

// A data root with the work folder and the sample parts in the galleries.
struct AssistRoot : bench::WorkRoot {
    AssistRoot() {
        for (const char* g : {"eye", "eyebrow", "mouth", "body"}) fs::copy(kAssets / "parts" / g, root / "D" / g);
    }
};

struct Windows {
    AssistRoot root;
    vcl::HeadlessWindowSystem ws;
    std::unique_ptr<qv::WindowSet> set;
    Windows() {
        qv::RegisterQtImageDecoders();
        qv::assist::SetDetector(qv::assist::MakeOpenCvDetector());
        vcl::SetWindowSystem(&ws);
        qv::ResetState();
        set = qv::StartUp("quorvale");
    }
    ~Windows() {
        set.reset();
        vcl::SetWindowSystem(nullptr);
        qv::assist::SetDetector(nullptr);
    }
};

// The whole road of the assistant's "一鍵卡通" against Open of the same photo, as the menu items
// do them, back to back in each iteration; the cascades are loaded before the first.
void BM_CartoonAgainstOpen(benchmark::State& state) {
    Windows w;
    const std::string photo = Photos()[std::size_t(state.range(0))];
    w.ws.QueueAnswer(photo);
    qv::Form1->Fire("AutoCartoon1", vcl::TEventKind::Click);
    bench::FigureAndFloor run;
    run.Iterate(
        state,
        [&] {
            w.ws.QueueAnswer(photo);
            qv::Form1->Fire("Open1", vcl::TEventKind::Click);
        },
        [&] {
            w.ws.QueueAnswer(photo);
            qv::Form1->Fire("AutoCartoon1", vcl::TEventKind::Click);
        });
    state.SetLabel(fs::path(photo).filename().string());
    if (!w.ws.messages.empty()) state.SkipWithError(w.ws.messages.front().text.c_str());
}

// A cartoon with the cascades loaded afresh: what the first cartoon of a process costs, as
// each photo of quorvale-batch --cartoon does.
void BM_CartoonColdCascades(benchmark::State& state) {
    Windows w;
    const std::string photo = Photos()[std::size_t(state.range(0))];
    for (auto _ : state) {
        qv::assist::SetDetector(qv::assist::MakeOpenCvDetector());
        w.ws.QueueAnswer(photo);
        qv::Form1->Fire("AutoCartoon1", vcl::TEventKind::Click);
    }
    state.SetLabel(fs::path(photo).filename().string());
    if (!w.ws.messages.empty()) state.SkipWithError(w.ws.messages.front().text.c_str());
}

void PhotoArgs(benchmark::internal::Benchmark* b) {
    for (std::size_t i = 0; i < Photos().size(); ++i) b->Arg(int(i));
}
BENCHMARK(BM_CartoonAgainstOpen)->Apply(PhotoArgs)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_CartoonColdCascades)->Apply(PhotoArgs)->Unit(benchmark::kMillisecond);

double BusyTwoOverOne() {
    using Clock = std::chrono::steady_clock;
    auto busy = [] {
        volatile std::uint64_t x = 0;
        for (std::uint64_t i = 0; i < 200'000'000; ++i) x = x + i;
    };
    const auto t0 = Clock::now();
    busy();
    busy();
    const auto t1 = Clock::now();
    std::thread other(busy);
    busy();
    other.join();
    const auto t2 = Clock::now();
    return std::chrono::duration<double>(t2 - t1).count() / std::chrono::duration<double>(t1 - t0).count();
}

// quorvale-batch --cartoon on a folder of 20 photos (the measured photos repeated), wall time:
// --jobs 2 against --jobs 1, back to back in each iteration.
void BM_CartoonFolderTwoJobsAgainstOne(benchmark::State& state) {
    AssistRoot root;
    const fs::path folder = root.root / "photos";
    fs::create_directories(folder);
    const std::vector<std::string> photos = Photos();
    for (int i = 0; i < 20; ++i) {
        const fs::path p = photos[std::size_t(i) % photos.size()];
        fs::copy_file(p, folder / ("photo" + std::to_string(100 + i) + p.extension().string()));
    }
    auto command = [&](int jobs) {
        return "'" QUORVALE_BATCH_EXE "' --cartoon --out '" + (root.root / ("out" + std::to_string(jobs))).string() +
               "' --jobs " + std::to_string(jobs) + " '" + folder.string() + "' > /dev/null 2>&1";
    };
    const std::string one = command(1), two = command(2);
    bool failed = false;
    bench::FigureAndFloor run;
    run.Iterate(
        state, [&] { failed |= std::system(one.c_str()) != 0; }, [&] { failed |= std::system(two.c_str()) != 0; });
    if (failed) state.SkipWithError("a cartoon failed");
    // What the machine gave two processes at once during the run: a fixed busy loop on two
    // threads at once against the same loop twice on one. On a shared machine the ratio above
    // cannot fall below this one.
    state.counters["busy_two_over_one"] = BusyTwoOverOne();
}
BENCHMARK(BM_CartoonFolderTwoJobsAgainstOne)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
