#include "Cartoon.h"

#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "BatchRunner.h"
#include "app/WindowSet.h"
#include "image/SharedState.h"
#include "platform/Application.h"
#include "platform/Errors.h"
#include "platform/HeadlessWindowSystem.h"
#include "platform/Paths.h"
#include "platform/Picture.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

const char* const kGalleries[] = {"eye", "eyebrow", "mouth", "body"};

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

void WriteText(const fs::path& path, const std::string& text) {
    const fs::path temp = path.string() + ".part";
    {
        std::ofstream out(temp, std::ios::binary);
        out << text;
        if (!out) throw vcl::EPlatformError("Cannot create file " + path.string());
    }
    fs::rename(temp, path);
}

std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') out += char('\\'), out += char(c);
        else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else out += char(c);
    }
    return out + "\"";
}

std::string Json(const AssistReport& r, long long ms) {
    std::ostringstream j;
    auto rect = [](const vcl::TRect& x) {
        std::ostringstream s;
        s << "[" << x.Left << ", " << x.Top << ", " << x.Width() << ", " << x.Height() << "]";
        return s.str();
    };
    j << "{\n  \"photo\": " << JsonString(r.photo) << ",\n  \"frame\": " << rect(r.frame) << ",\n  \"face\": " << rect(r.face)
      << ",\n  \"threshold\": " << r.threshold.value_or(0) << ",\n  \"seed\": [" << r.seed->X << ", " << r.seed->Y
      << "],\n  \"outline\": [";
    for (std::size_t i = 0; i < r.outline.size(); ++i)
        j << (i ? ", " : "") << "[" << r.outline[i].X << ", " << r.outline[i].Y << "]";
    j << "],\n  \"parts\": [";
    for (std::size_t i = 0; i < r.parts.size(); ++i)
        j << (i ? "," : "") << "\n    {\"gallery\": " << JsonString(r.parts[i].gallery) << ", \"name\": " << JsonString(r.parts[i].name)
          << ", \"cx\": " << r.parts[i].cx << ", \"cy\": " << r.parts[i].cy << "}";
    j << (r.parts.empty() ? "" : "\n  ") << "],\n  \"ms\": " << ms << "\n}\n";
    return j.str();
}

// Ctrl+C, a hang-up, a kill or a closed output pipe while photos are under way: the signal is
// noted, the run stops its children and takes away their private roots, then ends by that
// signal as it would have without the handler.
volatile std::sig_atomic_t g_stopSignal = 0;
const int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

void NoteStop(int signo) { g_stopSignal = signo; }

