#include "FileBytes.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <set>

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

// Spare files made this run, removed when the program ends.
struct Spares {
    std::mutex lock;
    std::set<std::string> paths;
    static void RemoveAll() {
        Spares& s = Get();
        const std::lock_guard<std::mutex> hold(s.lock);
        for (const std::string& p : s.paths) ::unlink(p.c_str());
        s.paths.clear();
    }
    static Spares& Get() {
        static Spares* spares = [] {
            auto* s = new Spares();  // never destroyed: the exit handler below still needs it
            std::atexit(RemoveAll);
            return s;
        }();
        return *spares;
    }
    void Add(const std::string& path) {
        const std::lock_guard<std::mutex> hold(lock);
        paths.insert(path);
    }
    void Forget(const std::string& path) {
        const std::lock_guard<std::mutex> hold(lock);
        paths.erase(path);
    }
};

std::string SpareOf(const std::string& hostPath) {
    const auto slash = hostPath.find_last_of('/');
    const std::size_t at = slash == std::string::npos ? 0 : slash + 1;
    return hostPath.substr(0, at) + "." + hostPath.substr(at) + ".spare";
}

#if defined(__linux__)
std::atomic<bool> g_exchangeWorks{true};

// Whether anyone else has the file open: a write lease is granted only to a sole opener.
bool OnlyWeHaveItOpen(int fd) {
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
    const int fd = ::open(spare.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    if (fd < 0) return false;
    Spares::Get().Add(spare);
    struct stat st {};
    const bool usable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid() &&
                        OnlyWeHaveItOpen(fd);
    if (!usable) {
        // A reader may still hold the old content (or the name is something else): leave it be.
        ::close(fd);
        if (S_ISREG(st.st_mode)) ::unlink(spare.c_str());
        return false;
    }
    bool ok = (st.st_mode & 07777) == (target.st_mode & 07777) || ::fchmod(fd, target.st_mode & 07777) == 0;
    ok = ok && WriteToDisk(fd, data, size);
    ok = ok && (std::uint64_t(st.st_size) <= size || ::ftruncate(fd, off_t(size)) == 0);
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(spare.c_str());
        throw EPlatformError(msg::CannotCreate(hostPath));
    }
    if (::renameat2(AT_FDCWD, spare.c_str(), AT_FDCWD, hostPath.c_str(), RENAME_EXCHANGE) == 0) return true;
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) g_exchangeWorks = false;  // not on this file system
    // Still complete and in the folder: a plain rename puts it in place.
    if (std::rename(spare.c_str(), hostPath.c_str()) == 0) {
        Spares::Get().Forget(spare);
        return true;
    }
    ::unlink(spare.c_str());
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
