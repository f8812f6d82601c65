#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv::undo {

// The difference between two byte strings of one length, kept as the runs where they differ
// with their bytes XORed: applied to either string it gives the other. A step that changed a few
// pixels of a picture or cells of a grid keeps a few bytes, and undo and redo apply the same
// difference without repacking anything.
class ByteDelta {
public:
    // Appends the differences of a and b (n bytes each) found at offset at, which must not lie
    // before the end of what was added last.
    void Add(std::size_t at, const std::uint8_t* a, const std::uint8_t* b, std::size_t n);
    static ByteDelta Between(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
        ByteDelta d;
        d.Add(0, a, b, n);
        return d;
    }

    // data ^= the difference: one side becomes the other. data must reach as far as the runs.
    void ApplyTo(std::uint8_t* data) const;

    bool Empty() const { return code_.empty() && packed_.empty(); }
    std::size_t Bytes() const { return code_.capacity() + packed_.capacity(); }
    // Once complete: a large difference (a big jump of the threshold, the first binarisation)
    // is packed, a small one only trimmed.
    void Settle();

private:
    void AddRun(std::size_t at, const std::uint8_t* a, const std::uint8_t* b, std::size_t n);

    // Per run: the gap since the previous run's end and the run's length (variable-length
    // numbers), then the run's XORed bytes.
    std::vector<std::uint8_t> code_;
    std::vector<std::uint8_t> packed_;  // code_ packed (then empty)
    std::size_t codeSize_ = 0;         // of code_ before packing
    std::size_t end_ = 0;  // where the last run ended
};

}  // namespace qv::undo
