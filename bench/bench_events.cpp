// Events as a person makes them: fired through the form dispatch of the windows start-up builds,
// with the session (undo history, status line) watching, as the window and quorvale-batch run
// them; each timed next to its floor in the same run.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "PlainLoop.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/TForm1.h"
#include "app/WindowSet.h"
#include "batch/BatchRunner.h"
#include "image/Luma.h"
#include "image/SharedState.h"
#include "platform/BmpCodec.h"
#include "platform/FileBytes.h"
#include "platform/HeadlessWindowSystem.h"
#include "session/Session.h"

namespace {

// A head on a light background (dark hair over the top, skin below), as a 640 x 480 photo.
vcl::TBitmap HeadPhoto() {
    vcl::TBitmap photo(640, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const double hx = (x - 320) / 230.0, hy = (y - 110) / 120.0;
            const bool hair = hx * hx + hy * hy <= 1.0 && y < 170;
            photo.SetPixel(x, y, hair ? vcl::RGBColor(std::uint8_t(30 + x % 5), 22, std::uint8_t(15 + y % 7))
                                      : vcl::RGBColor(std::uint8_t(225 - y / 16), std::uint8_t(185 - x / 40), 150));
        }
    return photo;
}

// The six windows headless with a session round them, the photo opened.
struct Road {
    bench::WorkRoot root;
    vcl::HeadlessWindowSystem ws;
    std::unique_ptr<qv::WindowSet> windows;
    std::unique_ptr<qv::Session> session;
    qv::TForm1* f1 = nullptr;

    Road() {
        const std::string photo = (root.root / "head.bmp").string();
        const auto bytes = vcl::bmp::Encode(HeadPhoto());
        vcl::WriteFileBytes(photo, bytes.data(), bytes.size());
        vcl::SetWindowSystem(&ws);
        qv::ResetState();
        windows = qv::StartUp("quorvale");
        session = std::make_unique<qv::Session>(*windows);
        f1 = dynamic_cast<qv::TForm1*>(windows->Find("Form1"));
        Run("answer " + photo + "\nclick Form1.Open1\n");
    }
    ~Road() {
        session.reset();
        windows.reset();
        vcl::SetWindowSystem(nullptr);
    }
    void Run(const std::string& lines) {
        std::istringstream in(lines);
        std::ostringstream out, err;
        if (qv::RunBatchScript(in, out, err, *windows, ws) != 0) {
            std::fprintf(stderr, "bench script failed: %s\n", err.str().c_str());
            std::abort();
        }
    }
    std::string WorkFile(const char* name) const { return (root.root / "D" / "RG" / name).string(); }
    void Scroll(int position) { f1->ScrollBar1->SetPosition(position); }
    void Click(const char* name) { f1->Fire(name, vcl::TEventKind::Click); }
};

// Reads a file whole into into (sized by the file: the same file again costs no clearing).
void WholeFile(const std::string& path, std::vector<std::uint8_t>& into) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) std::abort();
    into.resize(std::size_t(st.st_size));
    if (::read(fd, into.data(), into.size()) != ssize_t(into.size())) std::abort();
    ::close(fd);
}

void Rewrite(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) std::abort();
    ::close(fd);
}

// A file replaced whole, as the region file is: written beside it, then renamed over it.
void Replace(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    Rewrite(path + ".new", bytes);
    if (std::rename((path + ".new").c_str(), path.c_str()) != 0) std::abort();
}

