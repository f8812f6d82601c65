#include "Threshold.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

Reused& LastBinarisation() {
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

// Black and white pixels for a pattern of eight pixels (bit i set: pixel i white), three bytes
// each.
using EightPixels = std::array<std::array<std::uint8_t, 24>, 256>;
const EightPixels& EightPixelPatterns() {
    static const EightPixels patterns = [] {
        EightPixels p{};
        for (std::size_t bits = 0; bits < 256; ++bits)
            for (std::size_t i = 0; i < 8; ++i)
                if ((bits >> i) & 1) p[bits][3 * i] = p[bits][3 * i + 1] = p[bits][3 * i + 2] = 255;
        return p;
    }();
    return patterns;
}

// One row: white where the luma is above t (-1..255), black elsewhere. Sixteen pixels a step
// are compared at once and their 48 bytes copied from the patterns.
void BinariseRow(const std::uint8_t* luma, int width, int t, std::uint8_t* out) {
    int x = 0;
#if defined(__SSE2__)
    if (t >= 0) {
        const EightPixels& patterns = EightPixelPatterns();
        const __m128i threshold = _mm_set1_epi8(char(t));
        const __m128i zero = _mm_setzero_si128();
        for (; x + 16 <= width; x += 16, out += 48) {
            // luma > t exactly where luma - t, saturated at 0, is not 0.
            const __m128i above = _mm_subs_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(luma + x)), threshold);
            const unsigned white = ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(above, zero))) & 0xFFFFu;
            std::memcpy(out, patterns[white & 0xFF].data(), 24);
            std::memcpy(out + 24, patterns[white >> 8].data(), 24);
        }
    }
#endif
    for (; x < width; ++x, out += 3) out[0] = out[1] = out[2] = luma[x] > t ? 255 : 0;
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
    Reused& kept = LastBinarisation();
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
        BinariseRow(l, width, t, bits + std::size_t(y) * rowBytes);
        if (file) {
            std::uint8_t* row = file->data() + 54 + std::size_t(height - 1 - y) * rowSize;
            std::memcpy(row, bits + std::size_t(y) * rowBytes, rowBytes);
            std::memset(row + rowBytes, 0, rowSize - rowBytes);
        }
    }
    // The grid is kept by columns: sixteen of them at a time, so the luma is read along its rows.
    const int gw = std::min(width, kGridWidth), gh = std::min(height, kGridHeight);
    for (int x0 = 0; x0 < gw; x0 += 16) {
        const int x1 = std::min(gw, x0 + 16);
        for (int y = 0; y < gh; ++y) {
            const std::uint8_t* l = luma + std::size_t(y) * std::size_t(width);
            for (int x = x0; x < x1; ++x) state.RegionGrid[std::size_t(x)][std::size_t(y)] = l[x] > t ? 255 : 0;
        }
    }
    NoteGridWrite(state.RegionGrid, gw, gh);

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
    std::vector<std::uint8_t>& file = LastBinarisation().file;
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
