// Open of a 6000 x 4000 24-bit photograph through the main window's Open command, headless,
// against reading the file's bytes from a warm cache. Peak heap above the idle program is
// reported as a counter next to the decoded picture's size.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>

#include "app/WindowSet.h"
#include "image/SharedState.h"
#include "platform/Application.h"
#include "platform/BmpCodec.h"
#include "platform/FileBytes.h"
#include "platform/HeadlessWindowSystem.h"

namespace {

std::atomic<std::size_t> g_live{0}, g_peak{0};

void Account(std::size_t n) {
    const std::size_t now = g_live.fetch_add(n) + n;
    std::size_t peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}

}  // namespace

// Heap accounting for the whole program: each block carries its size in a 16-byte prefix.
void* operator new(std::size_t n) {
    auto* p = static_cast<std::size_t*>(std::malloc(n + 16));
    if (!p) throw std::bad_alloc();
    *p = n;
    Account(n);
    return reinterpret_cast<char*>(p) + 16;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    auto* base = reinterpret_cast<std::size_t*>(static_cast<char*>(p) - 16);
    g_live.fetch_sub(*base);
    std::free(base);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

struct Fixture {
    std::filesystem::path root;
    std::string photo;
    Fixture() {
        root = std::filesystem::temp_directory_path() / "quorvale-bench-open";
        std::filesystem::create_directories(root / "D" / "RG");
        ::setenv("QUORVALE_ROOT", root.c_str(), 1);
        photo = (root / "photo.bmp").string();
        if (!std::filesystem::exists(photo)) {
            vcl::TBitmap big(kWidth, kHeight);
            std::mt19937 rng(7);
            for (int y = 0; y < kHeight; ++y) {
                std::uint8_t* row = big.ScanLine(y);
                for (std::size_t i = 0; i < big.RowBytes(); ++i) row[i] = std::uint8_t(rng());
            }
            const auto bytes = vcl::bmp::Encode(big);
            std::ofstream(photo, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
    }
};

Fixture& Data() {
    static Fixture f;
    return f;
}

void BM_ReadFileBytes(benchmark::State& state) {
    const std::string& photo = Data().photo;
    for (auto _ : state) {
        auto bytes = vcl::ReadFileBytes(photo);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(std::filesystem::file_size(photo)));
}
BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond);

void BM_Open6000x4000(benchmark::State& state) {
    const std::string& photo = Data().photo;
    vcl::HeadlessWindowSystem ws;
    vcl::SetWindowSystem(&ws);
    auto windows = qv::StartUp("quorvale");
    double peakAbove = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Start each round from a fresh window set, as a user's first Open would.
        windows.reset();
        windows = qv::StartUp("quorvale");
        const std::size_t idle = g_live.load();
        g_peak.store(idle);
        state.ResumeTiming();
        ws.QueueAnswer(photo);
        qv::Form1->Fire("Open1", vcl::TEventKind::Click);
        state.PauseTiming();
        peakAbove = double(g_peak.load() - idle);
        state.ResumeTiming();
    }
    if (!ws.messages.empty()) state.SkipWithError(ws.messages.front().text.c_str());
    const double decoded = double(kWidth) * kHeight * 3;
    state.counters["peak_heap_MB"] = peakAbove / 1e6;
    state.counters["peak_over_decoded"] = peakAbove / decoded;
    state.SetBytesProcessed(state.iterations() * std::int64_t(std::filesystem::file_size(photo)));
    windows.reset();
    vcl::SetWindowSystem(nullptr);
}
BENCHMARK(BM_Open6000x4000)->Unit(benchmark::kMillisecond);

}  // namespace
