/*
 * Keeps a data root to one process at a time with an exclusive flock on a hidden file. Take opens
 * the file, makes sure it is a regular one, tries the lock without waiting and then writes its
 * process id and program name, which Holder reads in a later process that is refused. The object
 * owns the descriptor, and the lock lasts while that stays open.
 */
#include "DataRootLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace qv::cli {

namespace {

constexpr const char* kLockName = ".quorvale-lock";

// What the holder wrote: "PID PROGRAM".
std::string Holder(int fd) {
    char buf[256];
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    std::string text = n > 0 ? std::string(buf, std::size_t(n)) : std::string();
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // The text "12 prog" becomes "process 12 (prog)". An empty file, as seen between the holder's
    // lock and its write, gives "another process".
    const std::size_t blank = text.find(' ');
    if (text.empty()) return "another process";
    if (blank == std::string::npos) return "process " + text;
    return "process " + text.substr(0, blank) + " (" + text.substr(blank + 1) + ")";
}

// Said when the lock file cannot serve as one; the start stops as when the root is in use.
std::string CannotLock(const std::string& root, const std::string& path, int error) {
    struct stat st {};
    std::string what;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) what = " is a symbolic link";
    else if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) what = " is a folder";
    else if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) what = " is not a regular file";
    else what = std::string(" cannot be opened: ") + std::strerror(error);
    return "the data root " + root + " cannot be locked: " + path + what +
           "; remove it, or set QUORVALE_ROOT to another folder";
}

}  // namespace

std::unique_ptr<DataRootLock> DataRootLock::Take(const std::string& root, const std::string& program, std::string& problem) {
    problem.clear();
    std::error_code ec;
    if (root.empty() || !std::filesystem::is_directory(root, ec)) return nullptr;
    const std::string path = (std::filesystem::path(root) / kLockName).string();
    // There is no O_TRUNC here: until the lock is held, the text in the file may be another
    // holder's. O_CLOEXEC keeps the descriptor, and the lock with it, out of programs started by
    // exec.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    if (fd < 0) {
        // Saved first, because the lstat below sets errno anew.
        const int error = errno;
        struct stat st {};
        // A root that takes no new file: neither can another process write work files there,
        // and the commands that would say why ("Cannot create file").
        if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT && (error == EACCES || error == EROFS)) return nullptr;
        problem = CannotLock(root, path, error);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        problem = CannotLock(root, path, 0);
        return nullptr;
    }
    int locked;
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0 && errno != EWOULDBLOCK) {
        // The message is built before close, which may change errno.
        problem = CannotLock(root, path, errno);
        ::close(fd);
        return nullptr;
    }
    if (locked != 0) {
        problem = "the data root " + root + " is in use by " + Holder(fd) +
                  "; set QUORVALE_ROOT to another folder to work beside it";
        ::close(fd);
        return nullptr;
    }
    const std::string text = std::to_string(::getpid()) + " " + program + "\n";
    // Emptied first so that a longer earlier text leaves no tail. A failed write is ignored, since
    // the lock holds without the text.
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, text.data(), text.size(), 0);
    return std::unique_ptr<DataRootLock>(new DataRootLock(fd));
}

// Closing drops the lock, unless a forked child still has a copy of the descriptor. The file
// itself stays in the root for the next process to lock.
DataRootLock::~DataRootLock() { ::close(fd_); }

}  // namespace qv::cli
