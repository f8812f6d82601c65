#pragma once
// A data root of its own with the work folder made, set as QUORVALE_ROOT; removed at the end.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace bench {

struct WorkRoot {
    std::filesystem::path root;
    WorkRoot() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvale-bench-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(root / "D" / "RG");
        ::setenv("QUORVALE_ROOT", root.c_str(), 1);
    }
    ~WorkRoot() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

}  // namespace bench
