#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "UndoValues.h"
#include "platform/FileWrites.h"

namespace qv::undo {

// The work files as the undo history last took them, and which of them this process wrote or
// removed since: only those are looked at again, with the bytes their writer handed over, so an
// event that wrote no work file costs nothing here and one that did costs no read-back. A write
// under another spelling of a work file's name makes every file be read again.
class WorkFileWatch : public vcl::FileWriteWatcher {
public:
    explicit WorkFileWatch(std::vector<std::string> paths);  // reads each file once
    ~WorkFileWatch() override;
    WorkFileWatch(const WorkFileWatch&) = delete;
    WorkFileWatch& operator=(const WorkFileWatch&) = delete;

    std::size_t Count() const { return paths_.size(); }
    const std::string& Path(std::size_t i) const { return paths_[i]; }
    FileValue& Value(std::size_t i) { return values_[i]; }

    struct Change {
        std::size_t index;
        FileValue old;  // Value(index) now holds the new content
    };
    // The files whose content moved since the last call.
    std::vector<Change> TakeChanges();

    // Room for the next content a writer hands over (an old value's buffer, done with).
    void Recycle(std::size_t i, std::vector<std::uint8_t>&& room);

    // Writes v into file i, without noting it as a change; Value(i) is left to the caller.
    // Throws, the file as it was, when it cannot be written or removed, or when the work folder
    // is no longer the one the history took the files from (replaced by another folder or by a
    // link to one): the history's bytes belong to that folder alone.
    void Put(std::size_t i, const FileValue& v);

    // Puts back every file that someone else changed or removed since it was last taken (seen
    // by its identity: the file, its size and times), so an undo starts from what the history
    // holds. True when one was put back; a file that cannot be put back is left to the undo
    // itself, and nothing is put into a replaced work folder.
    bool Reconcile();

    // Whether the work folder is still the one the files were taken from (or is gone).
    bool FolderIsTheSame() const;

    void FileWritten(const std::string& hostPath, const std::uint8_t* data, std::size_t size) override;
    void FileRemoved(const std::string& hostPath) override;

private:
    enum class Seen : std::uint8_t { Nothing, Handed, ReadBack };
    struct Identity {
        bool exists = false;
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t modified = 0, changed = 0;  // nanoseconds
        friend bool operator==(const Identity&, const Identity&) = default;
    };
    static Identity IdentityOf(const std::string& path);
    // The work folder (the files' common folder) as first seen: its device and inode.
    struct FolderId {
        bool known = false;
        std::uint64_t device = 0, inode = 0;
    };
    static FolderId FolderIdOf(const std::string& folder);
    void NoteFolder();
    // The work file at hostPath, or Count(); a path ending in a work file's name under
    // another spelling of the folder counts as a write of unknown files.
    std::size_t IndexOf(const std::string& hostPath);

    std::vector<std::string> paths_;
    std::vector<std::string> names_;  // the last part of each path
    std::vector<FileValue> values_;
    std::vector<Seen> seen_;
    std::vector<FileValue> handed_;  // what a writer handed over (Seen::Handed)
    std::vector<Identity> identities_;  // of each file when last taken or written back
    std::string folder_;
    FolderId folderId_;
    bool unknown_ = false;
    bool quiet_ = false;
};

}  // namespace qv::undo
