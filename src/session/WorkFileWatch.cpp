/*
 * Holds one kept content and one identity per work file and reports which contents have moved. A
 * notification only marks a file and stores its bytes; TakeChanges later compares these with the
 * kept value and swaps the new one in. Put and Reconcile work the other way, writing bytes back
 * while notifications are muted. The vectors are parallel, entry i of each belonging to paths_[i],
 * so their lengths must match. The folder's device and inode, fixed when the folder is first seen,
 * guard what is put back.
 */
#include "WorkFileWatch.h"

#include <sys/stat.h>

#include <utility>

#include "platform/Errors.h"

namespace qv::undo {

namespace {

std::string LastPart(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

WorkFileWatch::WorkFileWatch(std::vector<std::string> paths) : paths_(std::move(paths)) {
    for (const std::string& p : paths_) {
        names_.push_back(LastPart(p));
        values_.push_back(ReadWorkFile(p));
        identities_.push_back(IdentityOf(p));
    }
    // The first path alone decides the folder, so all paths must lie in the same one.
    if (!paths_.empty()) folder_ = FolderOf(paths_.front());
    NoteFolder();
    seen_.assign(paths_.size(), Seen::Nothing);
    handed_.resize(paths_.size());
    // Registered last: a notification indexes seen_ and handed_, which need their full length by
    // then.
    vcl::AddFileWriteWatcher(this);
}

WorkFileWatch::~WorkFileWatch() { vcl::RemoveFileWriteWatcher(this); }

std::size_t WorkFileWatch::IndexOf(const std::string& hostPath) {
    for (std::size_t i = 0; i < paths_.size(); ++i)
        if (hostPath == paths_[i]) return i;
    const std::string name = LastPart(hostPath);
    // The flag is only raised here; it stays up through later exact matches until TakeChanges
    // clears it.
    for (const std::string& n : names_) unknown_ = unknown_ || name == n;
    return paths_.size();
}

void WorkFileWatch::FileWritten(const std::string& hostPath, const std::uint8_t* data, std::size_t size) {
    if (quiet_) return;
    const std::size_t i = IndexOf(hostPath);
    if (i == paths_.size()) return;
    if (!data || size > kMaxKeptFileBytes) {
        seen_[i] = Seen::ReadBack;
        return;
    }
    FileValue& v = handed_[i];
    v.exists = true;
    v.tooLarge = false;
    v.bytes.assign(data, data + size);  // keeps the buffer's room from the last time
    seen_[i] = Seen::Handed;
}

void WorkFileWatch::FileRemoved(const std::string& hostPath) {
    if (quiet_) return;
    const std::size_t i = IndexOf(hostPath);
    if (i == paths_.size()) return;
    // With the bytes cleared too, this equals a default FileValue, so removing a file that was
    // already absent is no change.
    handed_[i].exists = handed_[i].tooLarge = false;
    handed_[i].bytes.clear();
    seen_[i] = Seen::Handed;
}

std::vector<WorkFileWatch::Change> WorkFileWatch::TakeChanges() {
    NoteFolder();  // a work folder made after start-up is the one from its first step on
    const bool everyFile = std::exchange(unknown_, false);
    std::vector<Change> changes;
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        const Seen seen = std::exchange(seen_[i], Seen::Nothing);
        if (seen == Seen::Nothing && !everyFile) continue;
        // Taken before any read: if the file changes in between, the older identity makes
        // Reconcile look at it again.
        identities_[i] = IdentityOf(paths_[i]);
        FileValue now;
        // Swapped, not copied. With everyFile set the disk decides, since a write under another
        // spelling may have come after the handed bytes.
        if (seen == Seen::Handed && !everyFile) std::swap(now, handed_[i]);
        else now = ReadWorkFile(paths_[i]);
        if (now == values_[i]) {
            if (seen == Seen::Handed && !everyFile) std::swap(now, handed_[i]);  // its room serves the next write
            continue;
        }
        changes.push_back({i, std::move(values_[i])});
        values_[i] = std::move(now);
    }
    return changes;
}

void WorkFileWatch::Recycle(std::size_t i, std::vector<std::uint8_t>&& room) {
    // Only while nothing is pending, or the swap of buffers would lose content not yet taken. The
    // stale bytes do no harm, as FileWritten assigns over them.
    if (seen_[i] == Seen::Nothing && room.capacity() > handed_[i].bytes.capacity()) handed_[i].bytes = std::move(room);
}

void WorkFileWatch::Put(std::size_t i, const FileValue& v) {
    if (!FolderIsTheSame())
        throw vcl::EPlatformError("The work folder " + folder_ + " is not the one these steps were taken in");
    struct Quiet {  // our own write is no change, even when it fails
        bool& on;
        explicit Quiet(bool& q) : on(q) { on = true; }
        ~Quiet() { on = false; }
    } quiet(quiet_);
    WriteWorkFile(paths_[i], v);
    // Not reached when the write throws, so the file is still judged by its last good identity.
    identities_[i] = IdentityOf(paths_[i]);
}

bool WorkFileWatch::Reconcile() {
    if (!FolderIsTheSame()) return false;
    bool any = false;
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        if (values_[i].tooLarge || IdentityOf(paths_[i]) == identities_[i]) continue;
        try {
            Put(i, values_[i]);
            any = true;
        } catch (const vcl::EPlatformError&) {
        }
    }
    return any;
}

WorkFileWatch::FolderId WorkFileWatch::FolderIdOf(const std::string& folder) {
    struct stat st {};
    // stat follows links, so a link put in the folder's place shows the device and inode of its
    // target.
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    return {true, std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
}

void WorkFileWatch::NoteFolder() {
    if (!folderId_.known) folderId_ = FolderIdOf(folder_);
}

bool WorkFileWatch::FolderIsTheSame() const {
    // A folder that is gone fails the write itself ("Cannot create file").
    const FolderId now = FolderIdOf(folder_);
    return !folderId_.known || !now.known || (now.device == folderId_.device && now.inode == folderId_.inode);
}

WorkFileWatch::Identity WorkFileWatch::IdentityOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    // One number for seconds and nanoseconds: 5 s and 7 ns give 5000000007.
    const auto ns = [](const timespec& t) { return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return {true, std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::uint64_t(st.st_size), ns(st.st_mtim),
            ns(st.st_ctim)};
}

}  // namespace qv::undo
