/*
 * Clears an output folder in two passes: temporary files matching the given outputs go first, then
 * the finished files are judged as a set by their modification times. Only regular files are
 * removed, and the outcome of a removal is not checked.
 */
#include "StoppedOutputs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>

#include "platform/ByteStream.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

// A temporary file of target, whatever its six characters.
bool TemporaryOf(const std::string& name, const std::string& target) {
    // The temporary's name is the target's, cut short where it would be too long.
    const std::string sample = fs::path(vcl::TemporaryNameBeside(target)).filename().string();
    // The last six characters vary from one temporary to the next, so only what precedes them is
    // compared.
    const std::string stem = sample.substr(0, sample.size() - 6);
    if (name.size() != sample.size() || name.compare(0, stem.size(), stem) != 0) return false;
    for (std::size_t i = stem.size(); i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// lstat does not follow links, so a symbolic link is not a regular file here and stays.
bool RegularFile(const fs::path& p, struct stat& st) { return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode); }

bool Newer(const struct stat& a, const struct stat& b) {
    return a.st_mtim.tv_sec != b.st_mtim.tv_sec ? a.st_mtim.tv_sec > b.st_mtim.tv_sec : a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}

}  // namespace

void RemoveUnfinishedOutputs(const std::string& outDir, const std::vector<std::string>& outputs) {
    if (outputs.empty()) return;
    const fs::path out = outDir;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(out, ec)) {
        const std::string name = entry.path().filename().string();
        for (const std::string& o : outputs) {
            struct stat st {};
            if (TemporaryOf(name, (out / o).string()) && RegularFile(entry.path(), st)) ::unlink(entry.path().c_str());
        }
    }
    struct stat report {};
    bool whole = RegularFile(out / outputs.back(), report);
    // An equal time still counts as whole, and an output that is absent is passed over: only a
    // newer one, say 10 s 600 ns against the report's 10 s 500 ns, condemns the set.
    for (std::size_t i = 0; whole && i + 1 < outputs.size(); ++i) {
        struct stat st {};
        if (RegularFile(out / outputs[i], st) && Newer(st, report)) whole = false;
    }
    if (whole) return;
    for (const std::string& o : outputs) {
        struct stat st {};
        if (RegularFile(out / o, st)) ::unlink((out / o).c_str());
    }
}

}  // namespace qv