class StopSignals {
public:
    StopSignals() {
        struct sigaction sa {};
        sa.sa_handler = NoteStop;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = 0;  // no restart: a waitpid under way returns to look at the signal
        for (std::size_t i = 0; i < std::size(kStopSignals); ++i) ::sigaction(kStopSignals[i], &sa, &old_[i]);
    }
    ~StopSignals() { RestoreBefore(); }
    void RestoreBefore() {
        for (std::size_t i = 0; i < std::size(kStopSignals); ++i) ::sigaction(kStopSignals[i], &old_[i], nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction old_[std::size(kStopSignals)] {};
};

// A fresh data root for one photo: its own work folder, the caller's galleries linked in.
fs::path MakePrivateRoot(const std::string& galleriesRoot) {
    std::string pattern = (fs::temp_directory_path() / "quorvale-cartoon-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    const fs::path root = pattern;
    fs::create_directories(root / "D" / "RG");
    for (const char* g : kGalleries) {
        const fs::path source = fs::path(galleriesRoot) / "D" / g;
        std::error_code ec;
        if (fs::is_directory(source, ec)) fs::create_directory_symlink(fs::absolute(source), root / "D" / g, ec);
    }
    return root;
}

// What a worker leaves in a photo's root when its cartoon is written.
constexpr const char* kMadeFile = "made";
constexpr const char* kFailureFile = "failure.txt";

std::string FileText(const fs::path& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Progress(int done, int total) {
    constexpr int kWidth = 30;
    const int filled = total ? done * kWidth / total : kWidth;
    std::cerr << "\r[" << std::string(std::size_t(filled), '#') << std::string(std::size_t(kWidth - filled), '.') << "] "
              << done << "/" << total << std::flush;
}

}  // namespace

int RunCartoonWorker(const std::string& outDir, int fd, const std::string& executable) {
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
    std::string pending;
    char buf[4096];
    for (;;) {
        // A request is the photo's private root and the photo, each ended by a NUL.
        const std::size_t rootEnd = pending.find('\0');
        const std::size_t photoEnd = rootEnd == std::string::npos ? rootEnd : pending.find('\0', rootEnd + 1);
        if (photoEnd == std::string::npos) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return 0;  // the parent has no more photos (or is gone)
            pending.append(buf, std::size_t(n));
            continue;
        }
        const fs::path root = pending.substr(0, rootEnd);
        const std::string photo = pending.substr(rootEnd + 1, photoEnd - rootEnd - 1);
        pending.erase(0, photoEnd + 1);
        ::setenv("QUORVALE_ROOT", root.c_str(), 1);
        if (RunOneCartoon(photo, outDir, (root / kFailureFile).string(), executable) == 0)
            std::ofstream(root / kMadeFile) << "";
        const char done = '\n';
        while (::send(fd, &done, 1, MSG_NOSIGNAL) < 0)
            if (errno != EINTR) return 0;
    }
}

int RunOneCartoon(const std::string& photo, const std::string& outDir, const std::string& failureFile,
                  const std::string& executable) {
    const auto started = std::chrono::steady_clock::now();
    const std::string photoPath = fs::absolute(photo).lexically_normal().string();
    auto fail = [&](const std::string& reason) {
        std::ofstream(failureFile) << reason;
        return 1;
    };
    std::error_code ec;
    fs::current_path(outDir, ec);
    if (ec) return fail("cannot enter " + outDir);

    vcl::HeadlessWindowSystem ws;
    vcl::SetWindowSystem(&ws);
    ResetState();
    auto windows = StartUp(executable);
    ws.messages.clear();  // a gallery that could not be read fully still serves its other parts

    std::vector<std::string> lines;
    Form1->Assist().SetRecording(&lines);
    ws.QueueAnswer(photoPath);
    Form1->Fire("AutoCartoon1", vcl::TEventKind::Click);
    Form1->Assist().SetRecording(nullptr);
    int status = 0;
    if (!ws.messages.empty()) {
        status = fail(ws.messages.front().text);
    } else {
        const std::string name = NameOf(photo);
        lines.push_back("export Form2.Image2 " + BatchWord(name + ".png"));
        lines.push_back("export Form1.Image4 " + BatchWord(name + ".face.png"));
        // The pictures come from the same export lines the script ends with.
        std::istringstream exports(lines[lines.size() - 2] + "\n" + lines.back() + "\n");
        std::ostringstream out, err;
        if (RunBatchScript(exports, out, err, *windows, ws) != 0) {
            status = fail(ws.messages.empty() ? err.str() : ws.messages.front().text);
        } else {
            std::string script = "# A cartoon of " + photoPath + " made by quorvale-batch --cartoon.\n" +
                                 "# quorvale-batch " + name + ".qvb writes " + name + ".png and " + name +
                                 ".face.png into the folder it runs in; the parts come from the galleries of the data root.\n";
            for (const std::string& l : lines) script += l + "\n";
            const long long ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
            try {
                WriteText(name + ".qvb", script);
                WriteText(name + ".json", Json(Form1->Assist().Report(), ms));
            } catch (const std::exception& e) {
                status = fail(e.what());
            }
        }
    }
    windows.reset();
    vcl::SetWindowSystem(nullptr);
    return status;
}

int RunCartoonCommand(const BatchOptions& options, const std::string& executable) {
    BatchOptions o = options;
    if (o.jobs < 1) o.jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    std::error_code ec;
    fs::create_directories(o.out, ec);
    if (!fs::is_directory(o.out, ec)) {
        std::cerr << "quorvale-batch --cartoon: cannot make the folder " << o.out << "\n";
        return 2;
    }
    const std::string outDir = fs::absolute(o.out).string();
    std::string self = fs::read_symlink("/proc/self/exe", ec).string();
    if (ec) self = executable;
    const std::string galleries = vcl::DataRoot();

    const std::vector<std::string> all = Photos(o.photos);
    std::vector<std::string> photos;
    for (std::size_t i = std::size_t(o.shard); i < all.size(); i += std::size_t(o.shards)) photos.push_back(all[i]);

    const bool bar = ::isatty(2);
    int done = 0, failed = 0;
    const int total = int(photos.size());
    auto report = [&](const std::string& photo, const std::string& reason) {
        if (bar) std::cerr << "\r\033[K";
        std::cerr << photo << ": " << reason << "\n";
        ++failed;
    };
    if (bar) Progress(0, total);
    g_stopSignal = 0;
    StopSignals stopSignals;

    // One long-lived worker a job, handed the next photo whenever it is free: a job starts one
    // process, no job idles while photos remain, and each photo still gets a fresh state and
    // data root of its own.
    struct Worker {
        pid_t pid = 0;
        int fd = -1;                       // a socket: requests out, one '\n' back a photo made
        std::optional<std::string> photo;  // the photo under way
        fs::path root;                     // its private root
        bool sent = false;                 // the worker was given it
        int made = 0;                      // photos it has finished
    };
    std::vector<Worker> workers;
    std::map<std::string, std::string> names;  // output name -> photo
    std::deque<std::string> again;  // photos handed to a worker that was already gone
    std::size_t next = 0;
    auto nextPhoto = [&]() -> std::optional<std::string> {
        if (!again.empty()) {
            std::string photo = again.front();
            again.pop_front();
            return photo;
        }
        while (next < photos.size()) {
            const std::string photo = photos[next++];
            const std::string name = NameOf(photo);
            if (!fs::is_regular_file(photo, ec)) {
                report(photo, "no such photo");
                ++done;
                continue;
            }
            if (auto [it, fresh] = names.emplace(name, photo); !fresh) {
                report(photo, "its name " + name + " is taken by " + it->second);
                ++done;
                continue;
            }
            return photo;
        }
        return std::nullopt;
    };
    // Sends the photo to the worker, in a root made for it.
    auto hand = [&](Worker& w, const std::string& photo) {
        w.photo = photo;
        if (w.root.empty()) w.root = MakePrivateRoot(galleries);
        std::string request = w.root.string();
        request += '\0';
        request += fs::absolute(photo).lexically_normal().string();  // the worker works in the output folder
        request += '\0';
        std::size_t at = 0;
        while (at < request.size()) {
            const ssize_t n = ::send(w.fd, request.data() + at, request.size() - at, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;  // the worker is gone: its end shows at the next poll
            at += std::size_t(n);
        }
        w.sent = at == request.size();
    };
    // The worker's photo is over, made or not; its root goes.
    auto settle = [&](Worker& w, const std::optional<int> raw) {
        if (!w.photo) return;
        if (raw && !w.sent && w.made > 0) {
            again.push_front(*w.photo);  // a worker that had been making photos: a new one tries it
        } else {
            const std::string reason = FileText(w.root / kFailureFile);
            if (!reason.empty()) report(*w.photo, reason);
            else if (!fs::exists(w.root / kMadeFile, ec))
                report(*w.photo, raw && WIFSIGNALED(*raw) ? "stopped by signal " + std::to_string(WTERMSIG(*raw)) : "failed");
            ++done;
        }
        fs::remove_all(w.root, ec);
        w.root.clear();
        w.photo.reset();
        w.sent = false;
        if (bar) Progress(done, total);
    };
    auto start = [&](const std::string& photo) {
        Worker w;
        w.root = MakePrivateRoot(galleries);
        int sv[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
            report(photo, "cannot start a process");
            fs::remove_all(w.root, ec);
            ++done;
            return;
        }
        // The worker is a copy of this process, its libraries loaded and set up already; it
        // makes its photos in the output folder and ends without this process's clean-up.
        std::cout.flush();
        std::cerr.flush();
        w.pid = ::fork();
        if (w.pid == 0) {
            stopSignals.RestoreBefore();
            for (const Worker& other : workers) ::close(other.fd);
            ::close(sv[0]);
            try {
                ::_exit(RunCartoonWorker(outDir, sv[1], self));
            } catch (...) {
                std::abort();  // as an uncaught exception would end a process of its own
            }
        }
        ::close(sv[1]);
        if (w.pid < 0) {
            ::close(sv[0]);
            report(photo, "cannot start a process");
            fs::remove_all(w.root, ec);
            ++done;
            return;
        }
        w.fd = sv[0];
        hand(w, photo);
        workers.push_back(std::move(w));
    };
    for (;;) {
        if (const int signo = g_stopSignal) {
            for (const Worker& w : workers) ::kill(w.pid, SIGTERM);
            for (const Worker& w : workers) {
                int raw = 0;
                while (::waitpid(w.pid, &raw, 0) < 0 && errno == EINTR) {
                }
                ::close(w.fd);
                if (!w.root.empty()) fs::remove_all(w.root, ec);
            }
            workers.clear();
            for (const int s : kStopSignals) ::signal(s, SIG_DFL);
            ::raise(signo);
            return 128 + signo;  // a signal that is ignored by default lands here
        }
        while (int(workers.size()) < o.jobs)
            if (const auto photo = nextPhoto()) start(*photo);
            else break;
        if (bar) Progress(done, total);
        if (workers.empty()) break;
        std::vector<pollfd> fds;
        for (const Worker& w : workers) fds.push_back({w.fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) continue;  // EINTR when a stop signal came
        for (std::size_t i = fds.size(); i-- > 0;) {
            if (!fds[i].revents) continue;
            Worker& w = workers[i];
            char answer[16];
            const ssize_t n = ::read(w.fd, answer, sizeof answer);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                // The next photo goes out first: the worker goes on while this one is settled.
                Worker finished;
                finished.photo = std::move(w.photo);
                finished.root = std::move(w.root);
                finished.sent = true;
                w.photo.reset();
                w.root.clear();
                if (const auto photo = nextPhoto()) hand(w, *photo);
                else ::shutdown(w.fd, SHUT_WR);  // no more photos: the worker ends
                w.made++;
                settle(finished, std::nullopt);
                continue;
            }
            // The worker ended: done, or stopped on its photo (a new one takes over the rest).
            int raw = 0;
            while (::waitpid(w.pid, &raw, 0) < 0 && errno == EINTR) {
            }
            ::close(w.fd);
            settle(w, raw);
            workers.erase(workers.begin() + std::ptrdiff_t(i));
        }
    }
    if (bar) std::cerr << "\r\033[K" << std::flush;
    std::cout << (total - failed) << " cartoons, " << failed << " failed" << std::endl;
    return failed ? 1 : 0;
}

}  // namespace qv
