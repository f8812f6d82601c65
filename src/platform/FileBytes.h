#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vcl {

// A whole file mapped read-only into memory: a picture is decoded straight from the file's
// pages, with no second copy of its bytes on the heap. Empty files give an empty view.
class FileView {
public:
    explicit FileView(const std::string& hostPath);  // "Cannot open file %s" on failure
    ~FileView();
    FileView(const FileView&) = delete;
    FileView& operator=(const FileView&) = delete;
    std::span<const std::uint8_t> Bytes() const { return {data_, size_}; }

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    void* map_ = nullptr;
    std::vector<std::uint8_t> copy_;
    static constexpr long kMapThreshold = 16L << 20;
};

// Whole-file read; "Cannot open file %s" when it cannot be opened or read.
std::vector<std::uint8_t> ReadFileBytes(const std::string& hostPath);

// Whole-file write that replaces the target only once the new content is complete: written
// to a temporary file in the same folder, then renamed over it. "Cannot create file %s"
// on failure; the previous file stays as it was.
void WriteFileBytes(const std::string& hostPath, const std::uint8_t* data, std::size_t size);

}  // namespace vcl
