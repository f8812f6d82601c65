#pragma once
// A data root for the cartoon tests: its four galleries holding the sample parts.
#include <filesystem>
#include <set>
#include <string>

namespace qv::test {

inline void CopySampleGalleries(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    for (const char* g : {"eye", "eyebrow", "mouth", "body"}) {
        fs::create_directories(root / "D" / g);
        for (const auto& e : fs::directory_iterator(fs::path(QUORVALE_ASSETS) / "parts" / g))
            fs::copy_file(e.path(), root / "D" / g / e.path().filename());
    }
}

// The names in a folder; none for a folder that is not there.
inline std::set<std::string> Names(const std::filesystem::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) names.insert(e.path().filename().string());
    return names;
}

}  // namespace qv::test
