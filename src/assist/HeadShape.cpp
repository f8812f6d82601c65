#include "HeadShape.h"

#include <cmath>

namespace qv::assist {

namespace {
// The skull on an average head, as shares of the face region's half axes: centred a third of
// the half height above the face's centre, a third wider than the face, its top a sixth of
// the face height above the forehead.
constexpr double kSkullLift = 0.3;
constexpr double kSkullWidth = 1.35;
constexpr double kSkullHeight = 1.05;
}  // namespace

HeadShape::HeadShape(const FaceGeometry& face, double grow)
    : face_(face),
      skullX_(face.centre.x),
      skullY_(face.centre.y - kSkullLift * face.ry),
      skullRx_(face.rx * kSkullWidth * grow),
      skullRy_(face.ry * kSkullHeight * grow),
      cos_(std::cos(face.tilt * 3.14159265358979 / 180)),
      sin_(std::sin(face.tilt * 3.14159265358979 / 180)) {}

}  // namespace qv::assist
