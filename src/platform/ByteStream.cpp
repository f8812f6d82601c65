#include "ByteStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "Errors.h"

namespace vcl {

namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;

// Bytes the simulated disk still takes; negative: no fault.
std::int64_t g_diskRoom = -1;

}  // namespace

void SimulateDiskFullAfter(std::int64_t bytes) { g_diskRoom = bytes < 0 ? -1 : bytes; }

// Writes all of data, or fails; honours the simulated full disk.
bool WriteToDisk(int fd, const std::uint8_t* data, std::size_t size) {
    std::size_t allowed = size;
    if (g_diskRoom >= 0) allowed = std::size_t(std::min<std::int64_t>(g_diskRoom, std::int64_t(size)));
    std::size_t done = 0;
    while (done < allowed) {
        const ssize_t n = ::write(fd, data + done, allowed - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    if (g_diskRoom >= 0) g_diskRoom -= std::int64_t(done);
    return done == size;
}

ByteReader::ByteReader(const std::string& hostPath) : path_(hostPath) {
    buffer_.reset(new std::uint8_t[kBufferBytes]);  // before the handle, so a failure leaks none
    fd_ = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw EPlatformError(msg::CannotOpen(hostPath));
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        Close();
        throw EPlatformError(msg::CannotOpen(hostPath));
    }
    size_ = std::int64_t(st.st_size);
}

ByteReader::~ByteReader() { Close(); }

void ByteReader::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    pos_ = end_ = 0;
    exhausted_ = true;
}

int ByteReader::Refill() {
    if (exhausted_) return kEndOfFile;
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.get(), kBufferBytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {  // end of file, or a read error: like the C library, both end the stream
            exhausted_ = true;
            pos_ = end_ = 0;
            return kEndOfFile;
        }
        end_ = std::size_t(n);
        pos_ = 1;
        return buffer_[0];
    }
}

ByteWriter::ByteWriter(const std::string& hostPath) : path_(hostPath) {
    buffer_.reset(new std::uint8_t[kBufferBytes]);  // before the file, so a failure leaves none
    tempPath_ = hostPath + ".XXXXXX";
    fd_ = ::mkstemp(tempPath_.data());
    if (fd_ < 0) throw EPlatformError(msg::CannotCreate(hostPath));
    capacity_ = kBufferBytes;
}

ByteWriter::~ByteWriter() { Discard(); }

void ByteWriter::Discard() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(tempPath_.c_str());
    fd_ = -1;
    used_ = 0;
    capacity_ = 0;  // a write after this fails instead of filling a dead buffer
}

void ByteWriter::Fail() {
    Discard();
    throw EPlatformError(msg::CannotCreate(path_));
}

void ByteWriter::Flush() {
    if (fd_ < 0) Fail();
    if (used_ > 0 && !WriteToDisk(fd_, buffer_.get(), used_)) Fail();
    used_ = 0;
}

void ByteWriter::Close() {
    if (fd_ < 0) return;
    Flush();
    bool ok = ::fchmod(fd_, 0644) == 0;
    ok = (::close(fd_) == 0) && ok;
    fd_ = -1;
    capacity_ = 0;
    ok = ok && std::rename(tempPath_.c_str(), path_.c_str()) == 0;
    if (!ok) {
        ::unlink(tempPath_.c_str());
        throw EPlatformError(msg::CannotCreate(path_));
    }
}

}  // namespace vcl
