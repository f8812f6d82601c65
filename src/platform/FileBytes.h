#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vcl {

// Whole-file read; "Cannot open file %s" when it cannot be opened or read.
std::vector<std::uint8_t> ReadFileBytes(const std::string& hostPath);

// Whole-file write that replaces the target only once the new content is complete: written
// to a temporary file in the same folder, then renamed over it. "Cannot create file %s"
// on failure; the previous file stays as it was.
void WriteFileBytes(const std::string& hostPath, const std::uint8_t* data, std::size_t size);

}  // namespace vcl
