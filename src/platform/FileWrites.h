#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace vcl {

// Who wants to know of every file this process replaces or removes through this layer (the
// undo history: it then looks only at the work files that moved and keeps the bytes it is
// handed instead of reading back a file just written). Told after the change took place, on
// the thread that made it.
class FileWriteWatcher {
public:
    virtual ~FileWriteWatcher() = default;
    // data is null when the content went out in pieces (read the file for it).
    virtual void FileWritten(const std::string& hostPath, const std::uint8_t* data, std::size_t size) = 0;
    virtual void FileRemoved(const std::string& hostPath) = 0;
};

void AddFileWriteWatcher(FileWriteWatcher* watcher);
void RemoveFileWriteWatcher(FileWriteWatcher* watcher);

// Called by the writers of this layer.
void NoteFileWritten(const std::string& hostPath, const std::uint8_t* data, std::size_t size);

// Removes the name when it names a regular file or a link to one (a pipe, device or folder is
// left alone); true when one was removed.
bool RemoveRegularFile(const std::string& hostPath);

}  // namespace vcl
