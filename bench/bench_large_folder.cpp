// A gallery folder of 30,000 entries, ten of them parts: what reading it at start-up costs, next
// to listing the same folder alone. The scan handles messages once per entry, so its cost is
// the listing plus a constant per entry.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "compose/GalleryForm.h"
#include "platform/FolderListing.h"
#include "platform/Paths.h"
#include "platform/Picture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 30000;
constexpr int kParts = 10;

class CrowdedFolder {
public:
    CrowdedFolder() {
        std::random_device rd;
        root_ = fs::temp_directory_path() / ("quorvale-bench-crowded-" + std::to_string(rd()));
        ::setenv("QUORVALE_ROOT", root_.c_str(), 1);
        const std::string folder = vcl::HostPath("D:\\eye\\");
        fs::create_directories(folder);
        for (int i = 0; i < kEntries - kParts; ++i) std::ofstream(folder + "note" + std::to_string(i) + ".txt");
        for (int i = 0; i < kParts; ++i) vcl::SaveBitmapFile(vcl::TBitmap(40, 30), folder + "part" + std::to_string(i) + ".bmp");
        folder_ = folder;
    }
    ~CrowdedFolder() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const std::string& Folder() const { return folder_; }

private:
    fs::path root_;
    std::string folder_;
};

CrowdedFolder& Crowded() {
    static CrowdedFolder folder;
    return folder;
}

void BM_ListCrowdedFolder(benchmark::State& state) {
    std::vector<vcl::TFolderEntry> entries;
    for (auto _ : state) {
        vcl::ListFolder(Crowded().Folder(), entries);
        benchmark::DoNotOptimize(entries.data());
    }
    state.counters["entries"] = double(entries.size());
}
BENCHMARK(BM_ListCrowdedFolder)->Unit(benchmark::kMillisecond);

void BM_ScanCrowdedGallery(benchmark::State& state) {
    Crowded();
    std::size_t items = 0;
    for (auto _ : state) {
        qv::TForm3 gallery;  // reads the eye folder, as at start-up
        gallery.FormCreate();
        items = gallery.ListView1->Items().size();
    }
    state.counters["parts"] = double(items);
}
BENCHMARK(BM_ScanCrowdedGallery)->Unit(benchmark::kMillisecond);

}  // namespace
