/*
 * Records into a temporary file beside OUT and renames it over OUT at the end. Open checks OUT and
 * creates the temporary file, Stream hands out a stream on its buffer, and Finish closes and
 * renames. The stream must be dropped before Finish, since its destructor is what sets failed_.
 * Without a Finish, the destructor discards the recording and leaves OUT as it was.
 */
#include "RecordingFile.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace fs = std::filesystem;

namespace {

// A stream over the recording's file that tells, when it is dropped, whether a write failed.
class NotingStream : public std::ostream {
public:
    NotingStream(std::streambuf* buf, bool& failed) : std::ostream(buf), failed_(failed) {}
    ~NotingStream() override {
        // Flushed here so that a failure in the last buffered output is seen by fail() too.
        flush();
        if (fail()) failed_ = true;
    }

private:
    // Refers to the RecordingFile's own flag, so the stream must not outlive that object.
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
    if (script != "-" && fs::exists(status) && fs::equivalent(out, script, ec)) {
        problem = "--record " + out + " would replace the script " + script;
        return nullptr;
    }
    // In OUT's own folder, so the later rename stays within one file system; mkstemp fills in the
    // X's.
    std::string pattern = out + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        problem = "cannot write " + out;
        return nullptr;
    }
    // As a file made by opening it would be: the mode the umask leaves.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    // From here on the object owns the temporary file: if the open below fails, its destructor
    // removes it.
    std::unique_ptr<RecordingFile> file(new RecordingFile(out, pattern));
    if (!file->file_.open(pattern, std::ios::binary | std::ios::out | std::ios::trunc)) {
        problem = "cannot write " + out;
        return nullptr;
    }
    return file;
}

RecordingFile::RecordingFile(fs::path out, fs::path temp) : out_(std::move(out)), temp_(std::move(temp)) {}

RecordingFile::~RecordingFile() {
    if (finished_) return;
    file_.close();
    std::error_code ec;
    fs::remove(temp_, ec);
}

std::unique_ptr<std::ostream> RecordingFile::Stream() { return std::make_unique<NotingStream>(&file_, failed_); }

bool RecordingFile::Finish() {
    // Set first, because both outcomes below deal with the temporary file and the destructor then
    // has nothing to do.
    finished_ = true;
    // Closing writes out what is still buffered, so its result counts as much as failed_ does.
    const bool closed = file_.close() != nullptr;
    std::error_code ec;
    if (!failed_ && closed) fs::rename(temp_, out_, ec);
    if (failed_ || !closed || ec) {
        fs::remove(temp_, ec);
        return false;
    }
    return true;
}

}  // namespace qv
