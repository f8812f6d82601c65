#include "Cartoon.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "OneCartoon.h"
#include "StopSignals.h"
#include "WorkerPool.h"
#include "cli/DataRootLayout.h"
#include "cli/FirstStart.h"
#include "platform/Paths.h"
#include "platform/Picture.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsPictureName(const fs::path& p) {
    const std::string ext = Lower(vcl::ExtensionOf(p.filename().string()));
    return ext == "bmp" || (!ext.empty() && vcl::HasPictureDecoder(ext));
}

// The photos in argument order; a folder gives its pictures sorted by name.
std::vector<std::string> Photos(const std::vector<std::string>& inputs) {
    std::vector<std::string> photos;
    for (const std::string& in : inputs) {
        std::error_code ec;
        if (!fs::is_directory(in, ec)) {
            photos.push_back(in);
            continue;
        }
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(in, ec))
            if (!e.is_directory(ec) && IsPictureName(e.path())) found.push_back(e.path().string());
        std::sort(found.begin(), found.end());
        photos.insert(photos.end(), found.begin(), found.end());
    }
    return photos;
}

std::string NameOf(const std::string& photo) { return fs::path(photo).stem().string(); }

// The files a photo's cartoon writes into the output folder.
std::vector<std::string> OutputNames(const std::string& name) {
    return {name + ".png", name + ".face.png", name + ".qvb", name + ".json"};
}

fs::path SameFile(const fs::path& p) {
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(fs::absolute(p), ec);
    return ec ? fs::absolute(p).lexically_normal() : canonical;
}

// Why a photo is refused before a worker sees it, or nothing. No output may replace an input.
std::string Refusal(const std::string& photo, const std::string& outDir, const std::map<fs::path, std::string>& inputs,
                    std::map<std::string, std::string>& names) {
    std::error_code ec;
    if (!fs::is_regular_file(photo, ec)) return "no such photo";
    const std::string name = NameOf(photo);
    for (const std::string& file : OutputNames(name))
        if (const auto it = inputs.find(SameFile(fs::path(outDir) / file)); it != inputs.end())
            return "writing " + file + " would replace the photo " + it->second;
    if (auto [it, fresh] = names.emplace(name, photo); !fresh) return "its name " + name + " is taken by " + it->second;
    return {};
}

// A fresh data root for one photo: its own work folder, the caller's galleries linked in.
fs::path MakePrivateRoot(const std::string& galleriesRoot) {
    std::string pattern = (fs::temp_directory_path() / "quorvale-cartoon-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    const fs::path root = pattern;
    fs::create_directories(cli::WorkFolder(root));
    for (const char* g : cli::kGalleryNames) {
        const fs::path source = cli::GalleryFolder(galleriesRoot, g);
        std::error_code ec;
        if (fs::is_directory(source, ec)) fs::create_directory_symlink(fs::absolute(source), cli::GalleryFolder(root, g), ec);
    }
    return root;
}

// A request to a worker: the photo's private root and the photo, a NUL between them.
std::string Request(const fs::path& root, const std::string& photo) { return root.string() + '\0' + photo; }

std::string Reason(const WorkerPool::Fate& fate) {
    using Kind = WorkerPool::Fate::Kind;
    if (fate.kind == Kind::NotStarted) return "cannot start a process";
    if (fate.kind == Kind::Ended && WIFSIGNALED(fate.waitStatus))
        return "stopped by signal " + std::to_string(WTERMSIG(fate.waitStatus));
    if (fate.kind == Kind::Ended) return "failed";
    return fate.answer;  // empty: the cartoon was made
}

// The run's photos and what became of them, on standard error as they settle.
class Tally {
public:
    explicit Tally(int total) : total_(total), bar_(::isatty(2)) { Progress(); }
    ~Tally() { End(); }
    // The bar taken away, before the summary line.
    void End() {
        if (bar_) std::cerr << "\r\033[K" << std::flush;
        bar_ = false;
    }
    void Failed(const std::string& photo, const std::string& reason) {
        if (bar_) std::cerr << "\r\033[K";
        std::cerr << photo << ": " << reason << "\n";
        ++failed_;
    }
    void Done() {
        ++done_;
        Progress();
    }
    int Total() const { return total_; }
    int FailedCount() const { return failed_; }

private:
    void Progress() const {
        if (!bar_) return;
        constexpr int kWidth = 30;
        const int filled = total_ ? done_ * kWidth / total_ : kWidth;
        std::cerr << "\r[" << std::string(std::size_t(filled), '#') << std::string(std::size_t(kWidth - filled), '.')
                  << "] " << done_ << "/" << total_ << std::flush;
    }
    int total_, done_ = 0, failed_ = 0;
    bool bar_;
};

}  // namespace

int RunCartoonCommand(const BatchOptions& options, const std::string& executable) {
    const int jobs = options.jobs >= 1 ? options.jobs : int(std::max(1u, std::thread::hardware_concurrency()));
    std::error_code ec;
    fs::create_directories(options.out, ec);
    if (!fs::is_directory(options.out, ec)) {
        std::cerr << "quorvale-batch --cartoon: cannot make the folder " << options.out << "\n";
        return 2;
    }
    CartoonJob common;
    common.outDir = fs::absolute(options.out).string();
    common.executable = ProgramFile().empty() ? executable : ProgramFile().string();
    const std::string galleries = vcl::DataRoot();

    const std::vector<std::string> all = Photos(options.photos);
    std::vector<std::string> photos;
    for (std::size_t i = std::size_t(options.shard); i < all.size(); i += std::size_t(options.shards))
        photos.push_back(all[i]);

    std::map<fs::path, std::string> inputs;  // every photo of the run, shards included
    for (const std::string& photo : all) inputs.emplace(SameFile(photo), photo);
    Tally tally(int(photos.size()));
    std::map<std::string, std::string> names;  // output name -> photo
    std::vector<fs::path> roots(photos.size());
    std::size_t next = 0;
    WorkerPool::Hooks hooks;
    hooks.workerStarts = KeepHeapForCartoons;
    hooks.work = [&common](const std::string& request) {
        CartoonJob job = common;
        const std::size_t nul = request.find('\0');
        job.dataRoot = request.substr(0, nul);
        job.photo = request.substr(nul + 1);
        return MakeCartoon(job).value_or("");
    };
    hooks.next = [&]() -> std::optional<WorkerPool::Job> {
        while (next < photos.size()) {
            const std::size_t i = next++;
            if (const std::string refused = Refusal(photos[i], common.outDir, inputs, names); !refused.empty()) {
                tally.Failed(photos[i], refused);
                tally.Done();
                continue;
            }
            roots[i] = MakePrivateRoot(galleries);
            // The worker takes the photo as it is named from here.
            return WorkerPool::Job{i, Request(roots[i], fs::absolute(photos[i]).lexically_normal().string())};
        }
        return std::nullopt;
    };
    hooks.settle = [&](std::size_t i, const WorkerPool::Fate& fate) {
        fs::remove_all(roots[i], ec);
        if (fate.kind == WorkerPool::Fate::Kind::Abandoned) return;
        if (const std::string reason = Reason(fate); !reason.empty()) tally.Failed(photos[i], reason);
        tally.Done();
    };
    if (const int signo = WorkerPool(jobs).Run(hooks)) return StopSignals::EndBy(signo);
    const int failed = tally.FailedCount(), total = tally.Total();
    tally.End();
    std::cout << (total - failed) << " cartoons, " << failed << " failed" << std::endl;
    return failed ? 1 : 0;
}

}  // namespace qv
