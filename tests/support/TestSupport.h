#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/WindowSet.h"
#include "platform/Bitmap.h"
#include "platform/Errors.h"
#include "platform/HeadlessWindowSystem.h"

namespace qv::test {

// A file's bytes; empty when it cannot be read.
inline std::vector<std::uint8_t> FileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The message of the platform error fn raises, or "(no error)".
template <class Fn>
std::string MessageOf(Fn&& fn) {
    try {
        fn();
    } catch (const vcl::EPlatformError& e) {
        return e.what();
    }
    return "(no error)";
}

// A fresh data root under the system's temporary folder, set as QUORVALE_ROOT for the test's
// life, with the work folder D:\RG\ made unless told otherwise; removed afterwards.
class TempRoot {
public:
    explicit TempRoot(bool makeWorkFolder = true);
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    const std::filesystem::path& Path() const { return root_; }
    // Host path of a fixed path such as "D:\RG\1.bmp".
    std::string Host(const std::string& fixedPath) const;
    // Makes a folder (and its parents) below the root given as a fixed path ("D:\eye\").
    void MakeFolder(const std::string& fixedPath) const;

private:
    std::filesystem::path root_;
    std::string previous_;
    bool hadPrevious_ = false;
};

// The six windows built headless, as start-up builds them, over a fresh temporary data root and
// a window system that records every message box; shared state zeroed first.
class HeadlessWindows : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual std::string ExecutableName() const { return "quorvale"; }

    TempRoot root;
    vcl::HeadlessWindowSystem ws;
    std::unique_ptr<qv::WindowSet> windows;
};

// What a run of the quorvale-batch program printed (standard output and error together) and
// its exit status.
struct BatchRun {
    int status;
    std::string out;
};

// A shell command line run in the root's folder, its output and errors together.
BatchRun RunInRoot(const TempRoot& root, const std::string& line);

// Writes the script into the root and runs quorvale-batch on it from the root's folder, with
// options (already quoted for the shell) before the script's name.
BatchRun RunBatch(const TempRoot& root, const std::string& script, const std::string& options = "");

// Writes a bitmap as a BMP file at path (creating nothing else).
void WriteBmp(const vcl::TBitmap& bitmap, const std::string& path);

// A bitmap of w x h filled by fn(x, y) -> TColor.
template <class Fn>
vcl::TBitmap MakeBitmap(int w, int h, Fn fn) {
    vcl::TBitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, fn(x, y));
    return b;
}

}  // namespace qv::test
