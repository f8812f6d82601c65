#include "PixelMemory.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vcl {

namespace {

std::atomic<std::uint64_t> g_stamps{0};
#if defined(__linux__)
std::atomic<bool> g_fastPaths{true};
#else
std::atomic<bool> g_fastPaths{false};
#endif

#if defined(__linux__)
// An anonymous mapping trimmed to a 2 MiB-aligned block of whole huge pages; nullptr on failure.
void* MapAligned(std::size_t bytes, std::size_t& mappedSize) {
    const std::size_t size = (bytes + PixelMemory::kHugePage - 1) / PixelMemory::kHugePage * PixelMemory::kHugePage;
    const std::size_t span = size + PixelMemory::kHugePage;
    void* raw = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + PixelMemory::kHugePage - 1) & ~std::uintptr_t(PixelMemory::kHugePage - 1);
    if (aligned > start) ::munmap(raw, aligned - start);
    const std::uintptr_t end = start + span, alignedEnd = aligned + size;
    if (end > alignedEnd) ::munmap(reinterpret_cast<void*>(alignedEnd), end - alignedEnd);
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    mappedSize = size;
    return reinterpret_cast<void*>(aligned);
}
#endif

// A few freed heap blocks kept for the next picture of the same size: pictures of a few
// hundred kilobytes sit near the allocator's trim threshold, so freeing and taking them again
// would give the memory back to the kernel and fault it in afresh every time (the gallery
// reads hundreds of parts of one size, the threshold makes a new result on every move).
class Recent {
public:
    static constexpr std::size_t kMaxBlock = std::size_t(1) << 20;

    std::uint8_t* Take(std::size_t bytes) {
        const std::lock_guard<std::mutex> hold(lock_);
        for (std::size_t i = 0; i < count_; ++i)
            if (blocks_[i].size == bytes) {
                std::uint8_t* p = blocks_[i].data;
                blocks_[i] = blocks_[--count_];
                return p;
            }
        return nullptr;
    }
    // False when the block is not kept (the caller frees it).
    bool Keep(std::uint8_t* data, std::size_t bytes) {
        if (bytes > kMaxBlock) return false;
        const std::lock_guard<std::mutex> hold(lock_);
        if (count_ == kSlots) {  // the oldest goes
            std::free(blocks_[0].data);
            for (std::size_t i = 1; i < kSlots; ++i) blocks_[i - 1] = blocks_[i];
            --count_;
        }
        blocks_[count_++] = {data, bytes};
        return true;
    }

private:
    static constexpr std::size_t kSlots = 4;
    struct Block {
        std::uint8_t* data;
        std::size_t size;
    };
    std::mutex lock_;
    Block blocks_[kSlots]{};
    std::size_t count_ = 0;
};

Recent& RecentBlocks() {
    static Recent* recent = new Recent();  // outlives every static picture
    return *recent;
}

}  // namespace

bool LinuxFastPaths() { return g_fastPaths.load(std::memory_order_relaxed); }

void SetLinuxFastPaths(bool on) {
#if defined(__linux__)
    g_fastPaths.store(on, std::memory_order_relaxed);
#else
    (void)on;
#endif
}

PixelMemory::PixelMemory(std::size_t bytes) : size_(bytes), stamp_(++g_stamps) {
    if (bytes == 0) return;
#if defined(__linux__)
    if (bytes >= kHugePage && LinuxFastPaths()) {
        mapped_ = MapAligned(bytes, mappedSize_);
        if (!mapped_) throw std::bad_alloc();
        data_ = static_cast<std::uint8_t*>(mapped_);
        return;
    }
#endif
    data_ = RecentBlocks().Take(bytes);
    if (!data_) data_ = static_cast<std::uint8_t*>(std::malloc(bytes));
    if (!data_) throw std::bad_alloc();
}

PixelMemory::~PixelMemory() {
#if defined(__linux__)
    if (mapped_) {
        ::munmap(mapped_, mappedSize_);
        return;
    }
#endif
    if (data_ && !RecentBlocks().Keep(data_, size_)) std::free(data_);
}

void PixelMemory::Restamp() { stamp_ = ++g_stamps; }


}  // namespace vcl
