#pragma once
#include <string>
#include <vector>

namespace vcl {

struct TFolderEntry {
    std::string Name;  // file name only, no folder
    bool IsDirectory = false;
    bool IsRegularFile = false;  // or a link to one
};

// Every entry of a folder (hidden ones included, "." and ".." left out), in case-insensitive
// name order so a folder lists the same way on every machine. Returns false when the folder
// does not exist or cannot be read; entries then stays empty.
bool ListFolder(const std::string& hostFolder, std::vector<TFolderEntry>& entries);

// The process's current folder ("" when it cannot be read) and a change of it (false when the
// folder does not exist or cannot be entered).
std::string CurrentFolder();
bool ChangeCurrentFolder(const std::string& hostFolder);

// The order of ListFolder: names compared with ASCII letters upper-cased, ties by bytes.
bool FolderNameLess(const std::string& a, const std::string& b);

}  // namespace vcl
