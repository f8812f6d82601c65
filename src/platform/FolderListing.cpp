#include "FolderListing.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vcl {

namespace fs = std::filesystem;

namespace {
// Upper-casing (not lower-casing) decides where "_" and friends sort: after the letters,
// the way case-insensitive folder listings order them.
inline unsigned char Fold(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }
}  // namespace

bool FolderNameLess(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char ca = Fold(static_cast<unsigned char>(a[i]));
        const unsigned char cb = Fold(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

std::string CurrentFolder() {
    std::error_code ec;
    fs::path p = fs::current_path(ec);
    return ec ? std::string() : p.string();
}

bool ChangeCurrentFolder(const std::string& hostFolder) {
    if (hostFolder.empty()) return false;
    std::error_code ec;
    fs::current_path(hostFolder, ec);
    return !ec;
}

bool ListFolder(const std::string& hostFolder, std::vector<TFolderEntry>& entries) {
    entries.clear();
    std::error_code ec;
    fs::directory_iterator it(hostFolder, ec);
    if (ec) return false;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        std::error_code typeEc;
        // A link to a folder counts as a folder; a dangling link as a file.
        const bool isDir = it->is_directory(typeEc) && !typeEc;
        const bool isFile = !isDir && it->is_regular_file(typeEc) && !typeEc;
        entries.push_back(TFolderEntry{it->path().filename().string(), isDir, isFile});
    }
    std::sort(entries.begin(), entries.end(),
              [](const TFolderEntry& x, const TFolderEntry& y) { return FolderNameLess(x.Name, y.Name); });
    return true;
}

}  // namespace vcl
