#include "DataRootLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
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
    const std::size_t blank = text.find(' ');
    if (text.empty()) return "another process";
    if (blank == std::string::npos) return "process " + text;
    return "process " + text.substr(0, blank) + " (" + text.substr(blank + 1) + ")";
}

}  // namespace

std::unique_ptr<DataRootLock> DataRootLock::Take(const std::string& root, const std::string& program, std::string& problem) {
    problem.clear();
    std::error_code ec;
    if (root.empty() || !std::filesystem::is_directory(root, ec)) return nullptr;
    const std::string path = (std::filesystem::path(root) / kLockName).string();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return nullptr;  // a root this user may not write: the work files will say so
    int locked;
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        problem = "the data root " + root + " is in use by " + Holder(fd) +
                  "; set QUORVALE_ROOT to another folder to work beside it";
        ::close(fd);
        return nullptr;
    }
    const std::string text = std::to_string(::getpid()) + " " + program + "\n";
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, text.data(), text.size(), 0);
    return std::unique_ptr<DataRootLock>(new DataRootLock(fd));
}

DataRootLock::~DataRootLock() { ::close(fd_); }

}  // namespace qv::cli
