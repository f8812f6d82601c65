#include <algorithm>
#include <cmath>

#include "Rules.h"

namespace qv::assist {

namespace {
// Control arms of a quarter ellipse drawn as one cubic: 4/3 (sqrt 2 - 1) of the half axis.
// The lower quarters take shorter arms, which narrows the jaw towards the chin.
constexpr double kArm = 0.5523;
constexpr double kJawArm = 0.45;
}  // namespace

std::vector<vcl::TPoint> ProposeOutline(const FaceGeometry& face, int width, int height) {
    const double cx = face.centre.x, cy = face.centre.y, rx = face.rx, ry = face.ry;
    const PointD pts[12] = {
        {cx, cy - ry},                                                // forehead
        {cx + kArm * rx, cy - ry}, {cx + rx, cy - kArm * ry},         // controls
        {cx + rx, cy},                                                // right cheek
        {cx + rx, cy + kJawArm * ry}, {cx + kJawArm * rx, cy + ry},   // controls
        {cx, cy + ry},                                                // chin
        {cx - kJawArm * rx, cy + ry}, {cx - rx, cy + kJawArm * ry},   // controls
        {cx - rx, cy},                                                // left cheek
        {cx - rx, cy - kArm * ry}, {cx - kArm * rx, cy - ry},         // controls
    };
    std::vector<vcl::TPoint> out;
    for (PointD p : pts) {
        p = face.Leaning(p);  // the outline leans with the face
        out.push_back({std::clamp(int(std::lround(p.x)), 0, std::max(0, width - 1)),
                       std::clamp(int(std::lround(p.y)), 0, std::max(0, height - 1))});
    }
    return out;
}

}  // namespace qv::assist
