/*
 * Draws a fixed set of cartoon eyes, brows, mouths and torsos and hands them back as named bitmaps
 * grouped by gallery. Each drawing function starts from a white bitmap and lays shapes over one
 * another with Paint, so a later call covers an earlier one and the order of calls is part of the
 * picture. Details that must stay within a larger shape are cut to it with Intersect. Coordinates
 * are in pixels with y growing downwards, and points may lie outside the bitmap. AllParts runs the
 * drawing functions and collects the results.
 */
#include "Parts.h"

#include <cmath>

#include "Shapes.h"
#include "platform/Canvas.h"

namespace partgen {

using vcl::RGBColor;
using vcl::TBitmap;
using vcl::TColor;

namespace {

// Pure white is the background that stamping leaves out, so every white inside a part is a
// hair off white.
const TColor kInk = RGBColor(34, 26, 26);
const TColor kPaper = RGBColor(250, 250, 247);
const TColor kShine = RGBColor(253, 253, 253);
const TColor kSkin = RGBColor(250, 214, 180);
const TColor kSkinShade = RGBColor(232, 186, 150);

TBitmap Blank(int w, int h) { return TBitmap(w, h); }  // white

// Flips points left to right within a picture of the given width: x = 4 in a width of 46 becomes
// 42. The order of the points is kept, so a caller that joins the result into a closed outline has
// to reverse it first.
std::vector<Pt> Mirror(std::vector<Pt> pts, double width) {
    for (Pt& p : pts) p.x = width - p.x;
    return pts;
}

std::vector<Pt> Join(std::vector<Pt> a, const std::vector<Pt>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The braces pick the vector's range constructor, because a reverse iterator does not convert to
// Pt.
std::vector<Pt> Reversed(std::vector<Pt> pts) { return {pts.rbegin(), pts.rend()}; }

// ---- eyes (about 40 x 25) --------------------------------------------------------------

// An open eye: white with an outline, an iris with pupil and shine, a bolder upper lid.
TBitmap OpenEye(TColor iris, double irisRx, double irisRy, bool lashes) {
    TBitmap b = Blank(40, 25);
    const Shape white = Ellipse(20, 13, 16.5, 10);
    Paint(b, white, kPaper, kInk, 1.3);
    // The white shrunk by its 1.3 outline (16.5 - 1.3 = 15.2 and 10 - 1.3 = 8.7). Clipping iris
    // and pupil to it keeps them off that outline.
    const Shape inner = Ellipse(20, 13, 15.2, 8.7);
    Paint(b, Intersect(Ellipse(21, 13, irisRx, irisRy), inner), iris, kInk, 0.8);
    Paint(b, Intersect(Ellipse(21, 13, irisRx * 0.48, irisRy * 0.48), inner), kInk);
    Paint(b, Ellipse(23.6, 10.2, 1.9, 1.9), kShine);
    Paint(b, Ellipse(18.4, 15.8, 0.9, 0.9), kShine);
    // Angles from 195 to 345 pass through 270, the top, so the lid runs left to right over the eye
    // and thickens towards the right.
    Paint(b, TaperedStroke(Arc(20, 13, 16.5, 10, 195, 345), 1.2, 2.2), kInk);
    if (lashes) {
        Paint(b, TaperedStroke(Bezier({34.5, 8.5}, {36.5, 6.5}, {37.5, 5}, {38.5, 3.2}, 16), 1.6, 0.6), kInk);
        Paint(b, TaperedStroke(Bezier({31, 5.2}, {32.5, 3.5}, {33.5, 2.5}, {34.5, 1.4}, 16), 1.3, 0.5), kInk);
    }
    return b;
}

TBitmap BigEye() {
    TBitmap b = Blank(40, 27);
    const Shape white = Ellipse(20, 14, 14.5, 11.5);
    Paint(b, white, kPaper, kInk, 1.3);
    const Shape inner = Ellipse(20, 14, 13.2, 10.2);
    // The iris alone would reach down to y = 15 + 10.2 = 25.2, but the inner white ends at 14 +
    // 10.2 = 24.2, so the clip trims it there.
    Paint(b, Intersect(Ellipse(20.5, 15, 8.2, 10.2), inner), RGBColor(56, 118, 196), kInk, 0.9);
    // The second ellipse is the iris drawn in by 0.9 on both axes, which leaves a darker rim
    // around this lighter patch. The pupil comes next and covers the patch's middle.
    Paint(b, Intersect(Ellipse(20.5, 18, 6.5, 5.5), Ellipse(20.5, 15, 7.3, 9.3)), RGBColor(96, 160, 226));
    Paint(b, Intersect(Ellipse(20.5, 15, 3.8, 5), inner), kInk);
    Paint(b, Ellipse(24, 10.5, 2.4, 2.6), kShine);
    Paint(b, Ellipse(17.5, 18.5, 1.1, 1.1), kShine);
    Paint(b, TaperedStroke(Arc(20, 14, 14.5, 11.5, 190, 350), 1.3, 2.6), kInk);
    Paint(b, TaperedStroke(Bezier({33.5, 9}, {35.5, 7}, {36.5, 6}, {38, 4}, 16), 1.8, 0.6), kInk);
    return b;
}

TBitmap HappyEye() {
    TBitmap b = Blank(40, 25);
    // From 200 to 340 degrees the arc passes over the top and peaks at y = 19 - 10 = 9.
    Paint(b, Stroke(Arc(20, 19, 14, 10, 200, 340), 2.1), kInk);
    return b;
}

TBitmap DotEye() {
    TBitmap b = Blank(40, 25);
    Paint(b, Ellipse(20, 13, 6.5, 8.5), kInk);
    Paint(b, Ellipse(22.2, 9.6, 2.2, 2.4), kShine);
    return b;
}

TBitmap SleepyEye() {
    TBitmap b = Blank(40, 25);
    const Shape white = Ellipse(20, 13, 16, 9);
    Paint(b, white, kPaper, kInk, 1.3);
    const Shape inner = Ellipse(20, 13, 14.7, 7.7);
    Paint(b, Intersect(Ellipse(20, 14, 7, 7.5), inner), RGBColor(112, 74, 44), kInk, 0.8);
    Paint(b, Intersect(Ellipse(20, 14, 3.3, 3.6), inner), kInk);
    Paint(b, Ellipse(22.5, 15.6, 1.4, 1.4), kShine);
    // Heavy lid over the upper half.
    Paint(b, Intersect(Ellipse(20, 13, 16.5, 9.5), Rect(0, 0, 40, 11.5)), kSkinShade, kInk, 1.2);
    Paint(b, Stroke({{5, 11.5}, {35, 11.5}}, 1.1), kInk);
    return b;
}

TBitmap WinkEye() {
    TBitmap b = Blank(40, 25);
    // The ends lie at y = 10 and the control points at 17, so the middle sags to 10 + 0.75 * 7 =
    // 15.25.
    Paint(b, TaperedStroke(Bezier({5, 10}, {14, 17}, {26, 17}, {35, 10}), 1.2, 2.2), kInk);
    Paint(b, TaperedStroke(Bezier({34, 10.5}, {36, 9}, {37, 8}, {38.5, 6}, 12), 1.5, 0.6), kInk);
    return b;
}

// ---- eyebrows (about 45 x 12) ----------------------------------------------------------

// A brow for the left eye as seen (its inner end on the right); mirrored for the other side.
TBitmap Brow(std::vector<Pt> line, double outer, double inner, TColor colour, bool mirror) {
    TBitmap b = Blank(46, 14);
    // The mirror width has to equal the bitmap width. Since Mirror keeps the point order, the line
    // still begins at its outer end and the two widths need no swap.
    if (mirror) line = Mirror(std::move(line), 46);
    Paint(b, TaperedStroke(line, outer, inner), colour);
    return b;
}

const TColor kBrowBrown = RGBColor(92, 58, 34);
const TColor kBrowDark = RGBColor(40, 32, 30);

// ---- mouths (about 50 x 25) ------------------------------------------------------------

const TColor kLip = RGBColor(196, 62, 72);
const TColor kMouthDark = RGBColor(112, 26, 38);
const TColor kTongue = RGBColor(236, 116, 128);

TBitmap SmileMouth() {
    TBitmap b = Blank(50, 25);
    Paint(b, TaperedStroke(Arc(25, 2, 19, 16, 25, 155, 64), 1.4, 1.4), kMouthDark);
    // The two heavier halves meet at 90 degrees, the lowest point of the curve, at y = 2 + 16 =
    // 18.
    Paint(b, Stroke(Arc(25, 2, 19, 16, 25, 90, 32), 2.0), kMouthDark);
    Paint(b, Stroke(Arc(25, 2, 19, 16, 90, 155, 32), 2.0), kMouthDark);
    Paint(b, Stroke(Bezier({5.5, 8}, {4.8, 9}, {4.5, 10}, {4.5, 11.5}, 8), 1.0), kMouthDark);
    Paint(b, Stroke(Bezier({44.5, 8}, {45.2, 9}, {45.5, 10}, {45.5, 11.5}, 8), 1.0), kMouthDark);
    return b;
}

TBitmap LaughMouth() {
    TBitmap b = Blank(50, 26);
    // Cutting the ellipse at y = 4 makes the upper edge straight, and the outline follows the cut
    // because it is worked out on the combined shape.
    const Shape mouth = Intersect(Ellipse(25, 5, 21, 19), Rect(0, 4, 50, 26));
    Paint(b, mouth, kMouthDark, kInk, 1.4);
    // The mouth drawn in by its 1.4 outline (21 - 1.4 = 19.6, 19 - 1.4 = 17.6, 4 + 1.4 = 5.4), so
    // teeth and tongue clipped to it leave the outline alone.
    const Shape inside = Intersect(Ellipse(25, 5, 19.6, 17.6), Rect(0, 5.4, 50, 26));
    Paint(b, Intersect(inside, Rect(0, 0, 50, 9.5)), kPaper);
    Paint(b, Intersect(inside, Ellipse(25, 24, 11, 6.5)), kTongue);
    Paint(b, Intersect(inside, Stroke({{25, 18.5}, {25, 22}}, 0.6)), RGBColor(200, 84, 98));
    return b;
}

TBitmap OhMouth() {
    TBitmap b = Blank(50, 25);
    Paint(b, Ellipse(25, 12.5, 8.5, 10.5), kLip, kInk, 1.2);
    Paint(b, Ellipse(25, 13, 5.2, 7), kMouthDark);
    // The tongue ellipse reaches y = 21 but the opening ends at 20; the clip keeps it off the lip.
    Paint(b, Intersect(Ellipse(25, 18.5, 4, 2.5), Ellipse(25, 13, 5.2, 7)), kTongue);
    return b;
}

TBitmap FlatMouth() {
    TBitmap b = Blank(50, 25);
    Paint(b, Stroke(Bezier({10, 12.5}, {18, 14.5}, {32, 14.5}, {40, 12.5}), 1.5), kMouthDark);
    return b;
}

TBitmap FrownMouth() {
    TBitmap b = Blank(50, 25);
    Paint(b, Stroke(Arc(25, 24, 16, 12, 205, 335, 64), 1.8), kMouthDark);
    return b;
}

TBitmap TongueMouth() {
    TBitmap b = Blank(50, 26);
    // The rectangle squares off the top of the cut ellipse. As one Union the two get a single
    // outline, with no line where they overlap. The mouth line is drawn afterwards so that it
    // crosses in front of the tongue.
    Paint(b, Union(Intersect(Ellipse(31, 13, 8, 11), Rect(0, 10, 50, 26)), Rect(23, 10, 39, 13)), kTongue, kInk, 1.2);
    Paint(b, Stroke({{31, 12}, {31, 18}}, 0.6), RGBColor(200, 84, 98));
    Paint(b, TaperedStroke(Bezier({6, 7}, {16, 13}, {34, 13}, {44, 6}), 1.3, 1.9), kMouthDark);
    return b;
}

TBitmap Lips() {
    TBitmap b = Blank(50, 25);
    // Upper lip with a bow, lower lip fuller; both outlined.
    const std::vector<Pt> top = Join(Join(Bezier({5, 13}, {12, 9}, {17, 4}, {21, 5}, 16), Bezier({21, 5}, {23, 5.5}, {24, 6.5}, {25, 7}, 8)),
                                     Join(Bezier({25, 7}, {26, 6.5}, {27, 5.5}, {29, 5}, 8), Bezier({29, 5}, {33, 4}, {38, 9}, {45, 13}, 16)));
    // Runs right to left, so it carries on from the end of the upper edge at (45, 13) and leads
    // back to its start at (5, 13), closing the upper lip.
    const std::vector<Pt> seam = Bezier({45, 13}, {35, 14.5}, {15, 14.5}, {5, 13}, 24);
    const std::vector<Pt> bottom = Bezier({5, 13}, {12, 24}, {38, 24}, {45, 13}, 32);
    Paint(b, Polygon(Join(bottom, Reversed(seam))), kLip, kInk, 1.1);
    Paint(b, Polygon(Join(top, seam)), RGBColor(178, 48, 60), kInk, 1.1);
    Paint(b, Ellipse(22, 18.5, 5, 1.5), RGBColor(226, 120, 128));
    return b;
}

// ---- bodies (about 200 x 150) ----------------------------------------------------------

// The torso below the neck: sloping shoulders, straight sides, running off the bottom edge
// (the bottom-left pixel stays white: the sides start 6 pixels in).
Shape Torso() {
    // Ends at y = 170, below the 150-pixel bitmap. The painter also tests points outside the
    // picture and finds them still inside the torso, so no outline appears along the bottom edge.
    const std::vector<Pt> right = Join(Bezier({124, 18}, {150, 22}, {182, 28}, {190, 62}, 32), {{194, 170}});
    // Reversing the mirrored side lets the outline go on from (194, 170) to (6, 170) and up to
    // (76, 18); Polygon then closes it across the neck.
    std::vector<Pt> left = Reversed(Mirror(right, 200));
    return Polygon(Join(right, left));
}

// Starts above the picture, at y = -10, so that no outline is drawn along the top edge.
Shape Neck() { return Union(Rect(84, -10, 116, 34), Ellipse(100, 30, 16, 8)); }

// Where the arms meet the body: two seams from the armpits down.
void ArmSeams(TBitmap& b, TColor colour) {
    Paint(b, Stroke(Bezier({38, 150}, {40, 120}, {40, 96}, {44, 74}), 1.0), colour);
    Paint(b, Stroke(Mirror(Bezier({38, 150}, {40, 120}, {40, 96}, {44, 74}), 200), 1.0), colour);
}

TBitmap TShirt() {
    TBitmap b = Blank(200, 150);
    Paint(b, Neck(), kSkin, kInk, 1.5);
    const TColor shirt = RGBColor(66, 132, 214);
    // The neckline is cut out, so the neck painted before shows through. The neck reaches y = 38
    // and the hole only 34, so the shirt covers the neck's lower end.
    Paint(b, Minus(Torso(), Ellipse(100, 18, 22, 16)), shirt, kInk, 1.6);
    // The lower half of the neckline, from 0 to 180 degrees. The band is wide enough to replace
    // the ink that the shirt's outline left around the hole.
    Paint(b, Intersect(Stroke(Arc(100, 18, 22, 16, 0, 180), 2.6), Torso()), RGBColor(44, 98, 176));
    ArmSeams(b, kInk);
    // A star on the chest.
    std::vector<Pt> star;
    const double pi = std::acos(-1.0);
    for (int i = 0; i < 10; ++i) {
        // Even points lie on the outer radius and odd ones on the inner, 36 degrees apart,
        // starting straight up: i = 0 gives (100, 65), i = 1 about (104.4, 75.9).
        const double r = i % 2 ? 7.5 : 17, a = -pi / 2 + i * pi / 5;
        star.push_back({100 + r * std::cos(a), 82 + r * std::sin(a)});
    }
    Paint(b, Polygon(star), RGBColor(255, 214, 64), kInk, 1.2);
    return b;
}

TBitmap Suit() {
    TBitmap b = Blank(200, 150);
    Paint(b, Neck(), kSkin, kInk, 1.5);
    const TColor jacket = RGBColor(58, 62, 82);
    const Shape torso = Torso();
    Paint(b, torso, jacket, kInk, 1.6);
    const Shape shirtV = Intersect(Polygon({{74, 14}, {126, 14}, {100, 110}}), torso);
    Paint(b, shirtV, kPaper, kInk, 1.2);
    // Jacket and shirt have covered the neck from y = 18 down, so this puts skin back at the
    // throat before the collar and tie go over it.
    Paint(b, Intersect(Ellipse(100, 20, 15, 9), Rect(0, 0, 200, 34)), kSkin);
    // Collar points and tie.
    Paint(b, Polygon({{84, 24}, {99, 30}, {90, 42}}), kPaper, kInk, 1.1);
    Paint(b, Polygon({{116, 24}, {101, 30}, {110, 42}}), kPaper, kInk, 1.1);
    Paint(b, Polygon({{94, 30}, {106, 30}, {104, 40}, {96, 40}}), RGBColor(200, 40, 48), kInk, 1.0);
    Paint(b, Polygon({{96, 40}, {104, 40}, {110, 92}, {100, 104}, {90, 92}}), RGBColor(200, 40, 48), kInk, 1.0);
    // Lapels.
    Paint(b, Stroke({{76, 20}, {68, 62}, {100, 112}}, 1.2), kInk);
    Paint(b, Stroke({{124, 20}, {132, 62}, {100, 112}}, 1.2), kInk);
    for (double y : {122.0, 140.0}) Paint(b, Ellipse(108, y, 3, 3), RGBColor(20, 20, 24));
    ArmSeams(b, RGBColor(30, 30, 40));
    return b;
}

TBitmap Sweater() {
    TBitmap b = Blank(200, 150);
    Paint(b, Neck(), kSkin, kInk, 1.5);
    const Shape vNeck = Polygon({{78, 10}, {122, 10}, {100, 62}});
    // The V reaches y = 62 while the neck ends at 38, so skin has to fill the rest before the
    // sweater is painted around it. The clip keeps it from spilling above the shoulders.
    Paint(b, Intersect(vNeck, Torso()), kSkin);
    const TColor wool = RGBColor(206, 58, 64);
    Paint(b, Minus(Torso(), vNeck), wool, kInk, 1.6);
    Paint(b, Intersect(Union(Stroke({{78, 16}, {100, 66}}, 3.2), Stroke({{122, 16}, {100, 66}}, 3.2)), Torso()),
          RGBColor(168, 40, 48));
    for (int i = 0; i < 3; ++i) {
        const double y = 104 + i * 14;
        // The stripes lie at y = 104, 118 and 132. The rectangle stops them at x = 45 and 155,
        // next to the arm seams, whose centre lines come no nearer the middle than 44 and 156.
        Paint(b, Intersect(Stroke({{20, y}, {180, y}}, 2.4), Intersect(Torso(), Rect(45, 0, 155, 200))), RGBColor(250, 236, 214));
    }
    ArmSeams(b, kInk);
    return b;
}

TBitmap Hoodie() {
    TBitmap b = Blank(200, 150);
    const TColor cloth = RGBColor(84, 164, 96), dark = RGBColor(58, 124, 70);
    const Shape hood = Intersect(Ellipse(100, 22, 40, 24), Rect(0, 8, 200, 60));
    // Painted as one shape so that no outline separates the hood from the shoulders.
    Paint(b, Union(Torso(), hood), cloth, kInk, 1.6);
    Paint(b, Intersect(Ellipse(100, 22, 30, 18), Rect(0, 0, 200, 60)), dark, kInk, 1.2);
    // Here the neck comes after the cloth, unlike in the other bodies, because it stands in front
    // of the hood and its dark inside.
    Paint(b, Neck(), kSkin, kInk, 1.5);
    Paint(b, Intersect(Ellipse(100, 30, 16, 8), Rect(0, 30, 200, 40)), kSkinShade);
    Paint(b, Stroke({{90, 40}, {88, 78}}, 1.3), kPaper);
    Paint(b, Stroke({{110, 40}, {112, 78}}, 1.3), kPaper);
    Paint(b, Ellipse(88, 80, 2.4, 2.4), kInk);
    Paint(b, Ellipse(112, 80, 2.4, 2.4), kInk);
    const Shape pocket = Polygon({{60, 150}, {70, 112}, {130, 112}, {140, 150}});
    // Cut at y = 147 so that three rows of cloth stay visible below the pocket's lower outline.
    Paint(b, Intersect(pocket, Rect(0, 0, 200, 147)), dark, kInk, 1.3);
    ArmSeams(b, kInk);
    return b;
}

TBitmap Sailor() {
    TBitmap b = Blank(200, 150);
    Paint(b, Neck(), kSkin, kInk, 1.5);
    const Shape torso = Torso();
    Paint(b, torso, kPaper, kInk, 1.6);
    const TColor navy = RGBColor(36, 52, 110);
    for (int i = 0; i < 6; ++i) {
        const double y = 58 + i * 16;
        // Bands start at y = 58, 74 and so on to 138, each 7 rows high. They run to the torso's
        // very edge and cover its side outline, which is why Outline is called further down.
        Paint(b, Intersect(Rect(0, y, 200, y + 7), torso), navy);
    }
    // Repeats the shoulder curve from Torso so that the collar ends exactly at the body's edge. A
    // change to the curve has to be made in Torso, here and in the mirrored half below.
    Paint(b, Polygon(Join(Bezier({124, 18}, {150, 22}, {182, 28}, {190, 62}, 32), {{172, 64}, {100, 30}})), RGBColor(20, 30, 74));
    Paint(b, Polygon(Join(Mirror(Bezier({124, 18}, {150, 22}, {182, 28}, {190, 62}, 32), 200), {{28, 64}, {100, 30}})),
          RGBColor(20, 30, 74));
    Paint(b, Intersect(Polygon({{86, 22}, {114, 22}, {100, 52}}), torso), RGBColor(210, 44, 52));
    // Has to come after the stripes and collar, which were painted flat over the ink at the edge.
    // Only the edge band is touched, so the pattern inside stays.
    Outline(b, torso, kInk, 1.6);
    ArmSeams(b, kInk);
    return b;
}

}  // namespace

std::vector<Part> AllParts() {
    std::vector<Part> parts;
    // The program's main function uses gallery as the folder and name as the file name, so parts
    // of one gallery need different names.
    auto add = [&](const char* gallery, const char* name, TBitmap picture) { parts.push_back({gallery, name, std::move(picture)}); };
    add("eye", "eye_brown.bmp", OpenEye(RGBColor(118, 74, 42), 7.5, 8.2, false));
    add("eye", "eye_green_lashes.bmp", OpenEye(RGBColor(70, 146, 86), 7.5, 8.2, true));
    add("eye", "eye_big_blue.bmp", BigEye());
    add("eye", "eye_dot.bmp", DotEye());
    add("eye", "eye_happy.bmp", HappyEye());
    add("eye", "eye_sleepy.bmp", SleepyEye());
    add("eye", "eye_wink.bmp", WinkEye());

    // Brow lines run from the outer end to the inner one, matching the order of the widths passed
    // to Brow. As y grows downwards, the angry line falls towards the nose (3 to 11) and the
    // worried one rises (9 to 2).
    const std::vector<Pt> arch = Bezier({4, 10}, {12, 3}, {28, 1}, {42, 6});
    const std::vector<Pt> straight = Bezier({5, 7}, {16, 6}, {30, 6}, {41, 7});
    const std::vector<Pt> angry = Bezier({4, 3}, {16, 4}, {30, 7}, {42, 11});
    const std::vector<Pt> worried = Bezier({4, 9}, {16, 8}, {30, 5}, {41, 2});
    add("eyebrow", "brow_arch_left.bmp", Brow(arch, 1.2, 2.8, kBrowBrown, false));
    add("eyebrow", "brow_arch_right.bmp", Brow(arch, 1.2, 2.8, kBrowBrown, true));
    // This line is symmetric about x = 23 and has equal widths at both ends, so mirroring it would
    // give the same brow.
    add("eyebrow", "brow_bold.bmp", Brow(straight, 3.2, 3.2, kBrowDark, false));
    add("eyebrow", "brow_angry_left.bmp", Brow(angry, 1.6, 3.2, kBrowDark, false));
    add("eyebrow", "brow_angry_right.bmp", Brow(angry, 1.6, 3.2, kBrowDark, true));
    add("eyebrow", "brow_worried_left.bmp", Brow(worried, 1.2, 2.4, kBrowBrown, false));
    add("eyebrow", "brow_worried_right.bmp", Brow(worried, 1.2, 2.4, kBrowBrown, true));
    add("eyebrow", "brow_thin.bmp", Brow(arch, 0.8, 1.3, kBrowDark, false));

    add("mouth", "mouth_smile.bmp", SmileMouth());
    add("mouth", "mouth_laugh.bmp", LaughMouth());
    add("mouth", "mouth_oh.bmp", OhMouth());
    add("mouth", "mouth_flat.bmp", FlatMouth());
    add("mouth", "mouth_frown.bmp", FrownMouth());
    add("mouth", "mouth_tongue.bmp", TongueMouth());
    add("mouth", "mouth_lips.bmp", Lips());

    add("body", "body_tshirt.bmp", TShirt());
    add("body", "body_suit.bmp", Suit());
    add("body", "body_sweater.bmp", Sweater());
    add("body", "body_hoodie.bmp", Hoodie());
    add("body", "body_sailor.bmp", Sailor());
    return parts;
}

}  // namespace partgen
