/*
 * Derives the skull ellipse and the tilt's cosine and sine once, for the header's point tests.
 */
#include "HeadShape.h"

#include <cmath>

#include "Tuning.h"

namespace qv::assist {

using namespace tuning;

// Rows grow downwards, so the lift is subtracted; grow scales the skull only, never the face, and
// tilt is in degrees.
HeadShape::HeadShape(const FaceGeometry& face, double grow)
    : face_(face),
      skullX_(face.centre.x),
      skullY_(face.centre.y - kSkullLift * face.ry),
      skullRx_(face.rx * kSkullWidth * grow),
      skullRy_(face.ry * kSkullHeight * grow),
      cos_(std::cos(face.tilt * 3.14159265358979 / 180)),
      sin_(std::sin(face.tilt * 3.14159265358979 / 180)) {}

}  // namespace qv::assist