// A threshold change from the scroll bar (positions 0 to 255 in turn), next to the plain loop.
void BM_ThresholdEventAgainstPlainLoop(benchmark::State& state) {
    Road road;
    bench::PlainLoop plain(road.f1->Image2->Picture().Bitmap(), road.WorkFile("plain.bmp"));
    bench::FigureAndFloor run;
    int t = 0;
    run.Iterate(
        state, [&] { plain.Run(t); },
        [&] {
            road.Scroll(t);
            t = (t + 1) % 256;
        });
}
BENCHMARK(BM_ThresholdEventAgainstPlainLoop)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The pointer moving over the source pane (the inspector's readout), next to the inspector's
// update alone.
void BM_HoverEventAgainstInspector(benchmark::State& state) {
    Road road;
    bench::FigureAndFloor run;
    // Both walk the same points in turn, so each reads pixels alike and changes every readout.
    int i = 0;
    const auto x = [&] { return (i * 7) % 200; };
    const auto y = [&] { return (i * 5) % 150; };
    const std::string pane = "Image1";
    run.Iterate(
        state,
        [&] {
            road.f1->Image1MouseMove({}, x(), y());
            ++i;
        },
        [&] {
            vcl::TEventArgs args;
            args.X = x();
            args.Y = y();
            road.f1->Fire(pane, vcl::TEventKind::MouseMove, args);
            ++i;
        });
}
BENCHMARK(BM_HoverEventAgainstInspector)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Region Grow from its button, next to its file work done the plainest way: the binarisation
// file read twice (the mask and the header), the region file replaced, read back and replaced
// again (each replacement written beside it and renamed over it, as a complete file must be).
void BM_RegionGrowEventAgainstFileIO(benchmark::State& state) {
    Road road;
    road.Scroll(90);
    const std::string mask = road.WorkFile("3.bmp"), region = road.WorkFile("plain-region.bmp");
    std::vector<std::uint8_t> a, b;
    bench::FigureAndFloor run;
    run.Iterate(
        state,
        [&] {
            road.f1->Edit6->SetText("100");
            road.f1->Edit7->SetText("20");
        },
        [&] {
            WholeFile(mask, a);
            WholeFile(mask, b);
            Replace(region, a);
            Replace(region, b);
        },
        [&] { road.Click("Button2"); });
}
BENCHMARK(BM_RegionGrowEventAgainstFileIO)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Two thresholds between which the photo's binarisation changes (the skin's lighter rows).
constexpr int kLowThreshold = 150, kHighThreshold = 170;

// Undo of a threshold change (from the Edit menu), next to the change itself.
void BM_UndoAgainstChange(benchmark::State& state) {
    Road road;
    road.Scroll(kLowThreshold);
    bench::FigureAndFloor run;
    run.Iterate(
        state, [&] { road.Scroll(kHighThreshold); }, [&] { road.Click("EditUndo1"); });
}
BENCHMARK(BM_UndoAgainstChange)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Redo of a threshold change, next to the change itself (undone untimed in between).
void BM_RedoAgainstChange(benchmark::State& state) {
    Road road;
    road.Scroll(kLowThreshold);
    bench::FigureAndFloor run;
    int next = kHighThreshold;
    run.Iterate(
        state, [] {}, [&] { road.Scroll(next); }, [&] { road.Click("EditUndo1"); },
        [&] {
            road.Click("EditRedo1");
            next = next == kHighThreshold ? kLowThreshold : kHighThreshold;
        });
}
BENCHMARK(BM_RedoAgainstChange)->UseManualTime()->Unit(benchmark::kMicrosecond);

