#include "ByteStream.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "Errors.h"
#include "FileWrites.h"

namespace vcl {

namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;
// A reader's first fill: enough for any header, without copying a whole buffer for it.
constexpr std::size_t kFirstFillBytes = 4 * 1024;

// Bytes the simulated disk still takes; negative: no fault.
std::int64_t g_diskRoom = -1;

}  // namespace

void SimulateDiskFullAfter(std::int64_t bytes) { g_diskRoom = bytes < 0 ? -1 : bytes; }
std::int64_t SimulatedDiskRoom() { return g_diskRoom; }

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

int OpenRegularFile(const std::string& hostPath, std::int64_t& size, KnownAs known) {
    // Looked at before opening, so a device is never opened at all; checked again on the open
    // descriptor, since the name may meanwhile have come to mean something else. O_NONBLOCK
    // keeps a named pipe without a writer from holding the open.
    struct stat st {};
    if (known != KnownAs::RegularFile && (::stat(hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)))
        throw EPlatformError(msg::CannotOpen(hostPath));
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) throw EPlatformError(msg::CannotOpen(hostPath));
    // O_NONBLOCK is the only file status flag the open set, so setting none clears just it
    // (one call less per file: a gallery reads hundreds).
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        throw EPlatformError(msg::CannotOpen(hostPath));
    }
    size = std::int64_t(st.st_size);
    return fd;
}

namespace {

// The process's own ids, asked once (each ask is a system call, and every file replaced asks
// several times): this program never changes its credentials.
uid_t EffectiveUser() {
    static const uid_t id = ::geteuid();
    return id;
}
gid_t EffectiveGroup() {
    static const gid_t id = ::getegid();
    return id;
}

bool InGroup(gid_t gid) {
    if (gid == EffectiveGroup()) return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(std::size_t(count), 0);
    const int got = ::getgroups(count, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}

// Whether the owner, group or others bits that apply to this process allow writing.
bool ModeAllowsWriting(const struct stat& st) {
    if (st.st_uid == EffectiveUser()) return (st.st_mode & S_IWUSR) != 0;
    if (InGroup(st.st_gid)) return (st.st_mode & S_IWGRP) != 0;
    return (st.st_mode & S_IWOTH) != 0;
}

// Set in a forked child, so that it seeds afresh.
bool g_reseed = true;
void ReseedAfterFork() { g_reseed = true; }

// Six characters for a temporary name, different on every call. Seeded afresh in a forked
// process, so copies of one program writing into one folder do not try the same names in turn
// (told by a fork handler: asking the process id on every call would cost a system call).
std::string TempSuffix() {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static const bool watchingForks = ::pthread_atfork(nullptr, nullptr, ReseedAfterFork) == 0;
    static pid_t seededFor = 0;
    static std::uint64_t state = 0;
    if (g_reseed || (!watchingForks && ::getpid() != seededFor)) {
        g_reseed = false;
        seededFor = ::getpid();
        state = std::uint64_t(seededFor) * 0x9E3779B97F4A7C15ull ^ std::uint64_t(std::time(nullptr));
    }
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    std::uint64_t bits = state >> 16;
    std::string s(6, 'x');
    for (char& c : s) {
        c = kChars[bits % 62];
        bits /= 62;
    }
    return s;
}

bool g_flushFails = false;

}  // namespace

std::string TemporaryNameBeside(const std::string& hostPath) {
    // A name the file system still takes when the target's own is near its 255-byte limit.
    constexpr std::size_t kNameMax = 255, kAdded = 7;
    const std::size_t slash = hostPath.find_last_of('/');
    const std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    std::string base = hostPath;
    if (hostPath.size() - nameAt + kAdded > kNameMax) base = hostPath.substr(0, nameAt + kNameMax - kAdded);
    return base + "." + TempSuffix();
}

void SimulateFlushFailure(bool on) { g_flushFails = on; }

namespace {

// CheckReplaceableTarget, telling whether the target exists and, if so, its status.
bool CheckedTarget(const std::string& hostPath, struct stat& st) {
    if (::stat(hostPath.c_str(), &st) != 0) {
        if (errno == ENOENT) return false;
        throw EPlatformError(msg::CannotCreate(hostPath));
    }
    if (!S_ISREG(st.st_mode) || !ModeAllowsWriting(st)) throw EPlatformError(msg::CannotCreate(hostPath));
    if (EffectiveUser() != 0 && ::faccessat(AT_FDCWD, hostPath.c_str(), W_OK, AT_EACCESS) != 0)
        throw EPlatformError(msg::CannotCreate(hostPath));
    return true;
}

}  // namespace

void CheckReplaceableTarget(const std::string& hostPath) {
    struct stat st {};
    (void)CheckedTarget(hostPath, st);
}

FileReplacement::FileReplacement(const std::string& hostPath) : target_(hostPath) {
    struct stat st {};
    const bool exists = CheckedTarget(hostPath, st);
    // Made with 0666: the kernel takes off the umask (or applies the folder's default ACL).
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temp_ = TemporaryNameBeside(hostPath);
        fd_ = ::open(temp_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) throw EPlatformError(msg::CannotCreate(hostPath));
    if (exists) {
        // The replacement keeps the old file's mode (and, where allowed, its owner).
        // Most often the new file has that mode already; changing it would cost a journal entry.
        struct stat made {};
        if ((::fstat(fd_, &made) != 0 || (made.st_mode & 07777) != (st.st_mode & 07777)) &&
            ::fchmod(fd_, st.st_mode & 07777) != 0)
            Fail();
        if (st.st_uid != EffectiveUser() || st.st_gid != EffectiveGroup()) (void)!::fchown(fd_, st.st_uid, st.st_gid);
    }
}

FileReplacement::~FileReplacement() { Discard(); }

void FileReplacement::Discard() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(temp_.c_str());
    fd_ = -1;
}

