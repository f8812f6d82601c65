#pragma once
// A data root of its own with the work folder made, set as QUORVALE_ROOT; removed at the end.
#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace bench {

struct WorkRoot {
    std::filesystem::path root;
    WorkRoot() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvale-bench-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(root / "D" / "RG");
        ::setenv("QUORVALE_ROOT", root.c_str(), 1);
    }
    ~WorkRoot() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

// A job timed next to its floor in the same run: each iteration times the floor once and the
// job once, back to back, so both see the same machine; the benchmark's time is the job's
// (manual time), and the medians and their ratio are reported as counters.
class FigureAndFloor {
public:
    template <class Floor, class Job>
    void Iterate(benchmark::State& state, Floor&& floor, Job&& job) {
        Iterate(state, [] {}, floor, job);
    }
    // setup runs untimed before each iteration.
    template <class Setup, class Floor, class Job>
    void Iterate(benchmark::State& state, Setup&& setup, Floor&& floor, Job&& job) {
        Iterate(state, setup, floor, [] {}, job);
    }
    // between runs untimed after the floor, before the job.
    template <class Setup, class Floor, class Between, class Job>
    void Iterate(benchmark::State& state, Setup&& setup, Floor&& floor, Between&& between, Job&& job) {
        using Clock = std::chrono::steady_clock;
        for (auto _ : state) {
            setup();
            const auto t0 = Clock::now();
            floor();
            const auto t1 = Clock::now();
            between();
            const auto t1b = Clock::now();
            job();
            const auto t2 = Clock::now();
            floors_.push_back(std::chrono::duration<double>(t1 - t0).count());
            figures_.push_back(std::chrono::duration<double>(t2 - t1b).count());
            state.SetIterationTime(figures_.back());
        }
        const double figure = Median(figures_), base = Median(floors_);
        state.counters["figure_ms"] = figure * 1e3;
        state.counters["floor_ms"] = base * 1e3;
        state.counters["figure_over_floor"] = base > 0 ? figure / base : 0;
    }

private:
    static double Median(std::vector<double> v) {
        if (v.empty()) return 0;
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    }
    std::vector<double> floors_, figures_;
};

// Resident memory of this process from /proc/self/status, in bytes: now (VmRSS) and the peak
// (VmHWM), which ResetPeak brings down to the current size.
inline long StatusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10) * 1024;
    return -1;
}
inline long ResidentBytes() { return StatusBytes("VmRSS"); }
inline long PeakResidentBytes() { return StatusBytes("VmHWM"); }
inline bool ResetPeak() { return bool(std::ofstream("/proc/self/clear_refs") << "5"); }

}  // namespace bench
