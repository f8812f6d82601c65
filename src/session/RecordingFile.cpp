/*
 * Records a session into a replacement file and commits it over the target only if no write
 * failed. Open checks the target and creates the file, Stream hands out an ostream that writes
 * through Buffer to the file's descriptor, and Finish commits. Buffer and NotingStream both hold a
 * reference to the recording's failed_, which is set on failure and not cleared again, so one lost
 * piece is enough to prevent the commit.
 */
#include "RecordingFile.h"

#include <cstdint>
#include <filesystem>
#include <streambuf>

#include "platform/ByteStream.h"

namespace qv {

namespace fs = std::filesystem;

// Lines go to the disk as they come (through the one write every file of the program takes).
class RecordingFile::Buffer : public std::streambuf {
public:
    Buffer(int fd, bool& failed) : fd_(fd), failed_(failed) {}

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (!vcl::WriteToDisk(fd_, reinterpret_cast<const std::uint8_t*>(s), std::size_t(n))) failed_ = true;
        return failed_ ? 0 : n;
    }
    // No put area is set up, so single characters arrive here and are written one byte at a time.
    // An eof argument carries no character and counts as success.
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }

private:
    int fd_;
    bool& failed_;
};

namespace {

// A stream over the recording that tells, when it is dropped, whether a write failed.
class NotingStream : public std::ostream {
public:
    NotingStream(std::streambuf* buf, bool& failed) : std::ostream(buf), failed_(failed) {}
    ~NotingStream() override {
        flush();
        if (fail()) failed_ = true;
    }

private:
    bool& failed_;
};

}  // namespace

std::unique_ptr<RecordingFile> RecordingFile::Open(const std::string& out, const std::string& script,
                                                   std::string& problem) {
    std::error_code ec;
    const fs::file_status status = fs::status(out, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        problem = "cannot write " + out + ": not a regular file";
        return nullptr;
    }
    // The existence test comes first because a target not there yet cannot be the script, and
    // equivalent needs a file to compare.
    if (!script.empty() && script != "-" && fs::exists(status) && fs::equivalent(out, script, ec)) {
        problem = "--record " + out + " would replace the script " + script;
        return nullptr;
    }
    try {
        return std::unique_ptr<RecordingFile>(new RecordingFile(out, std::make_unique<vcl::FileReplacement>(out)));
    } catch (const std::exception&) {
        problem = "cannot write " + out;
        return nullptr;
    }
}

// The descriptor is read from file_, as the parameter has been moved from by then; file_ must stay
// declared before buffer_. Buffer only binds a reference to failed_, which is initialised after
// it.
RecordingFile::RecordingFile(std::string out, std::unique_ptr<vcl::FileReplacement> file)
    : out_(std::move(out)), file_(std::move(file)), buffer_(std::make_unique<Buffer>(file_->Fd(), failed_)) {}

RecordingFile::~RecordingFile() = default;  // not finished: the replacement drops its file

// The stream points into this object, so it must be dropped before the recording is destroyed.
std::unique_ptr<std::ostream> RecordingFile::Stream() { return std::make_unique<NotingStream>(buffer_.get(), failed_); }

bool RecordingFile::Finish() {
    if (!file_) return false;
    // Moved into a local, so a second call returns false and a return without a commit destroys
    // the replacement.
    const std::unique_ptr<vcl::FileReplacement> file = std::move(file_);
    if (failed_) return false;  // dropped with the replacement
    try {
        file->Commit(vcl::ReplaceMode::Atomic);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace qv
