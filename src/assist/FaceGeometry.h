#pragma once
#include <optional>

#include "FeatureDetector.h"

namespace qv::assist {

struct PointD {
    double x = 0;
    double y = 0;
};

struct BoxD {
    double x = 0, y = 0, w = 0, h = 0;
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
};

// One face of a picture, in that picture's pixels: the detector's box, the eye and mouth
// centres (detected where the detector found them in plausible places, else where they sit on
// an average face in that box), and the face region from the top of the forehead to the chin,
// cheek to cheek, as an ellipse.
struct FaceGeometry {
    BoxD box;
    PointD leftEye;   // the eye on the picture's left
    PointD rightEye;
    PointD mouth;
    bool eyesFound = false;   // both eyes detected
    bool mouthFound = false;
    bool smiling = false;     // as the detector reads the mouth
    PointD centre;            // of the face region
    double rx = 0, ry = 0;    // its half width and half height
    double tilt = 0;          // degrees the face leans clockwise, as the picture is seen

    double Top() const { return centre.y - ry; }
    double Chin() const { return centre.y + ry; }
    // True when (x, y) lies inside the face region.
    bool Inside(double x, double y) const;
    // A point of the upright face where it lies on the leaning one: turned about the centre.
    PointD Leaning(PointD p) const;
    // The same face in other pixels: p' = (p - origin) * scale.
    FaceGeometry Mapped(double originX, double originY, double scaleX, double scaleY) const;
};

// The portrait's face: of every face the detector finds, the one with the best score of its
// votes times its size, weighted by its share of skin-coloured pixels (the skin rules of the
// pixel commands), with its eyes and mouth. Nothing when the detector finds no face.
std::optional<FaceGeometry> FindFace(const vcl::TBitmap& picture, FeatureDetector& detector);

// The face region an average face has in a detector box (exposed for the tests' tables).
FaceGeometry GeometryFromBox(const BoxD& box);

}  // namespace qv::assist
