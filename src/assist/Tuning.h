#pragma once
// Every number the assistant's rules were tuned with, in one place. Each says its unit (most are
// shares of the face: its detector box, or the face region's half width rx and half height ry)
// and where it comes from:
//   derived  follows from something else (a drawing rule, a format, the detector's own design);
//   chosen   set by a reason, not measured on photos;
//   fitted   measured on portraits, named. "The first three" are obama, biden and astronaut of
//            the test portraits; "the tuning half" is the nine portraits the quality table marks
//            "tuned" (those three, asian-woman-long-straight, black-elderly-woman-curly,
//            young-man-red-hair, man-bald, woman-knit-hat, asian-toddler-bob). The other nine
//            were held out and only measured.
#include "image/WorkFiles.h"

namespace qv::assist::tuning {

// --- The face in a detector's box (shares of the box) -----------------------------------------
// Fitted on the first three: where the features of an average frontal face sit in the Haar
// cascades' boxes, which reach from about the top of the forehead to just under the mouth.
// kForeheadTop fitted on the tuning half: the median top of the hand-drawn face skin over the
// middle of the box, -0.012 (the first three alone gave 0.03).
constexpr double kEyeX = 0.30;  // the left eye from the box's left; the right one mirrors it
constexpr double kEyeY = 0.40;
constexpr double kMouthY = 0.78;
constexpr double kForeheadTop = -0.01;
constexpr double kChin = 1.10;
constexpr double kHalfWidth = 0.43;  // the face region's half width
// Where a detected feature may lie to be taken (shares of the box; fitted on the first three).
constexpr double kEyeWindow[4] = {0.05, 0.5, 0.2, 0.6};   // left eye's x from, to; y from, to
constexpr double kEyeWidths[2] = {0.1, 0.45};             // narrowest, widest
constexpr double kMouthWindow[4] = {0.25, 0.75, 0.62, 1.0};
constexpr double kMouthWidths[2] = {0.15, 0.7};

// --- Finding the face (the detector) ---------------------------------------------------------
// Chosen: faces are searched on a copy whose short side is at most this many pixels; the
// cascades' 24-pixel window still holds a face of a tenth of it.
constexpr int kFaceSearchSide = 220;
// Chosen: the quick cascade's hints start at a sixth of that side; a smaller face is left to
// the full search, which runs whenever the quick one finds nothing.
constexpr int kHintShare = 6;
// Derived from the frontal cascades' reach (about 10 degrees either way): copies turned by these
// many degrees cover heads leaning up to about 30.
constexpr double kTilts[5] = {0, 15, -15, 30, -30};
// Chosen: eyes and mouths are searched on the face box scaled to this width (pixels).
constexpr int kFeatureFaceWidth = 120;
// Fitted on the first three: hits of the smile cascade on the lips that make a smile (their
// smiles gather over a hundred, their faces at rest under thirty).
constexpr int kSmileHits = 50;

// --- The head round a face (shares of rx and ry) ---------------------------------------------
// Fitted on the first three: the skull on an average head, centred this far above the face's
// centre, this much wider and taller than the face region.
constexpr double kSkullLift = 0.3;
constexpr double kSkullWidth = 1.35;
constexpr double kSkullHeight = 1.05;
// Chosen: the middle of the face (skin, eyes, nose, mouth, never hair), as shares of the face's
// half axes.
constexpr double kCoreWidth = 0.7;
constexpr double kCoreHeight = 0.75;
// Chosen: the neck's half width under the chin; long hair falls beside it, within the skull.
constexpr double kNeckHalfWidth = 0.6;

// --- The framed open (shares of the face height) ---------------------------------------------
// Chosen: room above the forehead for the hair and below the chin.
constexpr double kHairRoom = 0.30;
constexpr double kChinRoom = 0.20;
// Chosen: a frame covering at least this share of both sides of the photo is the whole photo.
constexpr double kWholeShare = 0.9;

// --- The head cut and its hair ----------------------------------------------------------------
// Derived: the head is cut on a copy of about the working picture's area (212 x 160 pixels).
constexpr double kSegmentPixels = double(kWorkWidth) * kWorkHeight;
// Derived from the widest first guess of the head (the skull a quarter wider reaches 1.7 rx
// beside and 1.6 ry above the face's centre), with a margin of background (shares of rx, ry).
constexpr double kCutSide = 1.95;
constexpr double kCutAbove = 1.8;
constexpr double kCutBelowChin = 0.6;
// Chosen: pixels of a crown to learn hair colours from (fewer say little).
constexpr int kCrownPixels = 30;
// Chosen: colours are counted in cells of this many levels a channel, read with their neighbours
// (so within about one and a half cells): black hair and a dark face in shade lie within twice
// that of each other.
constexpr int kColourCell = 16;
// Chosen: hair where its colour is at least this many times as common in the crown as in the
// face: what the colours leave unsure stays white. Checked on the tuning half (1.5 to 3 alike).
constexpr double kSure = 2;
// Chosen: the detector's forehead may lie this far (a share of ry) below the true one; above
// that, a colour more common in the crown than in the face is hair without the margin.
constexpr double kForeheadDoubt = 0.2;
// Fitted on the tuning half: a crown this much coloured like the face in its light is bare (the
// bald portrait 0.96; every head of hair 0.50 or less, white hair included).
constexpr double kBareCrown = 0.8;
// Chosen: a crown is judged bare or not only when the cut shows at least half of what the
// skull's shape holds above the forehead.
constexpr double kCrownSeen = 0.5;
// Derived: the least hair a head has, as a share of the face's area: hair cropped short still
// covers the crown, a band about a tenth of ry deep over the forehead's width (1.4 rx), some
// 4% of the face; below this it is a shadow or a hat's stitching.
constexpr double kLeastHair = 0.03;
// Chosen: within this many times the face's half axes, a pixel coloured as the skin is never
// darkened as hair (the hairline and the temples, where the head cut's cells are coarse).
constexpr double kSkinEdge = 1.2;
// Chosen: a colour is of a hair's hue unless its spread of channels is over this share of its
// brightest and its hue lies outside red to yellow.
constexpr double kHairSaturation = 0.35;
// Derived: the hair is drawn at most kHairLuma light, the rest of the head at least kHeadLuma,
// far enough apart that the bilinear resampling to the working size keeps them apart.
constexpr int kHairLuma = 24, kHeadLuma = 72;

// --- Thresholds and seeds without a framed open (shares of the face height and rx) ----------
// Fitted on the first three: the band above the forehead where the hair is looked for.
constexpr double kBandTop = 0.28;
constexpr double kBandBottom = 0.02;
constexpr double kBandHalfWidth = 0.6;
// Chosen: thresholds tried this far apart.
constexpr int kTrialStep = 6;
// Fitted on the first three: a grown region is a head of hair when it fits the hair zone this
// well, or fits it a little and lies almost all in the head.
constexpr double kHairFit = 0.12, kSomeFit = 0.02, kMostlyInHead = 0.85;

// --- Parts (shares of the face box) ----------------------------------------------------------
// Chosen: a brow sits about an eighth of the face box above its eye.
constexpr double kBrowLift = 0.12;
// Chosen: where a brow is looked for above its eye (shares of the face box): half the band's
// width, and its bottom and top above the eye's centre (clear of the upper lid, short of the
// forehead's middle).
constexpr double kBrowBand[3] = {0.13, 0.07, 0.25};
// Fitted on the tuning half: brows that stand out from the skin by less than this share of its
// light are faint and drawn thin (light red, white and a toddler's brows 0.30 to 0.47; dark
// heavy brows 0.59 to 0.73).
constexpr double kFaintBrows = 0.5;
// Chosen: an eye part is lidded when a dark row crosses this share of its ink's width.
constexpr double kLidShare = 0.8;

}  // namespace qv::assist::tuning
