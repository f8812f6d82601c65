#include "FirstStart.h"

#include <cstdlib>
#include <system_error>

#include "DataRootLayout.h"
#include "cli/Version.h"
#include "platform/Paths.h"

namespace qv {

namespace fs = std::filesystem;

const fs::path& ProgramFile() {
    static const fs::path self = [] {
        std::error_code ec;
        fs::path p = fs::read_symlink("/proc/self/exe", ec);
        return ec ? fs::path() : p;
    }();
    return self;
}

fs::path ProgramFolder() { return ProgramFile().parent_path(); }

void PrepareDataRoot(const fs::path& dataFolder, const fs::path& root) {
    fs::create_directories(cli::WorkFolder(root));
    fs::create_directories(cli::PhotosFolder(root));
    for (const char* gallery : cli::kGalleryNames) {
        const fs::path dir = cli::GalleryFolder(root, gallery);
        fs::create_directories(dir);
        std::error_code ec;
        // A gallery the user has filled is left as it is.
        if (!fs::is_empty(dir, ec) || ec) continue;
        for (const auto& part : fs::directory_iterator(dataFolder / "parts" / gallery, ec)) {
            if (!part.is_regular_file(ec)) continue;
            fs::copy_file(part.path(), dir / part.path().filename(), fs::copy_options::skip_existing, ec);
        }
    }
    std::error_code ec;
    fs::copy_file(dataFolder / "sample" / "face.bmp", cli::PhotosFolder(root) / "face.bmp", fs::copy_options::skip_existing,
                  ec);
}

bool PrepareDataRootOnFirstStart(const fs::path& programFolder, std::string* problem) {
    if (const char* chosen = std::getenv("QUORVALE_ROOT"); chosen && *chosen) return false;
    if (programFolder.empty()) return false;
    std::error_code ec;
    const fs::path dataFolder = (programFolder / kDataFolderFromPrograms).lexically_normal();
    if (!fs::is_directory(dataFolder / "parts", ec)) return false;
    const fs::path root = vcl::DataRoot();
    // Without a home folder the default root is relative to wherever the program was started.
    // Not there, or a folder on the way is a file or cannot be searched: preparing says which.
    if (!fs::path(vcl::ConfiguredDataRoot()).is_absolute() || fs::exists(root, ec)) return false;
    try {
        PrepareDataRoot(dataFolder, root);
        return true;
    } catch (const fs::filesystem_error& e) {
        if (problem) *problem = "cannot prepare the data root " + root.string() + ": " + e.code().message();
    } catch (const std::exception& e) {
        if (problem) *problem = "cannot prepare the data root " + root.string() + ": " + e.what();
    }
    return false;
}

}  // namespace qv
