/*
 * Checks, assembles and writes the contact sheet of a cartoon run. The check comes before any
 * photo is made, so a bad target is refused before the work is spent; the tiles are gathered once
 * the photos' failures are known, then drawn and saved. Problems come back as text, with an empty
 * string meaning success.
 */
#include "CartoonSheet.h"

#include <unistd.h>

#include <filesystem>

#include "platform/ByteStream.h"
#include "platform/Picture.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

fs::path SameFile(const fs::path& p) {
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(p, ec);
    return ec ? fs::absolute(p, ec).lexically_normal() : canonical;
}

}  // namespace

std::string CartoonSheetProblem(const std::string& sheet, const CartoonPhotos& photos, const std::string& outDir,
                                const std::string& pictureExtension) {
    if (const std::string refusal = vcl::PictureSaveRefusal(sheet); !refusal.empty()) return refusal;
    std::error_code ec;
    if (fs::is_directory(sheet, ec)) return sheet + " is a folder";
    // A bare name such as sheet.png has no parent path and stands for the current folder.
    const fs::path parent = fs::path(sheet).parent_path().empty() ? fs::path(".") : fs::path(sheet).parent_path();
    if (!fs::is_directory(parent, ec)) return "there is no folder " + parent.string();
    if (::access(parent.c_str(), W_OK | X_OK) != 0) return "the folder " + parent.string() + " cannot be written";
    try {
        vcl::CheckReplaceableTarget(sheet);  // a file already there that may not be replaced
    } catch (const std::exception& e) {
        return e.what();
    }
    const fs::path target = SameFile(sheet);
    for (std::size_t i = 0; i < photos.photos.size(); ++i) {
        const std::string& photo = photos.photos[i];
        // Tested before refused photos are skipped: a refused photo is still a file the sheet must
        // not replace, though its outputs will not be written.
        if (SameFile(photo) == target) return "it would replace the photo " + photo;
        if (!photos.refused[i].empty()) continue;
        for (const std::string& output : CartoonOutputNames(photo, pictureExtension))
            if (SameFile(fs::path(outDir) / output) == target) return "it would replace " + output + " of " + photo;
    }
    return {};
}

std::vector<SheetTile> CartoonSheetTiles(const CartoonPhotos& photos, const std::vector<std::size_t>& shardPhotos,
                                         const std::vector<std::string>& failures, const std::string& outDir,
                                         const std::string& pictureExtension) {
    std::vector<SheetTile> tiles;
    for (const CartoonPhotos::Unread& u : photos.unreadFolders) tiles.push_back(SheetTile{u.folder, "", "", "", u.reason});
    // The two lists are indexed differently: with shardPhotos {1, 4}, failures[1] belongs to
    // photos.photos[4].
    for (std::size_t i = 0; i < shardPhotos.size(); ++i)
        tiles.push_back(PhotoTile(photos.photos[shardPhotos[i]], outDir, pictureExtension, failures[i]));
    return tiles;
}

std::string WriteCartoonSheet(const std::string& sheet, const std::vector<SheetTile>& tiles) {
    try {
        vcl::SavePictureFile(DrawContactSheet(tiles), sheet);
        return {};
    } catch (const std::exception& e) {
        // An exception without text still needs words here, because an empty result would read as
        // a written sheet.
        return *e.what() ? e.what() : "failed";
    }
}

}  // namespace qv
