#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

namespace qv {

// Where quorvale-batch --record OUT writes: a file of its own beside OUT, put in OUT's place
// only when the run is over and every line reached the disk, so OUT is neither truncated
// before the run nor left half written. OUT may not be the script itself (or a link to it),
// nor something other than a regular file (a named pipe would hold the run at its opening).
class RecordingFile {
public:
    // The file, or nothing with the reason in problem.
    static std::unique_ptr<RecordingFile> Open(const std::string& out, const std::string& script, std::string& problem);
    ~RecordingFile();

    // The stream the session records into; it notes a failed write when it is dropped.
    std::unique_ptr<std::ostream> Stream();
    // After the stream is dropped: puts the recording in OUT's place. False when any of it
    // could not be written (the temporary file is then taken away).
    bool Finish();

private:
    RecordingFile(std::filesystem::path out, std::filesystem::path temp);

    std::filesystem::path out_, temp_;
    std::filebuf file_;
    bool failed_ = false;
    bool finished_ = false;
};

}  // namespace qv
