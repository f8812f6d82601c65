#include "OneCartoon.h"

#include <malloc.h>
#include <sys/mman.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "CartoonReport.h"
#include "app/Services.h"
#include "assist/FeatureDetector.h"
#include "platform/Application.h"
#include "platform/Errors.h"
#include "platform/FileBytes.h"
#include "platform/HeadlessWindowSystem.h"
#include "platform/Picture.h"
#include "script/Writer.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

// Through a temporary file of its own, checked through its close and rename: a full disk fails
// the photo and leaves neither a short file nor the temporary one.
void WriteText(const fs::path& path, const std::string& text) {
    vcl::WriteFileBytes(path.string(), reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                        vcl::ReplaceMode::Atomic);
}

// One photo's run: a context of its own (the job's data root, a window system of its own, a
// fresh shared state) and the windows built in it, all gone after the photo.
class FreshRun {
public:
    explicit FreshRun(const CartoonJob& job)
        : services({job.dataRoot, &ws, assist::Detector()}), windows(services.OpenWindows(job.executable)) {
        ws.messages.clear();  // a gallery that could not be read fully still serves its other parts
    }

    std::optional<std::string> Shown() const {
        if (ws.messages.empty()) return std::nullopt;
        return ws.messages.front().text.empty() ? "failed" : ws.messages.front().text;
    }

    vcl::HeadlessWindowSystem ws;
    Services services;
    WindowSet& windows;
};

// Writes a pane's picture as the script's export line does.
void Export(const std::string& ref, const fs::path& path, WindowSet& windows) {
    const auto dot = ref.find('.');
    vcl::TForm* form = windows.Find(ref.substr(0, dot));
    auto* pane = form ? dynamic_cast<vcl::TImage*>(form->FindControl(ref.substr(dot + 1))) : nullptr;
    const vcl::TBitmap* bmp = pane ? pane->Picture().BitmapOrNull() : nullptr;
    if (!bmp || bmp->Empty()) throw vcl::EPlatformError("pane has no picture: " + ref);
    vcl::Application().Run([&] { vcl::SavePictureFile(*bmp, path.string()); });
}

std::optional<std::string> MakeCartoonIn(const CartoonJob& job) {
    const auto started = std::chrono::steady_clock::now();
    FreshRun run(job);
    std::vector<std::string> lines;
    TForm1& main = *run.windows.Main();
    main.Assist().SetRecording(&lines);
    run.ws.QueueAnswer(job.photo);
    main.Fire("AutoCartoon1", vcl::TEventKind::Click);
    main.Assist().SetRecording(nullptr);
    if (auto shown = run.Shown()) return shown;

    const std::string name = fs::path(job.photo).stem().string();
    const fs::path out = job.outDir;
    const struct {
        const char* pane;
        std::string file;
    } pictures[] = {{"Form2.Image2", name + "." + job.pictureExtension},
                    {"Form1.Image4", name + ".face." + job.pictureExtension}};
    for (const auto& p : pictures) {
        lines.push_back(script::ExportLine(p.pane, p.file));
        Export(p.pane, out / p.file, run.windows);
        if (auto shown = run.Shown()) return shown;
    }
    std::string script = "# A cartoon of " + job.photo + " made by quorvale-batch --cartoon.\n" +
                         "# quorvale-batch " + name + ".qvb writes " + pictures[0].file + " and " +
                         pictures[1].file + " into the folder it runs in; the parts come from the galleries of the data root.\n";
    for (const std::string& l : lines) script += l + "\n";
    const long long ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    WriteText(out / (name + ".qvb"), script);
    WriteText(out / (name + ".json"), CartoonReportJson(main.Assist().Report(), ms));
    return std::nullopt;
}

}  // namespace

std::optional<std::string> MakeCartoon(const CartoonJob& job) {
    try {
        return MakeCartoonIn(job);
    } catch (const std::exception& e) {
        return std::string(*e.what() ? e.what() : "failed");
    }
}

void KeepHeapForCartoons() {
    // A process makes one photo after another and frees the same large pictures each time:
    // kept in the heap, their pages are not faulted in afresh for every photo.
    ::mallopt(M_MMAP_THRESHOLD, 256 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 512 << 20);
    // And in huge pages where the system offers them on request: a fault a 2 MB page rather
    // than one every 4 KB, which also keeps two workers side by side from slowing each other.
    // The heap is grown once to hold a photo's pictures; its pages come when first written.
    constexpr std::size_t kHeap = std::size_t(128) << 20, kHuge = std::size_t(2) << 20;
    if (void* block = std::malloc(kHeap)) {
        const auto at = reinterpret_cast<std::uintptr_t>(block);
        const std::uintptr_t begin = (at + kHuge - 1) / kHuge * kHuge, end = (at + kHeap) / kHuge * kHuge;
        if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
        std::free(block);
    }
}

}  // namespace qv
