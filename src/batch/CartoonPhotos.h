#pragma once
#include <string>
#include <vector>

namespace qv {

// The photos of a --cartoon run and the reason each one that cannot be made is refused, decided
// from the whole list before any photo starts, so every shard of a run decides alike.
struct CartoonPhotos {
    std::vector<std::string> photos;  // in argument order; a folder gives its pictures sorted by name
    std::vector<std::string> refused;  // beside photos: why that photo is not made, or empty
    struct Unread {
        std::string folder, reason;
    };
    std::vector<Unread> unreadFolders;  // folders named on the command line that could not be listed or hold no photo
};

// A folder lists its pictures (by extension); anything else is taken as a photo.
CartoonPhotos ListCartoonPhotos(const std::vector<std::string>& inputs);

// The files a photo's cartoon writes into the output folder; pictures have the extension given.
std::vector<std::string> CartoonOutputNames(const std::string& photo, const std::string& pictureExtension);

// Fills photos.refused for outputs into outDir: a photo that is missing or not a file (a pipe,
// a device), whose name a script line
// cannot hold, one of whose outputs would replace a photo of the run, or one of whose outputs an
// earlier photo of the list writes already.
void RefuseCartoonPhotos(CartoonPhotos& photos, const std::string& outDir, const std::string& pictureExtension);

}  // namespace qv
