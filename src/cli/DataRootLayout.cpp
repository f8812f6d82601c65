/*
 * Joins the folder paths of a data root by name only, without touching the disk, and puts the same
 * layout into words for help texts.
 */
#include "DataRootLayout.h"

namespace qv::cli {

namespace fs = std::filesystem;

fs::path WorkFolder(const fs::path& root) { return root / "D" / "RG"; }

fs::path GalleryFolder(const fs::path& root, const std::string& gallery) { return root / "D" / gallery; }

fs::path PhotosFolder(const fs::path& root) { return root / "photos"; }

std::string DataRootLayoutText() {
    std::string galleries;
    const std::size_t count = std::size(kGalleryNames);
    // The four names come out as "D/eye/, D/eyebrow/, D/mouth/ and D/body/".
    for (std::size_t i = 0; i < count; ++i)
        galleries += std::string(i == 0 ? "" : i + 1 == count ? " and " : ", ") + "D/" + kGalleryNames[i] + "/";
    return "  D/RG/ holds the work files, " + galleries + " the part\n  galleries, read at start-up.";
}

}  // namespace qv::cli
