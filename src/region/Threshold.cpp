#include "Threshold.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "image/WorkFiles.h"
#include "platform/FileBytes.h"
#include "platform/Paths.h"
#include "platform/Picture.h"
#include "region/LumaPlane.h"

namespace qv {

using vcl::TBitmap;

namespace {

// What the last binarisation keeps between calls: the luma plane, the result pane's previous
// pixels (taken again for the next result when no one else holds them) and the file's bytes.
struct Reused {
    LumaPlane luma;
    TBitmap spare;
    std::vector<std::uint8_t> file;
};

Reused& Kept() {
    static Reused kept;
    return kept;
}

void Put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

// The 24-bit BMP header bmp::Encode writes for a width x height picture.
void PutHeader(std::uint8_t* h, int width, int height, std::size_t rowSize) {
    std::memset(h, 0, 54);
    const std::uint32_t image = std::uint32_t(rowSize * std::size_t(height));
    h[0] = 'B';
    h[1] = 'M';
    Put32(h + 2, 54 + image);
    Put32(h + 10, 54);
    Put32(h + 14, 40);
    Put32(h + 18, std::uint32_t(width));
    Put32(h + 22, std::uint32_t(height));
    h[26] = 1;
    h[28] = 24;
    Put32(h + 34, image);
}

// Binarises into the result pane and the grid; with file, also lays out the picture as the
// binarisation file's bytes (what bmp::Encode gives for it).
void Binarise(vcl::TImage& feature, vcl::TImage& result, int threshold, SharedState& state, std::vector<std::uint8_t>* file) {
    const int width = feature.Width();
    const int height = feature.Height();
    result.SetSize(width, height);
    state.MaskHeight = height;
    state.MaskWidth = width;

    // The pane's canvas as the copy would take it (an empty pane gets its white bitmap, another
    // graphic is refused).
    const TBitmap& source = feature.Canvas().Bitmap();
    Reused& kept = Kept();
    TBitmap work = (kept.spare.Width() == width && kept.spare.Height() == height && kept.spare.SoleOwner())
                       ? std::move(kept.spare)
                       : TBitmap::Unfilled(width, height);
    kept.spare = TBitmap();
    if (work.Empty()) work = TBitmap(width, height);
    const std::uint8_t* luma = kept.luma.For(source, width, height);

    const std::size_t rowBytes = std::size_t(width) * 3;
    const std::size_t rowSize = (rowBytes + 3) / 4 * 4;
    if (file) {
        file->resize(54 + rowSize * std::size_t(height));
        PutHeader(file->data(), width, height, rowSize);
    }
    const int t = std::clamp(threshold, -1, 255);
    std::uint8_t* bits = work.Bits();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* l = luma + std::size_t(y) * std::size_t(width);
        std::uint8_t* p = bits + std::size_t(y) * rowBytes;
        for (int x = 0; x < width; ++x, p += 3) {
            const std::uint8_t v = l[x] > t ? 255 : 0;
            p[0] = p[1] = p[2] = v;
        }
        if (file) {
            std::uint8_t* row = file->data() + 54 + std::size_t(height - 1 - y) * rowSize;
            std::memcpy(row, bits + std::size_t(y) * rowBytes, rowBytes);
            std::memset(row + rowBytes, 0, rowSize - rowBytes);
        }
    }
    const int gw = std::min(width, kGridWidth), gh = std::min(height, kGridHeight);
    for (int x = 0; x < gw; ++x) {
        auto& column = state.RegionGrid[std::size_t(x)];
        for (int y = 0; y < gh; ++y) column[std::size_t(y)] = luma[std::size_t(y) * std::size_t(width) + std::size_t(x)] > t ? 255 : 0;
    }

    const vcl::TBitmap* previous = result.Picture().BitmapOrNull();
    TBitmap old = previous ? *previous : TBitmap();
    result.SetPicture(work);
    kept.spare = std::move(old);  // sole owner again unless someone else kept the old result
}

}  // namespace

void BinarisePane(vcl::TImage& feature, vcl::TImage& result, int threshold, SharedState& state) {
    Binarise(feature, result, threshold, state, nullptr);
}

void ThresholdChanged(const vcl::TScrollBar& bar, vcl::TImage& feature, vcl::TImage& result, vcl::TEdit& shown,
                      SharedState& state) {
    const int threshold = bar.Position();
    std::vector<std::uint8_t>& file = Kept().file;
    Binarise(feature, result, threshold, state, &file);
    if (result.Picture().Width() > 0 && result.Picture().Height() > 0)
        vcl::WriteFileBytes(vcl::HostPath(kBinarisationFile), file.data(), file.size(), vcl::ReplaceMode::Swap);
    shown.SetText(std::to_string(threshold));
}

void PickSeed(vcl::TEdit& seedX, vcl::TEdit& seedY, int x, int y) {
    seedX.SetText(std::to_string(x));
    seedY.SetText(std::to_string(y));
}

}  // namespace qv
