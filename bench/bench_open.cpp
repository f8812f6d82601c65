// Open of a 6000 x 4000 24-bit photograph through the main window's Open command (decode,
// resample, the resampled work file), headless, next to reading the file's bytes into memory
// that is already there (warm cache) in the same run. Peak resident memory above the idle
// program is reported against the decoded picture's size, and repeated opens in one run must
// stay flat.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "BenchSupport.h"
#include "app/WindowSet.h"
#include "image/SharedState.h"
#include "platform/Application.h"
#include "platform/BmpCodec.h"
#include "platform/FileBytes.h"
#include "platform/HeadlessWindowSystem.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;
constexpr double kDecoded = double(kWidth) * kHeight * 3;

struct Fixture {
    bench::WorkRoot root;
    std::string photo;
    std::vector<std::uint8_t> buffer;  // the floor's, touched once
    Fixture() {
        photo = (root.root / "photo.bmp").string();
        vcl::TBitmap big(kWidth, kHeight);
        std::mt19937 rng(7);
        for (int y = 0; y < kHeight; ++y) {
            std::uint8_t* row = big.ScanLine(y);
            for (std::size_t i = 0; i < big.RowBytes(); ++i) row[i] = std::uint8_t(rng());
        }
        const auto bytes = vcl::bmp::Encode(big);
        std::ofstream(photo, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        buffer.assign(bytes.size(), 1);
    }
    // The floor: the file's bytes read into memory that is already there.
    void ReadBytes() {
        const int fd = ::open(photo.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || vcl::ReadFully(fd, buffer.data(), buffer.size()) != buffer.size()) std::abort();
        ::close(fd);
    }
};

Fixture& Data() {
    static Fixture f;
    return f;
}

void BM_OpenAgainstReadingTheBytes(benchmark::State& state) {
    Fixture& data = Data();
    vcl::HeadlessWindowSystem ws;
    vcl::SetWindowSystem(&ws);
    std::unique_ptr<qv::WindowSet> windows;
    long idle = 0;
    double worstPeak = 0;
    bench::FigureAndFloor run;
    run.Iterate(
        state,
        [&] {
            // Each round from a fresh window set, as a user's first Open would.
            windows.reset();
            windows = qv::StartUp("quorvale");
            data.ReadBytes();  // the file in the cache for both
            idle = bench::ResidentBytes();
            bench::ResetPeak();
        },
        [&] { data.ReadBytes(); },
        [&] {
            ws.QueueAnswer(data.photo);
            qv::Form1->Fire("Open1", vcl::TEventKind::Click);
            worstPeak = std::max(worstPeak, double(bench::PeakResidentBytes() - idle));
        });
    if (!ws.messages.empty()) state.SkipWithError(ws.messages.front().text.c_str());
    state.counters["peak_above_idle_MB"] = worstPeak / 1e6;
    state.counters["peak_over_decoded"] = worstPeak / kDecoded;
    windows.reset();
    vcl::SetWindowSystem(nullptr);
}
BENCHMARK(BM_OpenAgainstReadingTheBytes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// Ten opens in one window set: resident memory after the last against after the first.
void BM_RepeatedOpensStayFlat(benchmark::State& state) {
    Fixture& data = Data();
    vcl::HeadlessWindowSystem ws;
    vcl::SetWindowSystem(&ws);
    auto windows = qv::StartUp("quorvale");
    long afterFirst = 0, afterLast = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            ws.QueueAnswer(data.photo);
            qv::Form1->Fire("Open1", vcl::TEventKind::Click);
            if (i == 0) afterFirst = bench::ResidentBytes();
        }
        afterLast = bench::ResidentBytes();
    }
    if (!ws.messages.empty()) state.SkipWithError(ws.messages.front().text.c_str());
    state.counters["resident_after_first_MB"] = double(afterFirst) / 1e6;
    state.counters["resident_after_tenth_MB"] = double(afterLast) / 1e6;
    state.counters["growth_MB"] = double(afterLast - afterFirst) / 1e6;
    windows.reset();
    vcl::SetWindowSystem(nullptr);
}
BENCHMARK(BM_RepeatedOpensStayFlat)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
