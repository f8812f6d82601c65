// Start-up with four full galleries (250 parts of 200 x 150 each) against reading the same
// 1,000 files' bytes from a warm cache: the scan should stay within 3x the plain read.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/WindowSet.h"
#include "compose/GalleryForm.h"
#include "compose/TileFit.h"
#include "platform/FileBytes.h"
#include "platform/Paths.h"
#include "platform/Picture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPartsPerGallery = 250;
const char* const kGalleries[] = {"D:\\eye\\", "D:\\eyebrow\\", "D:\\mouth\\", "D:\\body\\"};

// A data root with the four gallery folders filled, made once for the whole run.
class GalleryRoot {
public:
    GalleryRoot() {
        std::random_device rd;
        root_ = fs::temp_directory_path() / ("quorvale-bench-" + std::to_string(rd()));
        ::setenv("QUORVALE_ROOT", root_.c_str(), 1);
        fs::create_directories(vcl::HostPath("D:\\RG\\"));
        int seed = 0;
        for (const char* g : kGalleries) {
            const std::string folder = vcl::HostPath(g);
            fs::create_directories(folder);
            for (int i = 0; i < kPartsPerGallery; ++i, ++seed) {
                vcl::TBitmap part(200, 150);
                for (int y = 0; y < 150; ++y) {
                    std::uint8_t* row = part.ScanLine(y);
                    for (int x = 0; x < 200; ++x) {
                        row[3 * x] = std::uint8_t(x + seed);
                        row[3 * x + 1] = std::uint8_t(y * 3 + seed);
                        row[3 * x + 2] = std::uint8_t((x ^ y) + seed);
                    }
                }
                const std::string path = folder + "part" + std::to_string(i) + ".bmp";
                vcl::SaveBitmapFile(part, path, vcl::ReplaceMode::Atomic);
                files_.push_back(path);
            }
        }
    }
    ~GalleryRoot() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const std::vector<std::string>& Files() const { return files_; }

private:
    fs::path root_;
    std::vector<std::string> files_;
};

GalleryRoot& Root() {
    static GalleryRoot root;
    return root;
}

void BM_ReadPartBytes(benchmark::State& state) {
    const auto& files = Root().Files();
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& f : files) {
            auto data = vcl::ReadFileBytes(f);
            bytes += data.size();
            benchmark::DoNotOptimize(data.data());
        }
    }
    state.SetBytesProcessed(std::int64_t(bytes));
    state.counters["files"] = double(files.size());
}
BENCHMARK(BM_ReadPartBytes)->Unit(benchmark::kMillisecond);

// Reading and decoding the 1,000 parts, without tiles.
void BM_LoadParts(benchmark::State& state) {
    const auto& files = Root().Files();
    for (auto _ : state)
        for (const std::string& f : files) {
            vcl::TBitmap part = vcl::LoadPictureFile(f);
            benchmark::DoNotOptimize(part.Bits());
        }
}
BENCHMARK(BM_LoadParts)->Unit(benchmark::kMillisecond);

// One 200 x 150 part fitted into a 75 x 65 tile (halftone).
void BM_MakeTile(benchmark::State& state) {
    const vcl::TBitmap part = vcl::LoadPictureFile(Root().Files().front());
    for (auto _ : state) {
        vcl::TBitmap tile = qv::MakeTile(part, 75, 65);
        benchmark::DoNotOptimize(tile.Bits());
    }
}
BENCHMARK(BM_MakeTile)->Unit(benchmark::kMicrosecond);

// Creates the four gallery windows into forms, each scanning its folder; gives the parts listed.
std::size_t ScanFourGalleries(std::vector<std::unique_ptr<qv::TGalleryForm>>& forms) {
    forms.push_back(std::make_unique<qv::TForm3>());
    forms.push_back(std::make_unique<qv::TForm4>());
    forms.push_back(std::make_unique<qv::TForm5>());
    forms.push_back(std::make_unique<qv::TForm6>());
    std::size_t items = 0;
    for (auto& g : forms) {
        g->FormCreate();
        items += g->ListView1->Items().size();
    }
    return items;
}

// The four gallery scans alone. Tearing the windows down is not part of a start-up, so the
// previous iteration's windows go outside the timing.
void BM_ScanFourGalleries(benchmark::State& state) {
    Root();
    std::size_t items = 0;
    std::vector<std::unique_ptr<qv::TGalleryForm>> forms;
    for (auto _ : state) {
        state.PauseTiming();
        forms.clear();
        state.ResumeTiming();
        items += ScanFourGalleries(forms);
    }
    state.counters["items"] = benchmark::Counter(double(items), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScanFourGalleries)->Unit(benchmark::kMillisecond);

// The four gallery scans of start-up next to the floor, reading the same 1,000 files' bytes in
// this process (into one buffer that is already there), in the same run.
void BM_ScanAgainstReadingTheBytes(benchmark::State& state) {
    const auto& files = Root().Files();
    std::vector<std::uint8_t> buffer(1 << 20, 1);
    std::vector<std::unique_ptr<qv::TGalleryForm>> forms;
    std::size_t items = 0;
    bench::FigureAndFloor run;
    run.Iterate(
        state, [&] { forms.clear(); },
        [&] {
            for (const std::string& f : files) {
                const int fd = ::open(f.c_str(), O_RDONLY | O_CLOEXEC);
                if (fd < 0) std::abort();
                benchmark::DoNotOptimize(vcl::ReadFully(fd, buffer.data(), buffer.size()));
                ::close(fd);
            }
        },
        [&] {
            items += ScanFourGalleries(forms);
        });
    state.counters["items"] = benchmark::Counter(double(items), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScanAgainstReadingTheBytes)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole start-up: six windows, the galleries scanning their folders.
void BM_StartUp(benchmark::State& state) {
    Root();
    std::unique_ptr<qv::WindowSet> windows;
    for (auto _ : state) {
        state.PauseTiming();
        windows.reset();
        state.ResumeTiming();
        windows = qv::StartUp("quorvale");
        benchmark::DoNotOptimize(windows.get());
    }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

}  // namespace
