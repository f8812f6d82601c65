#include "FileBytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "ByteStream.h"
#include "Errors.h"

namespace vcl {

namespace {

// An open regular file, closed on every path.
class ReadHandle {
public:
    explicit ReadHandle(const std::string& hostPath) : fd_(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC)) {
        struct stat st {};
        if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            if (fd_ >= 0) ::close(fd_);
            throw EPlatformError(msg::CannotOpen(hostPath));
        }
        size_ = std::size_t(st.st_size);
    }
    ~ReadHandle() { ::close(fd_); }
    ReadHandle(const ReadHandle&) = delete;
    ReadHandle& operator=(const ReadHandle&) = delete;
    int Fd() const { return fd_; }
    std::size_t Size() const { return size_; }

    // Reads up to size bytes; a file that shrank meanwhile gives what was there.
    std::vector<std::uint8_t> ReadAll(const std::string& hostPath) const {
        std::vector<std::uint8_t> bytes;
        try {
            bytes.resize(size_);
        } catch (const std::bad_alloc&) {
            throw EPlatformError(msg::CannotOpen(hostPath));
        }
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += std::size_t(n);
        }
        bytes.resize(done);
        return bytes;
    }

private:
    int fd_;
    std::size_t size_ = 0;
};

}  // namespace

FileView::FileView(const std::string& hostPath) {
    const ReadHandle file(hostPath);
    if (file.Size() < std::size_t(kMapThreshold)) {
        // Small files are simply read: no mapping to lose if someone cuts the file meanwhile.
        copy_ = file.ReadAll(hostPath);
        data_ = copy_.data();
        size_ = copy_.size();
        return;
    }
    void* map = ::mmap(nullptr, file.Size(), PROT_READ, MAP_PRIVATE, file.Fd(), 0);
    if (map == MAP_FAILED) throw EPlatformError(msg::CannotOpen(hostPath));
    ::madvise(map, file.Size(), MADV_SEQUENTIAL);
    map_ = map;
    data_ = static_cast<const std::uint8_t*>(map);
    size_ = file.Size();
}

FileView::~FileView() {
    if (map_) ::munmap(map_, size_);
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& hostPath) { return ReadHandle(hostPath).ReadAll(hostPath); }

void WriteFileBytes(const std::string& hostPath, const std::uint8_t* data, std::size_t size) {
    std::string temp = hostPath + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) throw EPlatformError(msg::CannotCreate(hostPath));
    bool ok = WriteToDisk(fd, data, size);
    ok = ok && ::fchmod(fd, 0644) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(temp.c_str(), hostPath.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        throw EPlatformError(msg::CannotCreate(hostPath));
    }
}

}  // namespace vcl