// 1,000 threshold steps in one run: the history's bytes and the resident memory they added.
void BM_ThousandThresholdSteps(benchmark::State& state) {
    for (auto _ : state) {
        Road road;
        const long before = bench::ResidentBytes();
        for (int i = 0; i < 1000; ++i) road.Scroll(i % 256);
        state.counters["history_mb"] = double(road.session->History().Bytes()) / (1 << 20);
        state.counters["steps"] = double(road.session->History().UndoCount());
        state.counters["resident_added_mb"] = double(bench::ResidentBytes() - before) / (1 << 20);
    }
}
BENCHMARK(BM_ThousandThresholdSteps)->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole program: quorvale-batch running a script that opens the photo and makes 2,000
// threshold changes, less the same script without the changes (start-up, Open), per change;
// next to 2,000 changes of the plain loop in this process.
void BM_ScrollScriptAgainstPlainLoop(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kChanges = 2000;
    Road road;  // for the feature pane's picture the plain loop binarises
    bench::PlainLoop plain(road.f1->Image2->Picture().Bitmap(), road.WorkFile("plain.bmp"));
    const std::filesystem::path folder = road.root.root / "whole";
    std::filesystem::create_directories(folder / "root" / "D" / "RG");
    const std::string photo = (road.root.root / "head.bmp").string();
    std::ofstream(folder / "open.qvb") << "answer " << photo << "\nclick Form1.Open1\n";
    {
        std::ofstream script(folder / "scroll.qvb");
        script << "answer " << photo << "\nclick Form1.Open1\n";
        for (int i = 1; i <= kChanges; ++i) script << "scroll Form1.ScrollBar1 " << i % 256 << '\n';
    }
    const auto run = [&](const char* script) {
        const std::string command = "QUORVALE_ROOT='" + (folder / "root").string() + "' '" QUORVALE_BATCH_EXE "' '" +
                                    (folder / script).string() + "' >/dev/null 2>&1";
        const auto t0 = Clock::now();
        if (std::system(command.c_str()) != 0) std::abort();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    std::vector<double> figures, floors;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 1; i <= kChanges; ++i) plain.Run(i % 256);
        floors.push_back(std::chrono::duration<double>(Clock::now() - t0).count() / kChanges);
        const double whole = run("scroll.qvb"), start = run("open.qvb");
        figures.push_back((whole - start) / kChanges);
        state.SetIterationTime(figures.back());
    }
    std::sort(figures.begin(), figures.end());
    std::sort(floors.begin(), floors.end());
    const double figure = figures[figures.size() / 2], floor = floors[floors.size() / 2];
    state.counters["figure_ms"] = figure * 1e3;
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["figure_over_floor"] = figure / floor;
}
BENCHMARK(BM_ScrollScriptAgainstPlainLoop)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// A long session: 100,000 events (threshold changes, pointer moves, seeds and grows, now and
// then an undo and a redo) under the 256 MB cap; the time per event in each tenth (the first
// and the last compared), and the peak resident memory.
void BM_LongSession(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        Road road;
        bench::ResetPeak();
        constexpr int kEvents = 100000, kTenth = kEvents / 10;
        double first = 0, last = 0;
        double tenths[10] = {};
        for (int i = 0; i < kEvents; ++i) {
            const auto t0 = Clock::now();
            switch (i % 10) {
                case 0: case 1: case 2: case 3: road.Scroll((i * 13) % 256); break;
                case 4: case 5: case 6: {
                    vcl::TEventArgs args;
                    args.X = i % 200;
                    args.Y = (i / 7) % 150;
                    road.f1->Fire("Image1", vcl::TEventKind::MouseMove, args);
                    break;
                }
                case 7: road.Click("EditUndo1"); break;
                case 8: road.Click("EditRedo1"); break;
                default:
                    if (i % 100 == 9) {
                        road.f1->Edit6->SetText("100");
                        road.f1->Edit7->SetText("20");
                        road.Click("Button2");
                    } else {
                        road.Scroll((i * 29) % 256);
                    }
            }
            const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
            tenths[i / kTenth] += dt;
            if (i < kTenth) first += dt;
            if (i >= kEvents - kTenth) last += dt;
        }
        // Every tenth too: one slow stretch of the disk moves the first or the last alone.
        for (int t = 0; t < 10; ++t) state.counters["tenth" + std::to_string(t + 1) + "_us"] = tenths[t] / kTenth * 1e6;
        state.counters["first_tenth_us"] = first / kTenth * 1e6;
        state.counters["last_tenth_us"] = last / kTenth * 1e6;
        state.counters["last_over_first"] = first > 0 ? last / first : 0;
        state.counters["peak_mb"] = double(bench::PeakResidentBytes()) / (1 << 20);
        state.counters["history_mb"] = double(road.session->History().Bytes()) / (1 << 20);
    }
}
BENCHMARK(BM_LongSession)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
