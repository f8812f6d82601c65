/*
 * Turns the command line's arguments into one flat list of photos and marks those that must not be
 * made. Listing comes first and sizes refused to match photos; the refusal pass then fills it in
 * place, comparing a photo's output names with the run's own inputs and with names claimed
 * earlier. List order matters: the first accepted photo to claim a name keeps it.
 */
#include "CartoonPhotos.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "platform/Paths.h"
#include "platform/Picture.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "bmp" counts as a picture without asking for a decoder; a name with no extension does not count.
bool IsPictureName(const fs::path& p) {
    const std::string ext = Lower(vcl::ExtensionOf(p.filename().string()));
    return ext == "bmp" || (!ext.empty() && vcl::HasPictureDecoder(ext));
}

// The same file whatever the path that names it; the path made absolute where it cannot be
// resolved.
fs::path SameFile(const fs::path& p) {
    std::error_code ec;
    // Resolves links in the part of the path that exists and accepts a missing tail, so two
    // spellings of one file compare equal.
    const fs::path canonical = fs::weakly_canonical(p, ec);
    if (!ec) return canonical;
    const fs::path absolute = fs::absolute(p, ec);
    return ec ? p.lexically_normal() : absolute.lexically_normal();
}

std::string NameOf(const std::string& photo) { return fs::path(photo).stem().string(); }

}  // namespace

CartoonPhotos ListCartoonPhotos(const std::vector<std::string>& inputs) {
    CartoonPhotos list;
    for (const std::string& in : inputs) {
        std::error_code ec;
        if (!fs::is_directory(in, ec)) {
            list.photos.push_back(in);
            continue;
        }
        std::vector<std::string> found;
        fs::directory_iterator it(in, ec), end;
        for (; !ec && it != end; it.increment(ec))
            if (std::error_code kind; !it->is_directory(kind) && IsPictureName(it->path())) found.push_back(it->path().string());
        // An error on opening the folder or midway through ends the loop, and the pictures found
        // so far are dropped: a folder is listed whole or not at all.
        if (ec) {
            list.unreadFolders.push_back({in, "cannot read the folder: " + ec.message()});
            continue;
        }
        // A folder named for a cartoon (even one named like a photo) that gives none fails.
        if (found.empty()) {
            list.unreadFolders.push_back({in, "a folder with no photos in it"});
            continue;
        }
        // Directory order is unspecified; sorting gives each shard the same list to pick its
        // photos from by index.
        std::sort(found.begin(), found.end());
        list.photos.insert(list.photos.end(), found.begin(), found.end());
    }
    list.refused.assign(list.photos.size(), std::string());
    return list;
}

// With "png", a/cat.jpg gives cat.png, cat.face.png, cat.qvb and cat.json. The photo's folder and
// last extension are dropped, so photos from different folders can collide.
std::vector<std::string> CartoonOutputNames(const std::string& photo, const std::string& pictureExtension) {
    const std::string name = NameOf(photo);
    return {name + "." + pictureExtension, name + ".face." + pictureExtension, name + ".qvb", name + ".json"};
}

void RefuseCartoonPhotos(CartoonPhotos& list, const std::string& outDir, const std::string& pictureExtension) {
    std::map<fs::path, std::string> inputs;  // every photo of the run, shards included
    for (const std::string& photo : list.photos) inputs.emplace(SameFile(photo), photo);
    const fs::path out = SameFile(outDir);
    std::map<std::string, std::string> owners;  // output file -> the photo that writes it
    for (std::size_t i = 0; i < list.photos.size(); ++i) {
        const std::string& photo = list.photos[i];
        std::string& why = list.refused[i];
        std::error_code ec;
        // The status follows links, so a link to a regular file is accepted.
        if (const fs::file_type type = fs::status(photo, ec).type(); type != fs::file_type::regular) {
            switch (type) {
                case fs::file_type::fifo: why = "a named pipe, not a photo"; break;
                case fs::file_type::character:
                case fs::file_type::block: why = "a device, not a photo"; break;
                case fs::file_type::socket: why = "a socket, not a photo"; break;
                case fs::file_type::not_found: why = "no such photo"; break;
                default: why = "not a photo file"; break;
            }
            continue;
        }
        // Its replay script answers the open dialog with the photo's path on one line.
        if (photo.find_first_of("\r\n") != std::string::npos) {
            why = "a name with a line break cannot be written into its replay script";
            continue;
        }
        const std::vector<std::string> files = CartoonOutputNames(photo, pictureExtension);
        for (const std::string& file : files) {
            // A photo can clash with itself: cat.png made into its own folder as "png" would be
            // overwritten. The names may also clash under different stems: after cat.jpg,
            // cat.face.jpg is refused because cat.face.png is taken.
            if (const auto it = inputs.find(out / file); it != inputs.end())
                why = "writing " + file + " would replace the photo " + it->second;
            else if (const auto taken = owners.find(file); taken != owners.end())
                why = NameOf(taken->second) == NameOf(photo) ? "its name " + NameOf(photo) + " is taken by " + taken->second
                                                              : file + " is written for " + taken->second + " already";
            if (!why.empty()) break;
        }
        // Only an accepted photo claims its names, so a refused one does not block a later photo.
        if (why.empty())
            for (const std::string& file : files) owners.emplace(file, photo);
    }
}

}  // namespace qv
