#include <algorithm>
#include <cctype>
#include <cmath>

#include "Rules.h"
#include "platform/Paths.h"

namespace qv::assist {

PartCentres PlaceParts(const FaceGeometry& face, int eyePartHeight, int browPartHeight) {
    PartCentres c;
    c.leftEye = face.leftEye;
    c.rightEye = face.rightEye;
    // A brow sits about an eighth of the face box above its eye; never so close that the
    // stamped parts overlap.
    const double lift = std::max(0.12 * face.box.h, (eyePartHeight + browPartHeight) / 2.0);
    c.leftBrow = {face.leftEye.x, face.leftEye.y - lift};
    c.rightBrow = {face.rightEye.x, face.rightEye.y - lift};
    c.mouth = face.mouth;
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
