#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace qv {

// The private data roots a --cartoon run gives its photos, in the temporary folder: each a fresh
// work folder with the caller's galleries linked in, named after the run's process so that a
// later run can remove those whose process is gone (a run killed outright cleans up nothing).
class PrivateRoots {
public:
    // Throws std::runtime_error naming the temporary folder when there is none to use.
    explicit PrivateRoots(std::string galleriesRoot);

    // A fresh root; throws std::runtime_error with the reason (nothing of it is left then).
    std::filesystem::path Make();
    // Takes a root away; one that cannot be removed yet (no descriptors left) is tried again
    // by Finish.
    void Remove(const std::filesystem::path& root);
    // The roots that could not be removed before, tried again; gives those still there.
    std::vector<std::filesystem::path> Finish();

    // Removes the roots left by runs whose process has ended.
    void RemoveAbandoned() const;

    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::string galleries_;
    std::filesystem::path folder_;
    std::vector<std::filesystem::path> left_;
};

}  // namespace qv
