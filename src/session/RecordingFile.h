#pragma once
#include <memory>
#include <ostream>
#include <string>

namespace vcl {
class FileReplacement;
}

namespace qv {

// Where a session recording goes (quorvale-batch --record OUT, File > Record session): a file
// of its own beside OUT, put in OUT's place only when the recording ends and every line reached
// the disk, so OUT is neither truncated before nor left half written. OUT must be a regular
// file the user may replace, or nothing yet (a named pipe would hold the run at its opening),
// and not the script being run (by its name or a link).
class RecordingFile {
public:
    // The file, or nothing with the reason in problem. script: the script run, "-" or "" for none.
    static std::unique_ptr<RecordingFile> Open(const std::string& out, const std::string& script, std::string& problem);
    ~RecordingFile();
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    // The stream the session records into; it notes a failed write when it is dropped.
    std::unique_ptr<std::ostream> Stream();
    // After the stream is dropped: puts the recording in OUT's place. False when any of it
    // could not be written (the temporary file is then taken away and OUT stays as it was).
    bool Finish();
    const std::string& Out() const { return out_; }

private:
    class Buffer;
    RecordingFile(std::string out, std::unique_ptr<vcl::FileReplacement> file);

    std::string out_;
    std::unique_ptr<vcl::FileReplacement> file_;
    std::unique_ptr<Buffer> buffer_;
    bool failed_ = false;
};

}  // namespace qv
