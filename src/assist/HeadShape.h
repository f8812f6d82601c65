#pragma once
#include <cmath>

#include "Tuning.h"
#include "FaceGeometry.h"

namespace qv::assist {

// Where the head of a face lies before anything is looked at, from the face region alone: the
// skull (an ellipse a little wider than the face, reaching above the forehead) and the face.
// The hair, when there is any, lies in the head outside the face.
class HeadShape {
public:
    // grow widens the skull by that share (a first guess that leaves room for big hair).
    explicit HeadShape(const FaceGeometry& face, double grow = 1.0);

    bool InFace(double x, double y) const {
        const PointD u = Upright(x, y);
        return Within(u.x, u.y, face_.centre.x, face_.centre.y, face_.rx, face_.ry);
    }
    // The middle of the face: skin, eyes, nose and mouth, never hair.
    bool InFaceCore(double x, double y) const {
        const PointD u = Upright(x, y);
        return Within(u.x, u.y, face_.centre.x, face_.centre.y, face_.rx * tuning::kCoreWidth, face_.ry * tuning::kCoreHeight);
    }
    bool InHead(double x, double y) const {
        const PointD u = Upright(x, y);
        return InFace(x, y) || Within(u.x, u.y, skullX_, skullY_, skullRx_, skullRy_);
    }
    bool InHairZone(double x, double y) const { return InHead(x, y) && !InFace(x, y) && Upright(x, y).y < face_.Chin(); }
    // Under the chin: the neck straight below it, then the clothing.
    bool UnderChin(double x, double y, double margin) const {
        const PointD u = Upright(x, y);
        return u.y > face_.Chin() + margin * 2 * face_.ry && std::abs(u.x - face_.centre.x) < face_.rx * 0.9;
    }
    // Below the chin where long hair falls: beside the neck, within the skull's width.
    bool BesideTheNeck(double x, double y) const {
        const PointD u = Upright(x, y);
        const double off = std::abs(u.x - face_.centre.x);
        return u.y > face_.Chin() && off > face_.rx * tuning::kNeckHalfWidth && off < skullRx_;
    }
    const FaceGeometry& Face() const { return face_; }
    // Where a point of the picture lies on the face turned upright: a leaning head's skull,
    // neck and hair lean with it, and its crown is what lies above its forehead upright.
    PointD Upright(double x, double y) const {
        if (face_.tilt == 0) return {x, y};
        const double dx = x - face_.centre.x, dy = y - face_.centre.y;
        return {face_.centre.x + dx * cos_ + dy * sin_, face_.centre.y - dx * sin_ + dy * cos_};
    }

private:
    static bool Within(double x, double y, double cx, double cy, double rx, double ry) {
        if (rx <= 0 || ry <= 0) return false;
        const double dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1;
    }
    FaceGeometry face_;
    double skullX_, skullY_, skullRx_, skullRy_;
    double cos_ = 1, sin_ = 0;  // of the face's tilt
};

}  // namespace qv::assist
