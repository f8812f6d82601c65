#include "FileBytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "Errors.h"

namespace vcl {

FileView::FileView(const std::string& hostPath) {
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw EPlatformError(msg::CannotOpen(hostPath));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw EPlatformError(msg::CannotOpen(hostPath));
    }
    if (st.st_size > 0 && st.st_size < kMapThreshold) {
        // Small files are simply read: no mapping to lose if someone cuts the file meanwhile.
        ::close(fd);
        copy_ = ReadFileBytes(hostPath);
        data_ = copy_.data();
        size_ = copy_.size();
        return;
    }
    if (st.st_size > 0) {
        void* map = ::mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (map == MAP_FAILED) {
            ::close(fd);
            throw EPlatformError(msg::CannotOpen(hostPath));
        }
        ::madvise(map, std::size_t(st.st_size), MADV_SEQUENTIAL);
        map_ = map;
        data_ = static_cast<const std::uint8_t*>(map);
        size_ = std::size_t(st.st_size);
    }
    ::close(fd);
}

FileView::~FileView() {
    if (map_) ::munmap(map_, size_);
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& hostPath) {
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw EPlatformError(msg::CannotOpen(hostPath));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw EPlatformError(msg::CannotOpen(hostPath));
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(std::size_t(st.st_size));
    } catch (...) {
        ::close(fd);
        throw EPlatformError(msg::CannotOpen(hostPath));
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += std::size_t(n);
    }
    ::close(fd);
    bytes.resize(done);  // a file that shrank while being read gives what was there
    return bytes;
}

void WriteFileBytes(const std::string& hostPath, const std::uint8_t* data, std::size_t size) {
    std::string temp = hostPath + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) throw EPlatformError(msg::CannotCreate(hostPath));
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += std::size_t(n);
    }
    ok = ok && ::fchmod(fd, 0644) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(temp.c_str(), hostPath.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        throw EPlatformError(msg::CannotCreate(hostPath));
    }
}

}  // namespace vcl
