#include "Threshold.h"

#include <algorithm>
#include <string>
#include <vector>

#include "image/WorkFiles.h"
#include "platform/BmpCodec.h"
#include "platform/FileBytes.h"
#include "platform/Paths.h"
#include "platform/Picture.h"
#include "region/Binarise.h"

namespace qv {

using vcl::TBitmap;

namespace {

// What the last binarisation keeps between calls: the result pane's previous pixels (taken
// again for the next result when no one else holds them) and the file's bytes.
struct Reused {
    TBitmap spare;
    std::vector<std::uint8_t> file;
};

Reused& LastBinarisation() {
    static Reused kept;
    return kept;
}

}  // namespace

void BinarisePane(vcl::TImage& feature, vcl::TImage& result, int threshold, StateStore& state) {
    const int width = feature.Width();
    const int height = feature.Height();
    result.SetSize(width, height);
    SmallState& small = state.Small();
    small.MaskHeight = height;
    small.MaskWidth = width;

    // The pane's canvas as the copy would take it (an empty pane gets its white bitmap, another
    // graphic is refused).
    const TBitmap& source = feature.Canvas().Bitmap();
    Reused& kept = LastBinarisation();
    Grid& grid = state.WriteGrid(GridName::Region, std::min(width, kGridWidth), std::min(height, kGridHeight));
    TBitmap work = Binarise(source, width, height, threshold, grid, std::move(kept.spare));
    kept.spare = TBitmap();

    const vcl::TBitmap* previous = result.Picture().BitmapOrNull();
    TBitmap old = previous ? *previous : TBitmap();
    result.SetPicture(work);
    kept.spare = std::move(old);  // sole owner again unless someone else kept the old result
}

void ThresholdChanged(const vcl::TScrollBar& bar, vcl::TImage& feature, vcl::TImage& result, vcl::TEdit& shown,
                      StateStore& state) {
    const int threshold = bar.Position();
    BinarisePane(feature, result, threshold, state);
    const vcl::TBitmap* picture = result.Picture().BitmapOrNull();
    if (picture && picture->Width() > 0 && picture->Height() > 0) {
        std::vector<std::uint8_t>& file = LastBinarisation().file;
        vcl::bmp::EncodeInto(*picture, file);
        vcl::WriteFileBytes(vcl::HostPath(kBinarisationFile), file.data(), file.size(), vcl::ReplaceMode::Swap);
    }
    shown.SetText(std::to_string(threshold));
}

}  // namespace qv
