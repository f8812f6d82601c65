#pragma once
#include <optional>
#include <string>
#include <vector>

#include "FaceGeometry.h"
#include "Tuning.h"

namespace qv::assist {

// The assistant's proposals: each takes pictures the program itself made (the photo, the
// feature pane, the binarisation) and the face found in them, and returns the input a user
// would give the ordinary command.

// Framing: the 212:160 rectangle of the photo to open so that the face fills most of the
// working picture with room above for the hair and below for the chin, kept inside the photo.
// Nothing when that rectangle would be (nearly) the whole photo, or when no rectangle of that
// shape inside the photo holds the face and the hair room above it (a tall head-only crop):
// the photo is then opened whole.
std::optional<vcl::TRect> FrameAroundFace(int photoWidth, int photoHeight, const FaceGeometry& face);

// The crop as the framed open shows it: everything that is not the person's head (background,
// neck, clothing) white, the hair darkened and the rest of the head lightened so that a
// threshold takes all of the hair and none of the face. The head
// comes from the detector's segmentation, started from the head's usual shape round the face;
// its hair is what is coloured like the hair above the forehead rather than like the face; the
// face region then starts at the hairline found. The outline's face is that face as wide as its
// skin; the hair is looked for round the detector's width, which the hair rules are made for.
// Nothing when the detector cannot segment.
// The hair is drawn at most kHairLuma light and the rest of the head at least kHeadLuma, so that
// the threshold between them (hairThreshold) takes the hair and nothing else; a picture made
// otherwise has none.
struct HeadPicture {
    vcl::TBitmap picture;
    FaceGeometry face;
    FaceGeometry outline;
    std::optional<int> hairThreshold;
};
std::optional<HeadPicture> HeadOnly(const vcl::TBitmap& crop, const FaceGeometry& face, FeatureDetector& detector);

using tuning::kHairLuma, tuning::kHeadLuma;

// Copy of a rectangle of a picture.
vcl::TBitmap CropBitmap(const vcl::TBitmap& picture, const vcl::TRect& rect);

// Where hair is looked for: a band across the top of the head just above the forehead,
// clipped to the picture (empty when the face touches the picture's top).
vcl::TRect HairBand(const FaceGeometry& face, int width, int height);

// Threshold for the binarisation of the feature picture: the hair above the forehead at or
// below it (black), the skin of the face above it (white), as far as the two can be told
// apart by luma; leaning towards the hair, so that a background a little lighter than the
// hair stays white. Nothing when the picture holds no hair band or no face.
std::optional<int> ProposeThreshold(const vcl::TBitmap& feature, const FaceGeometry& face);

// Seed on the binarised picture: the black pixel of the hair band with the most black around
// it. When the band holds no dark hair (light or no hair), a white pixel in the upper part of
// the band with white on all four sides, so that the grown region stays empty rather than
// taking in the face or the background. Nothing when the band is empty.
struct SeedProposal {
    vcl::TPoint point;
    bool darkHair = false;
};
std::optional<SeedProposal> ProposeSeed(const vcl::TBitmap& binarised, const FaceGeometry& face);

// Seed on a binarisation that holds the hair and nothing else (the framed open's picture at its
// hair threshold): a pixel of the largest black piece, nearest the middle of the hair above the
// forehead; never a piece that takes in the bottom-left pixel. Nothing when there is no such
// piece.
std::optional<vcl::TPoint> SeedInTheHair(const vcl::TBitmap& binarised, const FaceGeometry& face);

// Outline: 12 points round the face region, clockwise from the top of the forehead, as end
// and control points of four cubic Bezier segments (end, control, control, end, ...); closing
// the outline adds the first point again, which makes the 13 the Bezier chain needs. Clamped
// to the picture.
std::vector<vcl::TPoint> ProposeOutline(const FaceGeometry& face, int width, int height);

// A part's picture as it is stamped: its size and the box its ink fills (columns and rows,
// inclusive; the whole picture for a part whose ink is not known).
struct PartBox {
    int width = 0, height = 0;
    int inkLeft = 0, inkRight = -1, inkTop = 0, inkBottom = -1;
    static PartBox Whole(int width, int height) { return {width, height, 0, width - 1, 0, height - 1}; }
};

// Part placement: centres of the stamps on the working picture. Eyes and mouth where the face
// has them. Each brow above its eye, its ink clear of the eye's ink by a blank row; the two
// brows' inks leave at least two blank columns between them (pushed apart alike when the eyes
// are closer than the brows are wide).
struct PartCentres {
    PointD leftEye, rightEye, leftBrow, rightBrow, mouth;
};
PartCentres PlaceParts(const FaceGeometry& face, const PartBox& eye, const PartBox& leftBrow, const PartBox& rightBrow);

// Top-left corner at which a part of the given size is stamped so that its centre lies at c.
vcl::TPoint StampCorner(PointD c, int partWidth, int partHeight);

// Part choice from a gallery's captions (in gallery order): the first picture the
// composition window can read (a .bmp name). For a caption that names a side ("left"), its
// twin with the other side ("right") goes on the right when the gallery has it.
struct PartChoice {
    std::string left, right;  // equal when the part has no twin
};
std::optional<PartChoice> ChoosePart(const std::vector<std::string>& captions);

}  // namespace qv::assist
