#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Types.h"

namespace qv::assist {

// What the assistant asks of a face detector: boxes in the picture's pixels, nothing more.
// Which face is the portrait's, where the face region ends and what to do with the boxes are
// the assistant's own rules (FaceGeometry.h), so a detector can be swapped (tests use a fake).
// A first guess of each pixel for a segmentation: sure or likely inside or outside.
enum class Guess : std::uint8_t { SureOut, SureIn, LikelyOut, LikelyIn };

struct FaceCandidate {
    vcl::TRect box;
    int votes = 1;  // how strongly the detector believes it (overlapping hits merged into it)
    double tilt = 0;  // degrees the face leans clockwise, as the picture is seen
};

// The mouths found in a face, and whether it smiles (false when the detector cannot tell): one
// search answers both.
struct MouthFinding {
    std::vector<vcl::TRect> boxes;
    bool smiling = false;
};

class FeatureDetector {
public:
    virtual ~FeatureDetector() = default;
    // Every frontal face found, in any order.
    virtual std::vector<FaceCandidate> Faces(const vcl::TBitmap& picture) = 0;
    // Eyes and mouths inside the given face box (boxes may reach a little beyond it).
    virtual std::vector<vcl::TRect> Eyes(const vcl::TBitmap& picture, const vcl::TRect& face) = 0;
    virtual MouthFinding Mouths(const vcl::TBitmap& picture, const vcl::TRect& face) = 0;
    // Splits a picture in two from a first guess for each of its pixels (row after row): the
    // final side of each pixel, 1 inside and 0 outside, in the same order. The same picture
    // and guess give the same answer every time. Nothing when this detector cannot segment.
    virtual std::vector<std::uint8_t> Segment(const vcl::TBitmap& picture, const std::vector<Guess>& guess) {
        (void)picture, (void)guess;
        return {};
    }
    // Reads now what the searches would read at their first use (a process that forks workers
    // reads it once for all); what cannot be read is left for the searches to report.
    virtual void Prepare() {}
};

// The detector in use; none until a program or test installs one (the window and
// quorvale-batch install the OpenCV one at start).
FeatureDetector* Detector();
void SetDetector(std::unique_ptr<FeatureDetector> detector);

}  // namespace qv::assist
