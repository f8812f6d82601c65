#include "FileBytes.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <map>
#include <new>
#include <optional>

#include "Errors.h"
#include "FileWrites.h"
#include "PixelMemory.h"

namespace vcl {

std::size_t ReadFully(int fd, std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += std::size_t(n);
    }
    return done;
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& hostPath) {
    std::int64_t size = 0;
    const int fd = OpenRegularFile(hostPath, size);
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(std::size_t(size));
    } catch (const std::bad_alloc&) {
        ::close(fd);
        throw EPlatformError(msg::CannotOpen(hostPath));
    }
    bytes.resize(ReadFully(fd, bytes.data(), bytes.size()));
    ::close(fd);
    return bytes;
}

namespace {

// The spares this run made, each with the file that sits at its name now (after an exchange,
// the target's previous file): removed when the program ends, but only while that file is still
// there. Whatever else is found at a spare's name is someone else's and stays.
struct Spares {
    struct Id {
        dev_t device;
        ino_t inode;
        friend bool operator==(const Id&, const Id&) = default;
    };
    std::mutex lock;
    std::map<std::string, Id> files;
    static Id IdOf(const struct stat& st) { return {st.st_dev, st.st_ino}; }
    static void RemoveAll() {
        Spares& s = Get();
        const std::lock_guard<std::mutex> hold(s.lock);
        for (const auto& [path, id] : s.files) {
            struct stat st {};
            if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && IdOf(st) == id) ::unlink(path.c_str());
        }
        s.files.clear();
    }
    static Spares& Get() {
        static Spares* spares = [] {
            auto* s = new Spares();  // never destroyed: the exit handler below still needs it
            std::atexit(RemoveAll);
            return s;
        }();
        return *spares;
    }
    std::optional<Id> Find(const std::string& path) {
        const std::lock_guard<std::mutex> hold(lock);
        const auto it = files.find(path);
        return it == files.end() ? std::nullopt : std::optional<Id>(it->second);
    }
    void Set(const std::string& path, Id id) {
        const std::lock_guard<std::mutex> hold(lock);
        files[path] = id;
    }
    void Forget(const std::string& path) {
        const std::lock_guard<std::mutex> hold(lock);
        files.erase(path);
    }
};

std::string SpareOf(const std::string& hostPath) {
    const auto slash = hostPath.find_last_of('/');
    const std::size_t at = slash == std::string::npos ? 0 : slash + 1;
    return hostPath.substr(0, at) + "." + hostPath.substr(at) + ".spare";
}

#if defined(__linux__)
std::atomic<bool> g_exchangeWorks{true};

void DropSignal(int) {}

// Anyone opening a file while we hold its lease (a `cat`, an indexer, a backup tool) breaks the
// lease, and the kernel tells us with SIGIO, whose default action ends the process. The lease
// lasts two calls, but the signal may come at any time after: it is taken and dropped, for
// good. A handler someone else set stays theirs.
void SurviveLeaseBreaks() {
    static const bool set = [] {
        struct sigaction now {};
        if (::sigaction(SIGIO, nullptr, &now) != 0 || (now.sa_flags & SA_SIGINFO) || now.sa_handler != SIG_DFL)
            return false;
        struct sigaction drop {};
        drop.sa_handler = DropSignal;
        sigemptyset(&drop.sa_mask);
        drop.sa_flags = SA_RESTART;
        return ::sigaction(SIGIO, &drop, nullptr) == 0;
    }();
    (void)set;
}

// Whether anyone else has the file open: a write lease is granted only to a sole opener.
bool OnlyWeHaveItOpen(int fd) {
    SurviveLeaseBreaks();
    if (::fcntl(fd, F_SETLEASE, F_WRLCK) != 0) return false;
    ::fcntl(fd, F_SETLEASE, F_UNLCK);
    return true;
}

// The spare rewritten and exchanged with the target. False (nothing changed) when this way is
// not open; throws "Cannot create file" when the write failed (the target stays).
bool SwapIn(const std::string& hostPath, const std::uint8_t* data, std::size_t size) {
    if (!g_exchangeWorks.load(std::memory_order_relaxed)) return false;
    struct stat target {};
    if (::stat(hostPath.c_str(), &target) != 0) return false;  // nothing to exchange with yet
    const std::string spare = SpareOf(hostPath);
    // Our own spare from the last write, or a new one; a name already taken by something this
    // run did not make (a user's file, a link, a pipe, a spare a killed run left) is left alone.
    const std::optional<Spares::Id> mine = Spares::Get().Find(spare);
    const int flags = O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (mine ? 0 : O_CREAT | O_EXCL);
    const int fd = ::open(spare.c_str(), flags, 0666);
    if (fd < 0) {
        Spares::Get().Forget(spare);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || (mine && !(Spares::IdOf(st) == *mine))) {
        ::close(fd);
        Spares::Get().Forget(spare);
        return false;
    }
    Spares::Get().Set(spare, Spares::IdOf(st));
    const bool usable = S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid() && OnlyWeHaveItOpen(fd);
    if (!usable) {
        // A reader may still hold the old content: a fresh spare next time.
        ::close(fd);
        ::unlink(spare.c_str());
        Spares::Get().Forget(spare);
        return false;
    }
    bool ok = (st.st_mode & 07777) == (target.st_mode & 07777) || ::fchmod(fd, target.st_mode & 07777) == 0;
    ok = ok && WriteToDisk(fd, data, size);
    ok = ok && (std::uint64_t(st.st_size) <= size || ::ftruncate(fd, off_t(size)) == 0);
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(spare.c_str());
        Spares::Get().Forget(spare);
        throw EPlatformError(msg::CannotCreate(hostPath));
    }
    if (::renameat2(AT_FDCWD, spare.c_str(), AT_FDCWD, hostPath.c_str(), RENAME_EXCHANGE) == 0) {
        Spares::Get().Set(spare, Spares::IdOf(target));  // the previous file is the spare now
        return true;
    }
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) g_exchangeWorks = false;  // not on this file system
    // Still complete and in the folder: a plain rename puts it in place.
    if (std::rename(spare.c_str(), hostPath.c_str()) == 0) {
        Spares::Get().Forget(spare);
        return true;
    }
    ::unlink(spare.c_str());
    Spares::Get().Forget(spare);
    throw EPlatformError(msg::CannotCreate(hostPath));
}
#endif

}  // namespace

void WriteFileBytes(const std::string& hostPath, const std::uint8_t* data, std::size_t size, ReplaceMode mode) {
    if (mode == ReplaceMode::Swap) {
        CheckReplaceableTarget(hostPath);
#if defined(__linux__)
        if (LinuxFastPaths() && SwapIn(hostPath, data, size)) {
            NoteFileWritten(hostPath, data, size);
            return;
        }
#endif
        mode = ReplaceMode::Atomic;
    }
    FileReplacement file(hostPath);
    if (!WriteToDisk(file.Fd(), data, size)) file.Fail();
    file.Commit(mode);
    NoteFileWritten(hostPath, data, size);
}

}  // namespace vcl