void FileReplacement::Fail() {
    Discard();
    throw EPlatformError(msg::CannotCreate(target_));
}

void FileReplacement::Commit(ReplaceMode mode) {
    if (fd_ < 0) Fail();
    bool ok = true;
    if (mode == ReplaceMode::Durable) ok = !g_flushFails && ::fdatasync(fd_) == 0;
    ok = (::close(fd_) == 0) && ok;
    fd_ = -1;
    ok = ok && std::rename(temp_.c_str(), target_.c_str()) == 0;
    if (!ok) {
        ::unlink(temp_.c_str());
        throw EPlatformError(msg::CannotCreate(target_));
    }
}

ByteReader::ByteReader(const std::string& hostPath) : path_(hostPath) {
    buffer_.reset(new std::uint8_t[kBufferBytes]);  // before the handle, so a failure leaks none
    fd_ = OpenRegularFile(hostPath, size_);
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
    const std::size_t want = refilled_ ? kBufferBytes : kFirstFillBytes;
    refilled_ = true;
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.get(), want);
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

std::size_t ByteReader::ReadPastBuffer(std::uint8_t* out, std::size_t n) {
    std::size_t got = 0;
    while (got < n && !exhausted_) {
        const ssize_t r = ::read(fd_, out + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {  // as in Refill
            exhausted_ = true;
            break;
        }
        got += std::size_t(r);
    }
    return got;
}

std::size_t ByteReader::Read(std::uint8_t* out, std::size_t n) {
    std::size_t got = 0;
    while (got < n) {
        if (pos_ == end_) {
            // A long stretch goes from the file straight to the caller, not through the buffer.
            if (n - got >= kBufferBytes / 2) {
                got += ReadPastBuffer(out + got, n - got);
                break;
            }
            const int first = Refill();
            if (first == kEndOfFile) break;
            out[got++] = std::uint8_t(first);
            continue;
        }
        const std::size_t take = std::min(n - got, end_ - pos_);
        std::memcpy(out + got, buffer_.get() + pos_, take);
        pos_ += take;
        got += take;
    }
    return got;
}

ByteWriter::ByteWriter(const std::string& hostPath) : path_(hostPath) {
    buffer_.reset(new std::uint8_t[kBufferBytes]);  // before the file, so a failure leaves none
    file_ = std::make_unique<FileReplacement>(hostPath);
    capacity_ = kBufferBytes;
}

ByteWriter::~ByteWriter() { Discard(); }

void ByteWriter::Discard() {
    file_.reset();  // drops the temporary file
    used_ = 0;
    capacity_ = 0;  // a write after this fails instead of filling a dead buffer
}

void ByteWriter::Fail() {
    Discard();
    throw EPlatformError(msg::CannotCreate(path_));
}

void ByteWriter::Write(const std::uint8_t* data, std::size_t n) {
    // A stretch longer than the buffer goes to the file as it is, after what is buffered.
    if (capacity_ > 0 && n >= capacity_) {
        Flush();
        if (!WriteToDisk(file_->Fd(), data, n)) Fail();
        return;
    }
    while (n > 0) {
        if (used_ == capacity_) Flush();
        const std::size_t take = std::min(n, capacity_ - used_);
        std::memcpy(buffer_.get() + used_, data, take);
        used_ += take;
        data += take;
        n -= take;
    }
}

void ByteWriter::Flush() {
    if (!file_) Fail();
    if (used_ > 0 && !WriteToDisk(file_->Fd(), buffer_.get(), used_)) Fail();
    used_ = 0;
}

void ByteWriter::Close() {
    if (!file_) return;
    Flush();
    capacity_ = 0;
    const std::unique_ptr<FileReplacement> file = std::move(file_);
    file->Commit(ReplaceMode::Atomic);
    NoteFileWritten(path_, nullptr, 0);
}

}  // namespace vcl
