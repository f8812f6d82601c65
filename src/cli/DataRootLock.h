#pragma once
#include <memory>
#include <string>

namespace qv::cli {

// One process at a time on a data root's work files: held from start-up to the end of the run
// through an exclusive lock on a hidden file in the root (.quorvale-lock, the holder's process
// and program written in). A root that is not there is not locked (nor made), nor one that takes
// no new file; a lock file that cannot serve as one (a folder, a link, a file this user may not
// read and write) stops the start as a lock held by another process does.
class DataRootLock {
public:
    // The lock, or nothing: problem then says which process holds the root, or why the lock
    // cannot be taken, and how to choose another (empty when the root is simply not there or
    // takes no new file).
    static std::unique_ptr<DataRootLock> Take(const std::string& root, const std::string& program, std::string& problem);
    ~DataRootLock();
    DataRootLock(const DataRootLock&) = delete;
    DataRootLock& operator=(const DataRootLock&) = delete;

private:
    explicit DataRootLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace qv::cli
