#include "Cartoon.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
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

extern char** environ;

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
        return "[" + std::to_string(x.Left) + ", " + std::to_string(x.Top) + ", " + std::to_string(x.Width()) + ", " +
               std::to_string(x.Height()) + "]";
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
    ~StopSignals() {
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

// A child process's photos, each with its own data root.
struct Job {
    std::vector<std::string> photos;
    std::vector<fs::path> roots;
};

// What a child leaves in a photo's root when its cartoon is written.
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

int RunCartoons(const std::string& outDir, const std::vector<std::string>& rootsAndPhotos, const std::string& executable) {
    // Photos named from the folder the run started in: each cartoon runs in the output folder.
    std::vector<std::string> photos;
    for (std::size_t i = 1; i < rootsAndPhotos.size(); i += 2)
        photos.push_back(fs::absolute(rootsAndPhotos[i]).lexically_normal().string());
    for (std::size_t i = 0; i + 1 < rootsAndPhotos.size(); i += 2) {
        const fs::path root = rootsAndPhotos[i];
        ::setenv("QUORVALE_ROOT", root.c_str(), 1);
        if (RunOneCartoon(photos[i / 2], outDir, (root / kFailureFile).string(), executable) == 0)
            std::ofstream(root / kMadeFile) << "";
    }
    return 0;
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

    // A process starts, loads its libraries, builds the windows and reads the cascades once for
    // a few photos in turn (each still in a fresh state and data root of its own); at least two
    // batches a job keep the jobs busy to the end.
    const std::size_t batch = std::clamp<std::size_t>(photos.size() / (std::size_t(o.jobs) * 2), 1, 8);
    std::map<std::string, std::string> names;  // output name -> photo
    std::map<pid_t, Job> running;
    std::deque<std::string> again;  // photos of a process that stopped before their turn, one by one
    std::size_t next = 0;
    auto finish = [&](pid_t pid, int raw) {
        const Job job = running.at(pid);
        running.erase(pid);
        bool stopped = false;
        for (std::size_t i = 0; i < job.photos.size(); ++i) {
            const std::string reason = FileText(job.roots[i] / kFailureFile);
            if (!reason.empty()) {
                report(job.photos[i], reason);
            } else if (fs::exists(job.roots[i] / kMadeFile, ec)) {
            } else if (!stopped) {
                // The photo the process stopped on.
                stopped = true;
                report(job.photos[i],
                       WIFSIGNALED(raw) ? "stopped by signal " + std::to_string(WTERMSIG(raw)) : "failed");
            } else {
                again.push_back(job.photos[i]);
                fs::remove_all(job.roots[i], ec);
                continue;
            }
            fs::remove_all(job.roots[i], ec);
            ++done;
        }
        if (bar) Progress(done, total);
    };
    auto start = [&](Job job) {
        std::vector<std::string> env{"QUORVALE_ROOT=" + job.roots.front().string()};
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("QUORVALE_ROOT=", 0) != 0) env.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> argvs{self, "--cartoon-one", outDir};
        for (std::size_t i = 0; i < job.photos.size(); ++i) {
            argvs.push_back(job.roots[i].string());
            argvs.push_back(job.photos[i]);
        }
        std::vector<char*> argv;
        for (std::string& a : argvs) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (::posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
            for (std::size_t i = 0; i < job.photos.size(); ++i) {
                report(job.photos[i], "cannot start a process");
                fs::remove_all(job.roots[i], ec);
                ++done;
            }
            return;
        }
        running.emplace(pid, std::move(job));
    };
    while (next < photos.size() || !again.empty() || !running.empty()) {
        if (const int signo = g_stopSignal) {
            for (const auto& [pid, job] : running) ::kill(pid, SIGTERM);
            for (const auto& [pid, job] : running) {
                int raw = 0;
                while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
                }
                for (const fs::path& root : job.roots) fs::remove_all(root, ec);
            }
            running.clear();
            for (const int s : kStopSignals) ::signal(s, SIG_DFL);
            ::raise(signo);
            return 128 + signo;  // a signal that is ignored by default lands here
        }
        while ((next < photos.size() || !again.empty()) && int(running.size()) < o.jobs) {
            Job job;
            if (!again.empty()) {
                job.photos.push_back(again.front());
                again.pop_front();
                job.roots.push_back(MakePrivateRoot(galleries));
            }
            while (job.photos.empty() && next < photos.size()) {
                while (job.photos.size() < batch && next < photos.size()) {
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
                    job.photos.push_back(photo);
                    job.roots.push_back(MakePrivateRoot(galleries));
                }
            }
            if (bar) Progress(done, total);
            if (!job.photos.empty()) start(std::move(job));
        }
        if (running.empty()) continue;
        int raw = 0;
        const pid_t pid = ::waitpid(-1, &raw, 0);  // -1 with EINTR when a stop signal came
        if (pid > 0 && running.count(pid)) finish(pid, raw);
    }
    if (bar) std::cerr << "\r\033[K" << std::flush;
    std::cout << (total - failed) << " cartoons, " << failed << " failed" << std::endl;
    return failed ? 1 : 0;
}

}  // namespace qv
