/*
 * Makes and removes temporary data roots, each a folder with a work folder and links to the
 * galleries. Make puts the process id in the folder's name, and RemoveAbandoned reads it back
 * through OwnerOf to find roots whose process is gone. Remove never reports a failure: it stores
 * the root in left_, and Finish tries those once more and returns what remains.
 */
#include "PrivateRoots.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "cli/DataRootLayout.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

// Make writes this prefix and OwnerOf looks for it; were they to differ, abandoned roots would not
// be recognised.
constexpr const char* kPrefix = "quorvale-cartoon-";

fs::path TemporaryFolder() {
    std::error_code ec;
    const fs::path folder = fs::temp_directory_path(ec);
    if (ec) {
        const char* named = std::getenv("TMPDIR");
        throw std::runtime_error("no temporary folder to use (" + std::string(named ? named : "/tmp") + ": " + ec.message() +
                                 "); set TMPDIR to a writable folder");
    }
    return fs::absolute(folder);
}

// The process a root's name gives (PREFIX PID - six characters), or 0.
pid_t OwnerOf(const std::string& name) {
    if (name.rfind(kPrefix, 0) != 0) return 0;
    const std::string rest = name.substr(std::string(kPrefix).size());
    const std::size_t dash = rest.find('-');
    // Only digits may precede the dash, and at most nine, so the number fits a 32-bit pid:
    // "4321-aB3xYz" has its dash at 4 and gives 4321, while "-aB3xYz" and "12x-aB3xYz" give 0.
    if (dash == 0 || dash == std::string::npos || dash > 9 || rest.find_first_not_of("0123456789") != dash) return 0;
    return pid_t(std::stol(rest.substr(0, dash)));
}

}  // namespace

PrivateRoots::PrivateRoots(std::string galleriesRoot) : galleries_(std::move(galleriesRoot)), folder_(TemporaryFolder()) {}

fs::path PrivateRoots::Make() {
    // mkdtemp replaces the six X's in this string itself, so pattern holds the real folder name
    // afterwards.
    std::string pattern = (folder_ / (kPrefix + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a private data root in " + folder_.string() + ": " + std::strerror(errno));
    const fs::path root = pattern;
    std::error_code ec;
    fs::create_directories(cli::WorkFolder(root), ec);
    for (const char* g : cli::kGalleryNames) {
        if (ec) break;
        const fs::path source = cli::GalleryFolder(galleries_, g);
        // Kept apart from ec so that a gallery the caller does not have is skipped rather than
        // failing the root. The link target is made absolute because a relative one would be
        // resolved from the link's own folder.
        std::error_code missing;
        if (fs::is_directory(source, missing)) fs::create_directory_symlink(fs::absolute(source), cli::GalleryFolder(root, g), ec);
    }
    if (ec) {
        Remove(root);
        throw std::runtime_error("cannot make a private data root in " + folder_.string() + ": " + ec.message());
    }
    return root;
}

void PrivateRoots::Remove(const fs::path& root) {
    if (root.empty()) return;
    std::error_code ec;
    // remove_all deletes symbolic links without following them, so the caller's galleries survive.
    // A root already gone is no error.
    fs::remove_all(root, ec);
    if (ec) left_.push_back(root);
}

std::vector<fs::path> PrivateRoots::Finish() {
    std::vector<fs::path> still;
    for (const fs::path& root : left_) {
        std::error_code ec;
        fs::remove_all(root, ec);
        if (ec) still.push_back(root);
    }
    left_.clear();
    return still;
}

void PrivateRoots::RemoveAbandoned() const {
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        // Signal 0 only probes for the process. Just ESRCH lets the removal go on, and errno is
        // read only after kill has failed; a name without a valid owner is passed over.
        const pid_t owner = OwnerOf(it->path().filename().string());
        // A process of another user answers EPERM: alive, its roots are not ours to judge.
        if (owner <= 0 || owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
        std::error_code gone;
        fs::remove_all(it->path(), gone);
    }
}

}  // namespace qv
