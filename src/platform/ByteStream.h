#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace vcl {

// What a caller already knows of a name: nothing, or that a folder listing has just shown a
// regular file (or a link to one) there.
enum class KnownAs { Unknown, RegularFile };

// Opens a file for reading, never waiting: anything but a regular file (a named pipe, socket,
// device or folder) is refused like a missing one, "Cannot open file %s". Gives the descriptor
// (blocking reads again) and the file's size. The name is looked at before it is opened, so a
// device is not opened at all, unless a listing has just done that look (KnownAs::RegularFile).
int OpenRegularFile(const std::string& hostPath, std::int64_t& size, KnownAs known = KnownAs::Unknown);

// How a finished file takes its target's place.
enum class ReplaceMode {
    Atomic,   // renamed over the target once complete: the work files, rewritten on every change
    Durable,  // as Atomic, the data flushed to the disk (fdatasync) before the rename: what the user saves
    // A work file rewritten on every change (WriteFileBytes only): a hidden spare beside it
    // (".NAME.spare"), kept from the previous write, is overwritten in place and exchanged with
    // the target in one atomic step, so no file is created or freed. Removed at exit. Falls back
    // to Atomic where that cannot be done (no exchange, someone still reading the spare).
    Swap,
};

// A fresh name for a temporary file in the target's folder: the target's name (cut short where
// the file system's limit would refuse it), a dot and six characters that differ on every call
// and from process to process.
std::string TemporaryNameBeside(const std::string& hostPath);

// A new file beside the target (its name plus six characters) that replaces the target only
// when committed. The target must be a regular file the user may write, or missing; a device
// node, pipe, socket or read-only file is refused and left alone. The new file keeps an existing
// target's mode, or is made with 0666 less the umask. "Cannot create file %s" on every failure;
// the target then stays as it was and the temporary file is gone.
class FileReplacement {
public:
    explicit FileReplacement(const std::string& hostPath);
    ~FileReplacement();  // not committed: the temporary file is dropped
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    int Fd() const { return fd_; }
    const std::string& Target() const { return target_; }
    void Commit(ReplaceMode mode);
    [[noreturn]] void Fail();

private:
    void Discard();

    std::string target_;
    std::string temp_;
    int fd_ = -1;
};

// Throws "Cannot create file %s" unless the path names a regular file the user may write, or
// nothing. Judged from the mode bits as a user without privileges sees them, so a file of mode
// 444 is kept even from the superuser.
void CheckReplaceableTarget(const std::string& hostPath);

// A file read one byte at a time, buffered, no text translation. The handle closes when the
// reader goes out of scope, so every path of a command closes what it opened.
class ByteReader {
public:
    static constexpr int kEndOfFile = -1;

    // "Cannot open file %s" (host path) when the file is missing, unreadable or not a file.
    explicit ByteReader(const std::string& hostPath);
    ~ByteReader();
    ByteReader(const ByteReader&) = delete;
    ByteReader& operator=(const ByteReader&) = delete;

    // The next byte, 0..255; kEndOfFile once the file is exhausted (or unreadable from there on).
    int ReadByte() { return pos_ < end_ ? buffer_[pos_++] : Refill(); }
    // The next n bytes into out, as n calls of ReadByte would give them; fewer only where the
    // file ends (or becomes unreadable). Returns how many were read.
    std::size_t Read(std::uint8_t* out, std::size_t n);

    // Size of the file when it was opened.
    std::int64_t Size() const { return size_; }
    const std::string& Path() const { return path_; }

    bool IsOpen() const { return fd_ >= 0; }
    void Close();

private:
    int Refill();
    // Reads up to n bytes past the buffer straight into out; fewer only at the end.
    std::size_t ReadPastBuffer(std::uint8_t* out, std::size_t n);

    std::string path_;
    int fd_ = -1;
    std::int64_t size_ = 0;
    std::unique_ptr<std::uint8_t[]> buffer_;  // left uninitialised: every byte is read in first
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool exhausted_ = false;
    bool refilled_ = false;  // the first fill is short: most files read this way are read for their header
};

// A file written one byte at a time, buffered, no text translation. The bytes go to a
// temporary file in the target's folder, which replaces the target only when Close succeeds:
// a write that fails half-way (a full disk) leaves the previous file as it was.
class ByteWriter {
public:
    // "Cannot create file %s" (host path) when the folder does not take a new file.
    explicit ByteWriter(const std::string& hostPath);
    // Not closed (an error ended the command): the partial file is dropped, the target stays.
    ~ByteWriter();
    ByteWriter(const ByteWriter&) = delete;
    ByteWriter& operator=(const ByteWriter&) = delete;

    void WriteByte(std::uint8_t value) {
        if (used_ == capacity_) Flush();
        buffer_[used_++] = value;
    }
    // The n bytes as n calls of WriteByte would write them.
    void Write(const std::uint8_t* data, std::size_t n);

    const std::string& Path() const { return path_; }
    bool IsOpen() const { return file_ != nullptr; }

    // Completes the file and puts it in place of the target; "Cannot create file %s" when any
    // write, the close or the replacement fails (the target then stays as it was).
    void Close();

private:
    void Flush();
    void Discard();
    [[noreturn]] void Fail();

    std::string path_;
    std::unique_ptr<FileReplacement> file_;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t capacity_ = 0;  // 0 once closed, so a later write fails instead of vanishing
    std::size_t used_ = 0;
};

// Test seam standing in for a full disk: once `bytes` more bytes have reached the disk through
// byte writers or WriteFileBytes, every further write fails. A negative value turns the fault off.
void SimulateDiskFullAfter(std::int64_t bytes);
// What the simulated disk still takes (negative: no fault), so a test can learn what a command
// writes and let it fail at a chosen file.
std::int64_t SimulatedDiskRoom();

// Test seam standing in for a disk that fails to flush (an I/O error on fdatasync): while on,
// every durable replacement fails.
void SimulateFlushFailure(bool on);

// Writes all of data to an open file, or returns false; every file the program writes goes
// through here, so the simulated full disk above applies to all of them.
bool WriteToDisk(int fd, const std::uint8_t* data, std::size_t size);

}  // namespace vcl
