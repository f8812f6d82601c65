#include <algorithm>
#include <cctype>
#include <cmath>

#include "Tuning.h"
#include "Rules.h"
#include "platform/Paths.h"

namespace qv::assist {

PartCentres PlaceParts(const FaceGeometry& face, const PartBox& eye, const PartBox& leftBrow, const PartBox& rightBrow) {
    PartCentres c;
    c.leftEye = face.leftEye;
    c.rightEye = face.rightEye;
    c.mouth = face.mouth;
    // Rows and columns of a part's ink from the centre it is stamped at (StampCorner).
    auto fromCentre = [](int size, int at) { return at - size / 2.0; };
    // A brow sits about an eighth of the face box above its eye; never so close that its ink
    // meets the eye's (a blank row between, and rows to spare for the rounding of the corners).
    const double clear = std::max(fromCentre(leftBrow.height, leftBrow.inkBottom), fromCentre(rightBrow.height, rightBrow.inkBottom)) -
                         fromCentre(eye.height, eye.inkTop) + 3;
    const double lift = std::max(tuning::kBrowLift * face.box.h, clear);
    c.leftBrow = {face.leftEye.x, face.leftEye.y - lift};
    c.rightBrow = {face.rightEye.x, face.rightEye.y - lift};
    // Two blank columns between the brows, a column more for the rounding.
    const double gap = (c.rightBrow.x + fromCentre(rightBrow.width, rightBrow.inkLeft)) -
                       (c.leftBrow.x + fromCentre(leftBrow.width, leftBrow.inkRight));
    if (gap < 4) {
        const double push = (4 - gap) / 2;
        c.leftBrow.x -= push;
        c.rightBrow.x += push;
    }
    return c;
}

vcl::TPoint StampCorner(PointD c, int partWidth, int partHeight) {
    return {int(std::lround(c.x - partWidth / 2.0)), int(std::lround(c.y - partHeight / 2.0))};
}

namespace {
std::string Lower(std::string s) {
    for (char& ch : s) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}
}  // namespace

std::optional<PartChoice> ChoosePart(const std::vector<std::string>& captions) {
    for (const std::string& caption : captions) {
        if (Lower(vcl::ExtensionOf(caption)) != "bmp") continue;
        PartChoice choice{caption, caption};
        const std::string lower = Lower(caption);
        if (const auto at = lower.find("left"); at != std::string::npos) {
            std::string twin = lower;
            twin.replace(at, 4, "right");
            for (const std::string& other : captions)
                if (Lower(other) == twin) choice.right = other;
        }
        return choice;
    }
    return std::nullopt;
}

}  // namespace qv::assist
