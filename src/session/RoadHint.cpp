/*
 * Works out what to tell the person at the window: the next step towards a finished cartoon, why a
 * command changed nothing, and what was saved. No progress is stored; the small tests at the top
 * read the panes, edit boxes and outline points afresh, and RoadHintPhrase asks them in the order
 * of the work. An empty Phrase means there is nothing to say, which callers inside the code use to
 * move on to the next test. Only reading is done, but several tests may scan a whole picture on
 * each call.
 */
#include "RoadHint.h"

#include <cstdlib>
#include <map>
#include <vector>

#include "app/TForm1.h"
#include "compose/TForm2.h"
#include "face/BezierOutline.h"
#include "face/OutlinePoints.h"
#include "face/SkinFill.h"
#include "image/Luma.h"

namespace qv {

using namespace vcl;

namespace {

// The whole text has to be used up by strtol: "12" and "-3" pass, "12a" does not. The empty text
// is refused first, because strtol would stop at its end and look like success.
bool IsInteger(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtol(s.c_str(), &end, 10);
    return *end == '\0';
}

bool HasPicture(const TImage& pane) {
    const TBitmap* b = pane.Picture().BitmapOrNull();
    return b && !b->Empty();
}

bool AllWhite(const TImage& pane) {
    const TBitmap* b = pane.Picture().BitmapOrNull();
    // A pane without a bitmap counts as white, so the hint to put the hair on the face also
    // appears before anything has been drawn there.
    if (!b) return true;
    for (int y = 0; y < b->Height(); ++y) {
        const std::uint8_t* p = b->ScanLine(y);
        for (std::size_t i = 0; i < b->RowBytes(); ++i)
            if (p[i] != 255) return false;
    }
    return true;
}

bool OutlineClosed(const SharedState& s) {
    const int n = s.OutlineCount;
    // At least two points are needed, as a single point would equal itself and pass for a closed
    // outline. The upper bound is tested before n - 1 is used as an index.
    return n >= 2 && n <= kOutlineCapacity && s.OutlinePoints[0] == s.OutlinePoints[std::size_t(n - 1)];
}

bool SkinFilled(const TImage& result, const SharedState& s) {
    const int n = s.OutlineCount;
    if (n <= 0 || n > kOutlineCapacity || !HasPicture(result)) return false;
    // Samples one pixel, at the mean of the outline points, and does not check the whole face. A
    // closed outline counts its start twice: (10,10), (30,10), (20,40), (10,10) add up to 70 and
    // 70, and 70 / 4 gives the pixel (17, 17).
    long long sx = 0, sy = 0;
    for (int i = 0; i < n; ++i) {
        sx += s.OutlinePoints[std::size_t(i)].X;
        sy += s.OutlinePoints[std::size_t(i)].Y;
    }
    return result.Picture().BitmapOrNull()->GetPixel(int(sx / n), int(sy / n)) == face::kSkinColor;
}

// The binarised pane holds the threshold of the feature pane as it is now (the outline's red
// segments drawn on it since are left out): not so after an Open, a reload or a command on it.
bool BinarisedFromFeature(const TImage& feature, const TImage& binarised, int threshold) {
    const TBitmap* f = feature.Picture().BitmapOrNull();
    const TBitmap* b = binarised.Picture().BitmapOrNull();
    // The sizes must agree before the rows are walked side by side with one width and height.
    if (!f || !b || f->Width() != b->Width() || f->Height() != b->Height()) return false;
    for (int y = 0; y < f->Height(); ++y) {
        const std::uint8_t* fp = f->ScanLine(y);
        const std::uint8_t* bp = b->ScanLine(y);
        // Both panes are read as three bytes a pixel in the order blue, green, red, hence index 2
        // for red.
        for (int x = 0; x < f->Width(); ++x, fp += 3, bp += 3) {
            if (RGBColor(fp[2], fp[1], fp[0]) == face::kOutlineSegmentColor) continue;
            // Strictly above the threshold is white: with a threshold of 90, luma 90 must be black
            // and 91 white. All three bytes have to match, so one differing pixel means the pane
            // is out of date.
            const std::uint8_t want = Luma(fp[2], fp[1], fp[0]) > threshold ? 255 : 0;
            if (bp[0] != want || bp[1] != want || bp[2] != want) return false;
        }
    }
    return true;
}

// No: there is no picture, or some byte is neither 0 nor 255. Nothing: every byte is 255. Yes: at
// least one byte is 0 and the rest are 255.
enum class Grown { No, Nothing, Yes };

// Region Grow leaves its region black on white in the work pane; an Open puts the photo there.
Grown GrownRegion(const TImage& work) {
    const TBitmap* b = work.Picture().BitmapOrNull();
    if (!b || b->Empty()) return Grown::No;
    bool black = false;
    for (int y = 0; y < b->Height(); ++y) {
        const std::uint8_t* p = b->ScanLine(y);
        for (std::size_t i = 0; i < b->RowBytes(); ++i) {
            if (p[i] != 0 && p[i] != 255) return Grown::No;
            black = black || p[i] == 0;
        }
    }
    return black ? Grown::Yes : Grown::Nothing;
}

bool PixelIs(const TImage& pane, const TPoint& at, TColor colour) {
    const TBitmap* b = pane.Picture().BitmapOrNull();
    // The bounds are tested before GetPixel, since an outline point may lie outside the picture
    // the pane holds now.
    return b && at.X >= 0 && at.Y >= 0 && at.X < b->Width() && at.Y < b->Height() && b->GetPixel(at.X, at.Y) == colour;
}

// Outline clicks draw red segments on the feature pane from the first point on; a feature pane
// without them (a new photo) does not belong to these points.
bool OutlineOnFeature(const TImage& feature, const SharedState& s) {
    const int n = s.OutlineCount;
    // With fewer than two points, or the first two alike, there is no segment to look for, and the
    // points are taken to belong to the picture.
    if (n < 2 || n > kOutlineCapacity || s.OutlinePoints[0] == s.OutlinePoints[1]) return true;
    return PixelIs(feature, s.OutlinePoints[0], face::kOutlineSegmentColor);
}

// Empty when the outline is closed and the next step can be offered. Points from another picture
// are reported before that test, so a closed outline left over from an earlier photo does not
// count as done.
Phrase OutlineHint(const TForm1& f, const SharedState& s) {
    const int n = s.OutlineCount;
    if (n <= 0) return Words("Click round the face on the feature pane");
    if (!OutlineOnFeature(*f.Image2, s))
        return Words("Press Clear arrays: the outline points were clicked on another picture");
    if (OutlineClosed(s)) return {};
    if (n < 3)
        return Words("Go on clicking round the face on the feature pane (%1 so far)",
                     {n == 1 ? Words("1 point") : Words("%1 points", {Verbatim(std::to_string(n))})});
    return Words("Click more points round the face, or press Connect back to close the outline");
}

// The first unmet step decides the hint, so the order of the tests is the order of the work.
// Moving one changes which advice wins when several steps are open.
Phrase RoadHintPhrase(const TForm1& f, const TForm2& f2, const SharedState& s) {
    if (!HasPicture(*f.Image2)) return Words("Open a photograph: File > Open image");
    if (!BinarisedFromFeature(*f.Image2, *f.Image3, f.ScrollBar1->Position()))
        return Words("Move the threshold until the hair is black");
    // The work pane is examined only while Edit6 reads GOGO; otherwise a black and white picture
    // there would be taken for a grown region. If it reads GOGO but the pane holds other colours,
    // the result is No, and since GOGO is not an integer the person is asked to click the hair
    // again.
    const Grown grown = f.Edit6->Text() == "GOGO" ? GrownRegion(*f.Image5) : Grown::No;
    if (grown == Grown::Nothing)
        return Words("Region Grow found no dark area: click the black hair on the binarised picture");
    if (grown == Grown::No && !(IsInteger(f.Edit6->Text()) && IsInteger(f.Edit7->Text())))
        return Words("Click the hair on the binarised picture");
    if (grown == Grown::No) return Words("Press Region Grow");
    // A closed outline gives an empty phrase here and lets the later steps be tested.
    if (Phrase outline = OutlineHint(f, s); !outline.Empty()) return outline;
    if (!HasPicture(*f.Image4)) return Words("Draw the face: Second-stage processing > Bezier curve");
    if (!SkinFilled(*f.Image4, s)) return Words("Fill the face: Action > Fill with skin colour");
    if (AllWhite(*f2.Image2)) return Words("Put the hair on the face: Second-stage processing > Combine face with hair");
    if (!f2.Visible()) return Words("Open the composition window: Second-stage processing > Open composition window");
    if (!HasPicture(*f2.Image3)) return Words("Drag an eye, eyebrow, mouth or body from a gallery onto the cartoon");
    return Words("Click the cartoon to stamp the part; the composition window's File > Save image (Ctrl+S) saves it");
}

}  // namespace

std::string RoadHint(const TForm1& f, const TForm2& f2, const SharedState& s) { return Render(RoadHintPhrase(f, f2, s)); }

// Meant to be asked once an event is known to have changed nothing; it does not check that itself.
// It matches the event with a state that would explain it and returns an empty phrase when none
// fits.
Phrase WhyNothingChanged(const TForm& form, const std::string& target, TEventKind kind, const TForm1& f,
                         const SharedState& s) {
    const std::string ref = form.Name() + "." + target;
    const bool photo = HasPicture(*f.Image5) || HasPicture(*f.Image2);
    if (kind == TEventKind::Click) {
        if (ref == "Form1.Button3" && s.OutlineCount == 0) return Words("there are no outline points to close");
        if (ref == "Form1.Button1" && s.OutlineCount == 0 && f.ListBox1->Items().empty())
            return Words("the outline is already empty");
        if (ref == "Form1.Undo1" && f.Remembered().openFileName.empty()) return Words("no photograph has been opened yet");
        if ((ref == "Form1.N2" || ref == "Form1.N3") && s.OutlineCount == 0) return Words("there are no outline points");
        if (!photo && (ref == "Form1.ColorReverse1" || ref == "Form1.GrayScale1" || ref == "Form1.LPF1" ||
                       ref == "Form1.SkinColorSegmentation1" || ref == "Form1.YCbCr1"))
            return Words("no photograph is open");
    }
    // No state is looked at here, so the words hold only if the press really left everything as it
    // was.
    if (kind == TEventKind::MouseDown && ref == "Form2.Image2") return Words("no part has been dropped on the cartoon yet");
    if (kind == TEventKind::MouseDown && ref == "Form1.Image2" && s.OutlineCount >= kOutlineCapacity)
        return Words("the outline is full");
    return {};
}

Phrase FoundNothing(const TForm& form, const std::string& target, TEventKind kind, const TForm1& f) {
    // Reads the work pane as it stands, so it has to be asked after Region Grow has run. An
    // all-white pane is the sign that nothing was grown.
    if (kind == TEventKind::Click && form.Name() == "Form1" && target == "Button2" && GrownRegion(*f.Image5) == Grown::Nothing)
        return Words("no dark area round the seed, nothing was grown");
    return {};
}

// Empty for a target that is not one of these three save commands.
Phrase SavedWhat(const TForm& form, const std::string& target) {
    const std::string ref = form.Name() + "." + target;
    if (ref == "Form1.Save1") return Words("the binarised picture");
    if (ref == "Form1.N1") return Words("the selection");
    if (ref == "Form2.SaveEachImage1") return Words("the cartoon");
    return {};
}

}  // namespace qv
