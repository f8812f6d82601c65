#pragma once
#include <cstddef>
#include <cstdint>

namespace vcl {

// Memory for pixel rows, left uninitialised. A fresh 4 KiB page costs a fault on its first
// touch, so a large picture would otherwise pay for thousands of them: on Linux, blocks from
// 2 MiB up come straight from the kernel, aligned to 2 MiB and marked for transparent huge
// pages, and go back to it when freed. The heap serves the rest, and everything elsewhere.
// The Linux-only fast paths (huge pages for large pictures here, work files swapped in with
// renameat2 in FileBytes) sit behind the same functions as the portable code, which runs
// elsewhere and wherever they are turned off (tests do, to run it).
bool LinuxFastPaths();
void SetLinuxFastPaths(bool on);

class PixelMemory {
public:
    // std::bad_alloc when the memory cannot be had.
    explicit PixelMemory(std::size_t bytes);
    ~PixelMemory();
    PixelMemory(const PixelMemory&) = delete;
    PixelMemory& operator=(const PixelMemory&) = delete;

    std::uint8_t* Data() const { return data_; }
    std::size_t Size() const { return size_; }
    bool FromKernel() const { return mapped_ != nullptr; }

    // Changes with every write access to the pixels (see TBitmap): equal stamps mean equal content.
    std::uint64_t Stamp() const { return stamp_; }
    void Restamp();

    static constexpr std::size_t kHugePage = std::size_t(2) << 20;

private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    void* mapped_ = nullptr;
    std::size_t mappedSize_ = 0;
    std::uint64_t stamp_ = 0;
};

}  // namespace vcl
