#include "Threshold.h"

#include <string>

#include "LumaPlane.h"
#include "image/WorkFiles.h"
#include "platform/Paths.h"
#include "platform/Picture.h"

namespace qv {

using vcl::TBitmap;

void BinarisePane(vcl::TImage& feature, vcl::TImage& result, int threshold, SharedState& state) {
    const int width = feature.Width();
    const int height = feature.Height();
    result.SetSize(width, height);
    state.MaskHeight = height;
    state.MaskWidth = width;

    // Copy first, convert second: the copy goes through the canvas like any other drawing.
    TBitmap work(width, height);
    const vcl::TRect whole = vcl::Rect(0, 0, width, height);
    work.Canvas().CopyRect(whole, feature.Canvas(), whole);
    work.ConvertTo24Bit();

    // The luma of the feature picture is computed once; each further threshold on the same
    // picture is one compare a pixel.
    static LumaPlane planes;
    const std::uint8_t* luma = planes.Of(work).data();
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = work.ScanLine(y);
        for (int x = 0; x < width; ++x, p += 3) {
            const bool white = *luma++ > threshold;
            const std::uint8_t v = white ? 255 : 0;
            p[0] = p[1] = p[2] = v;
            if (x < kGridWidth && y < kGridHeight) state.RegionGrid[std::size_t(x)][std::size_t(y)] = v;
        }
    }
    result.SetPicture(work);
}

void ThresholdChanged(const vcl::TScrollBar& bar, vcl::TImage& feature, vcl::TImage& result, vcl::TEdit& shown,
                      SharedState& state) {
    const int threshold = bar.Position();
    BinarisePane(feature, result, threshold, state);
    vcl::SaveBitmapFile(result.PictureBitmap(), vcl::HostPath(kBinarisationFile));
    shown.SetText(std::to_string(threshold));
}

void PickSeed(vcl::TEdit& seedX, vcl::TEdit& seedY, int x, int y) {
    seedX.SetText(std::to_string(x));
    seedY.SetText(std::to_string(y));
}

}  // namespace qv
