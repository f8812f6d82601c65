#pragma once
#include <string>

namespace vcl {

// The folder that stands in for the drive letters: $QUORVALE_ROOT, else
// $XDG_DATA_HOME/quorvale, else ~/.local/share/quorvale. A relative one is taken from the folder
// the program was in when it first asked (start-up does, see SettleDataRoot), so it keeps
// naming the same folder while a gallery scan works inside another.
std::string DataRoot();

// A data root a run was given (a cartoon's private one), used in place of the environment's
// while this lives; the one in use before comes back after. It must be absolute.
class DataRootInUse {
public:
    explicit DataRootInUse(std::string root);
    ~DataRootInUse();
    DataRootInUse(const DataRootInUse&) = delete;
    DataRootInUse& operator=(const DataRootInUse&) = delete;

private:
    std::string before_;
};

// The data root as the environment gives it, before it is made absolute (relative without a home
// folder, for instance).
std::string ConfiguredDataRoot();

// Makes the data root absolute against the current folder; start-up calls it first thing.
void SettleDataRoot();

// Maps a fixed path such as "D:\RG\1.bmp" to the host: "X:" becomes <root>/X/ (letter
// upper-cased, so "d:\RG\3.bmp" and "D:\RG\3.bmp" meet) and backslashes become slashes.
// A path without a drive letter is returned with its backslashes turned.
std::string HostPath(const std::string& fixedPath);

// Extension after the last dot of the file-name part, without the dot ("" when none).
std::string ExtensionOf(const std::string& path);

}  // namespace vcl
