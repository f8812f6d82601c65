#include "Cartoon.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

#include "CartoonPhotos.h"
#include "CartoonSheet.h"
#include "OneCartoon.h"
#include "PrivateRoots.h"
#include "StopSignals.h"
#include "StoppedOutputs.h"
#include "WorkerPool.h"
#include "cli/FirstStart.h"
#include "platform/Paths.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

// Workers beyond a few a core only add memory (each holds a photo's pictures at once) and
// slow the others. Each also takes a descriptor of this process for its socket.
int WorkerCount(int requested) {
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    int jobs = requested >= 1 ? std::min(requested, kMaxJobsPerCore * cores) : cores;
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
        jobs = int(std::min<rlim_t>(rlim_t(jobs), std::max<rlim_t>(1, files.rlim_cur > 32 ? (files.rlim_cur - 32) / 2 : 1)));
    return jobs;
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
    int Finished() const { return done_ - failed_; }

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

// Whether the sheet can be (or was) written; when not, says why.
bool SheetSaid(const std::string& sheet, const std::string& problem) {
    if (!problem.empty()) std::cerr << "quorvale-batch --cartoon: cannot write the sheet " << sheet << ": " << problem << "\n";
    return problem.empty();
}

}  // namespace

namespace {

// Everything of a run but the preparation that can refuse it as a whole.
int RunCartoons(const BatchOptions& options, const CartoonJob& common, PrivateRoots& privateRoots) {
    CartoonPhotos all = ListCartoonPhotos(options.photos);
    RefuseCartoonPhotos(all, common.outDir, common.pictureExtension);
    std::vector<std::size_t> mine;  // this shard's photos, as indices into the whole list
    for (std::size_t i = std::size_t(options.shard); i < all.photos.size(); i += std::size_t(options.shards)) mine.push_back(i);
    if (!options.sheet.empty() &&
        !SheetSaid(options.sheet, CartoonSheetProblem(options.sheet, all, common.outDir, common.pictureExtension)))
        return 2;
    std::vector<std::string> failures(mine.size());  // why each photo made no cartoon; empty: made

    Tally tally(int(mine.size() + all.unreadFolders.size()));
    for (const CartoonPhotos::Unread& u : all.unreadFolders) {
        tally.Failed(u.folder, u.reason);
        tally.Done();
    }
    std::vector<fs::path> roots(mine.size());
    std::vector<std::size_t> abandoned;  // photos under way when a signal stopped the run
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
        while (next < mine.size()) {
            const std::size_t i = next++;
            const std::string& photo = all.photos[mine[i]];
            std::string refused = all.refused[mine[i]];
            std::string absolute;
            try {
                // The worker takes the photo as it is named from here.
                if (refused.empty()) absolute = fs::absolute(photo).lexically_normal().string();
                if (refused.empty()) roots[i] = privateRoots.Make();
            } catch (const std::exception& e) {
                refused = e.what();
            }
            if (refused.empty()) return WorkerPool::Job{i, Request(roots[i], absolute)};
            failures[i] = refused;
            tally.Failed(photo, refused);
            tally.Done();
        }
        return std::nullopt;
    };
    hooks.settle = [&](std::size_t i, const WorkerPool::Fate& fate) {
        privateRoots.Remove(roots[i]);
        if (fate.kind == WorkerPool::Fate::Kind::Abandoned) return abandoned.push_back(i);
        if (const std::string reason = Reason(fate); !reason.empty()) {
            failures[i] = reason;
            tally.Failed(all.photos[mine[i]], reason);
        }
        tally.Done();
    };
    const int signo = WorkerPool(WorkerCount(options.jobs)).Run(hooks);
    for (const fs::path& left : privateRoots.Finish()) std::cerr << "quorvale-batch --cartoon: cannot remove " << left.string() << "\n";
    if (signo) {
        // Only whole cartoons stay: what the stopped photos had begun goes.
        for (const std::size_t i : abandoned)
            RemoveUnfinishedOutputs(common.outDir, CartoonOutputNames(all.photos[mine[i]], common.pictureExtension));
        tally.End();
        ::signal(SIGPIPE, SIG_IGN);  // standard error may be the pipe that closed
        std::cerr << "stopped: " << tally.Finished() << " cartoons finished, " << tally.FailedCount() << " failed"
                  << std::endl;
        return StopSignals::EndBy(signo);
    }
    const int failed = tally.FailedCount(), total = tally.Total();
    tally.End();
    const bool sheetWritten =
        options.sheet.empty() ||
        SheetSaid(options.sheet, WriteCartoonSheet(options.sheet, CartoonSheetTiles(all, mine, failures, common.outDir,
                                                                                    common.pictureExtension)));
    std::cout << (total - failed) << " cartoons, " << failed << " failed" << std::endl;
    return !sheetWritten ? 2 : failed ? 1 : 0;
}

}  // namespace

int RunCartoonCommand(const BatchOptions& options, const std::string& executable) {
    try {
        std::error_code ec;
        fs::create_directories(options.out, ec);
        if (!fs::is_directory(options.out, ec)) {
            std::cerr << "quorvale-batch --cartoon: cannot make the folder " << options.out << "\n";
            return 2;
        }
        CartoonJob common;
        common.outDir = fs::absolute(options.out).string();
        common.executable = ProgramFile().empty() ? executable : ProgramFile().string();
        common.pictureExtension = options.pictureFormat;
        PrivateRoots privateRoots(vcl::DataRoot());
        privateRoots.RemoveAbandoned();
        return RunCartoons(options, common, privateRoots);
    } catch (const std::exception& e) {
        // The folder it was started in deleted, no temporary folder, ...: said, never an abort.
        std::cerr << "quorvale-batch --cartoon: " << e.what() << "\n";
        return 2;
    }
}

}  // namespace qv
