#pragma once
#include <filesystem>
#include <string>

namespace qv::cli {

// What a data root holds, for every place that makes one, lists it or describes it: the work
// folder where the commands keep their work files (D:\RG\ as the commands name it), the four
// part galleries read at start-up, and photos/ for the user's pictures.
inline constexpr const char* kGalleryNames[] = {"eye", "eyebrow", "mouth", "body"};

std::filesystem::path WorkFolder(const std::filesystem::path& root);
std::filesystem::path GalleryFolder(const std::filesystem::path& root, const std::string& gallery);
std::filesystem::path PhotosFolder(const std::filesystem::path& root);

// The layout in words, for --help: lines indented by two blanks, no line break at the end.
std::string DataRootLayoutText();

}  // namespace qv::cli
