/*
 * Keeps a process-wide list of watchers and tells each of them about a file after it was replaced
 * or removed. Writers report through NoteFileWritten, RemoveRegularFile reports its own removals,
 * and both go through TellAll.
 */
#include "FileWrites.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "Edits.h"

namespace vcl {

namespace {

struct Watchers {
    std::mutex lock;
    std::vector<FileWriteWatcher*> list;
};

Watchers& All() {
    static Watchers watchers;
    return watchers;
}

template <class Tell>
void TellAll(Tell&& tell) {
    CountEdit();
    Watchers& w = All();
    // Held through all the callbacks. std::mutex is not recursive, so a watcher must not add or
    // remove watchers, or write files through this layer, from inside one.
    const std::lock_guard<std::mutex> hold(w.lock);
    for (FileWriteWatcher* watcher : w.list) tell(*watcher);
}

}  // namespace

void AddFileWriteWatcher(FileWriteWatcher* watcher) {
    Watchers& w = All();
    const std::lock_guard<std::mutex> hold(w.lock);
    w.list.push_back(watcher);
}

void RemoveFileWriteWatcher(FileWriteWatcher* watcher) {
    Watchers& w = All();
    const std::lock_guard<std::mutex> hold(w.lock);
    w.list.erase(std::remove(w.list.begin(), w.list.end(), watcher), w.list.end());
}

void NoteFileWritten(const std::string& hostPath, const std::uint8_t* data, std::size_t size) {
    TellAll([&](FileWriteWatcher& watcher) { watcher.FileWritten(hostPath, data, size); });
}

bool RemoveRegularFile(const std::string& hostPath) {
    struct stat st {};
    // stat follows a link but unlink removes the link itself, so its target stays.
    if (::stat(hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::unlink(hostPath.c_str()) != 0) return false;
    TellAll([&](FileWriteWatcher& watcher) { watcher.FileRemoved(hostPath); });
    return true;
}

}  // namespace vcl
