#include <algorithm>
#include <cmath>
#include <cstring>

#include "Rules.h"
#include "Tuning.h"
#include "image/WorkFiles.h"

namespace qv::assist {

using namespace tuning;

std::optional<vcl::TRect> FrameAroundFace(int photoWidth, int photoHeight, const FaceGeometry& face) {
    if (photoWidth <= 0 || photoHeight <= 0) return std::nullopt;
    const double faceHeight = face.Chin() - face.Top();
    double h = faceHeight * (1 + kHairRoom + kChinRoom);
    double w = h * kWorkWidth / kWorkHeight;
    const double centreX = face.centre.x;
    // Too large for the photo: the largest frame of that shape that fits, the room above and
    // below the face shrunk alike.
    const double fit = std::min({1.0, photoWidth / w, photoHeight / h});
    w *= fit;
    h *= fit;
    if (w >= kWholeShare * photoWidth && h >= kWholeShare * photoHeight) return std::nullopt;
    // A frame that cannot hold the face and the hair above it would cut the head where the
    // hair is looked for: the whole photo holds more of it.
    if (h < faceHeight * (1 + kHairRoom)) return std::nullopt;
    const double centreY = face.Top() - (h - faceHeight) * kHairRoom / (kHairRoom + kChinRoom) + h / 2;
    int iw = std::max(1, int(std::lround(w)));
    int ih = std::max(1, int(std::lround(double(iw) * kWorkHeight / kWorkWidth)));
    iw = std::min(iw, photoWidth);
    ih = std::min(ih, photoHeight);
    const int left = std::clamp(int(std::lround(centreX - iw / 2.0)), 0, photoWidth - iw);
    const int top = std::clamp(int(std::lround(centreY - ih / 2.0)), 0, photoHeight - ih);
    return vcl::TRect{left, top, left + iw, top + ih};
}

vcl::TBitmap CropBitmap(const vcl::TBitmap& picture, const vcl::TRect& rect) {
    vcl::TBitmap crop(rect.Width(), rect.Height());
    for (int y = 0; y < rect.Height(); ++y)
        std::memcpy(crop.ScanLine(y), picture.ScanLine(rect.Top + y) + std::size_t(rect.Left) * 3,
                    std::size_t(rect.Width()) * 3);
    return crop;
}

}  // namespace qv::assist
