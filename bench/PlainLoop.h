#pragma once
// The floor of a threshold change: a plain loop that binarises a picture (the luma of each pixel
// against the threshold) into the BMP file's layout and rewrites a file of that size in place.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "image/Luma.h"
#include "platform/Bitmap.h"

namespace bench {

class PlainLoop {
public:
    PlainLoop(const vcl::TBitmap& picture, std::string path) : picture_(picture), path_(std::move(path)) {
        rowSize_ = (std::size_t(picture.Width()) * 3 + 3) / 4 * 4;
        bytes_.assign(54 + rowSize_ * std::size_t(picture.Height()), 0);
        bytes_[0] = 'B';
        bytes_[1] = 'M';
        bytes_[10] = 54;
        bytes_[14] = 40;
    }
    void Run(int t) {
        const int h = picture_.Height();
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* p = picture_.ScanLine(y);
            std::uint8_t* out = bytes_.data() + 54 + std::size_t(h - 1 - y) * rowSize_;
            for (int x = 0; x < picture_.Width(); ++x, p += 3, out += 3)
                out[0] = out[1] = out[2] = qv::Luma(p[2], p[1], p[0]) > t ? 255 : 0;
        }
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes_.data(), bytes_.size()) != ssize_t(bytes_.size())) std::abort();
        ::close(fd);
    }

private:
    const vcl::TBitmap& picture_;
    std::string path_;
    std::size_t rowSize_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace bench
