/*
 * Carries out the cartoon steps by driving the main form and the composition window through their
 * own control events, passing a script line for each of these actions to Record. Cartoon chains
 * the steps: a photo is framed and opened, thresholded, seeded and outlined, then gallery parts
 * are stamped over the face. Handlers return no result here, so a step that fires events judges
 * success by whether a message was shown meanwhile. The steps share a cached face that holds only
 * for one revision of the source picture. Frame fills that cache with measurements from the photo,
 * and later steps use them scaled to the working size.
 */
#include "Assistant.h"

#include <cctype>
#include <filesystem>

#include "OpenedPhotos.h"
#include "TForm1.h"
#include "compose/GalleryForm.h"
#include "compose/TForm2.h"
#include "assist/Rules.h"
#include "image/SharedState.h"
#include "image/WorkFiles.h"
#include "platform/Application.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/WindowSystem.h"
#include "script/Writer.h"

namespace qv {

using namespace vcl;

namespace {
// Works on the text of the path, so symbolic links stay unresolved. On an error the path comes
// back as given.
std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}
}  // namespace

// The constant false lets a step show its message and fail in one return statement.
bool Assistant::Say(const std::string& text) {
    Application().ShowMessage(text);
    return false;
}

// The caller takes the count before acting, so a message from any handler that ran in between
// turns the result false.
bool Assistant::Quiet(std::uint64_t before) const { return Application().MessagesShown() == before; }

bool Assistant::Click(const std::string& form, const std::string& item) {
    // Recorded before the event fires, so the script keeps the click even when its handler ends in
    // a message.
    Record([&] { return script::ClickLine(form + "." + item); });
    const std::uint64_t before = Application().MessagesShown();
    Form(form).Fire(item, TEventKind::Click);
    return Quiet(before);
}

bool Assistant::Scroll(int position) {
    const std::uint64_t before = Application().MessagesShown();
    TScrollBar& bar = *form_.ScrollBar1;
    // The change handler runs only when the bar moves: from the same position, step off first.
    if (bar.Position() == position) {
        // Stepping up is used only at Min: with Min 0, position 120 goes through 119, but position
        // 0 goes through 1. Both moves are recorded, since a replay needs the detour too.
        const int aside = position > bar.Min ? position - 1 : position + 1;
        Record([&] { return script::ScrollLine("Form1.ScrollBar1", aside); });
        bar.SetPosition(aside);
        if (!Quiet(before)) return false;
    }
    Record([&] { return script::ScrollLine("Form1.ScrollBar1", position); });
    bar.SetPosition(position);
    return Quiet(before);
}

bool Assistant::MouseDown(const std::string& form, const std::string& control, int x, int y) {
    Record([&] { return script::MouseLine("down", form + "." + control, x, y); });
    const std::uint64_t before = Application().MessagesShown();
    TEventArgs args;
    args.X = x;
    args.Y = y;
    Form(form).Fire(control, TEventKind::MouseDown, args);
    return Quiet(before);
}

bool Assistant::Drag(TGalleryForm& gallery, const std::string& caption, int x, int y) {
    Record([&] { return script::DragLine(gallery.Name() + ".ListView1", caption, "Form2.Image2", x, y); });
    const std::uint64_t before = Application().MessagesShown();
    // The event arguments carry the list but no caption, so the part has to be selected before the
    // events fire.
    gallery.ListView1->Select(gallery.ListView1->IndexOf(caption));
    TEventArgs args;
    args.Source = gallery.ListView1;
    args.X = x;
    args.Y = y;
    windows_.composition.Fire("Image2", TEventKind::DragOver, args);
    // The drop reuses the arguments of the drag-over and is fired only if that handler left Accept
    // set.
    if (args.Accept) windows_.composition.Fire("Image2", TEventKind::DragDrop, args);
    return Quiet(before);
}

// Every name other than Form2 resolves to the main form, even a misspelt one.
TForm& Assistant::Form(const std::string& name) {
    if (name == "Form2") return windows_.composition;
    return form_;
}

// Needs a detector and a loaded source picture; WorkFace checks both first. A search that found
// nothing is cached too, so a faceless picture is not searched again until its revision changes.
// The pointer leads into face_, so it must not be kept across a new search or a framing.
const assist::FaceGeometry* Assistant::SourceFace() {
    const std::uint64_t revision = form_.Image1->Revision();
    if (!faceCached_ || faceRevision_ != revision) {
        face_ = assist::FindFace(form_.Image1->Picture().Bitmap(), *Detector());
        // These were measured on the earlier picture and would be wrong for the new one.
        outline_.reset();
        look_.reset();
        hairThreshold_.reset();
        faceRevision_ = revision;
        faceCached_ = true;
    }
    return face_ ? &*face_ : nullptr;
}

std::optional<assist::FaceGeometry> Assistant::WorkFace(bool outline) {
    const TBitmap* source = form_.Image1->Picture().BitmapOrNull();
    if (!source || source->Empty()) {
        Say(kNoPhotoMessage);
        return std::nullopt;
    }
    if (!Detector()) {
        Say(kNoDetectorMessage);
        return std::nullopt;
    }
    // Must run before outline_ is tested, because it drops an outline left from an earlier
    // picture.
    const assist::FaceGeometry* face = SourceFace();
    if (!face) {
        Say(kNoFaceMessage);
        return std::nullopt;
    }
    if (outline && outline_) face = &*outline_;
    // Open resamples the source pane's picture to the working size.
    return face->Mapped(0, 0, double(kWorkWidth) / source->Width(), double(kWorkHeight) / source->Height());
}

bool Assistant::Frame() { return Frame(false); }

void Assistant::CleanRoad() {
    fresh_.Bring();
    form_.State().Reset();
    form_.Restore({0, 0, form_.OpenPictureDialog1.FileName});
}

bool Assistant::Frame(bool cleanRoad) {
    if (!Detector()) return Say(kNoDetectorMessage);
    // The photo is asked for here, ahead of the form's own Open, so that it can be examined and
    // cropped before the form sees it. Cancelling returns false without a message.
    TOpenPictureDialog ask;
    ask.FileName = form_.OpenPictureDialog1.FileName;
    ask.StartAt = form_.OpenPictureDialog1.StartAt;
    if (!ask.Execute()) return false;
    const std::string photoPath = ask.FileName;
    const TBitmap photo = LoadPictureFile(photoPath);
    const std::optional<assist::FaceGeometry> face = assist::FindFace(photo, *Detector());
    if (!face) return Say(kNoFaceMessage);
    // Only once the photo is known to give a road: a cancelled cartoon leaves the work alone.
    if (cleanRoad) CleanRoad();

    const std::optional<TRect> frame = assist::FrameAroundFace(photo.Width(), photo.Height(), *face);
    // Moves the face into the crop's coordinates: x = 500 in the photo becomes 200 when the frame
    // starts at 300.
    assist::FaceGeometry cropFace = frame ? face->Mapped(frame->Left, frame->Top, 1, 1) : *face;
    std::optional<assist::HeadPicture> head =
        assist::HeadOnly(frame ? assist::CropBitmap(photo, *frame) : photo, cropFace, *Detector());
    // When the head cannot be separated, the plain crop stands in, with one face for both uses and
    // no hair threshold. Without a frame as well, the photo itself is opened.
    if (!head && frame) head = assist::HeadPicture{assist::CropBitmap(photo, *frame), cropFace, cropFace, std::nullopt};
    std::string openPath = photoPath;
    if (head) {
        openPath = HostPath(kFrameFile);
        // A work file like 1.bmp: replaced whole, not flushed to the disk as a saved picture is.
        SaveBitmapFile(head->picture, openPath, ReplaceMode::Atomic);
        cropFace = head->face;
    }
    // The script names the chosen photo and the framing command, not the work file, so a replay
    // does the framing again. The answer comes before the click that asks for it.
    Record([&] { return script::AnswerLine(AbsolutePath(photoPath)); });
    Record([&] { return script::ClickLine("Form1.AutoFrame1"); });
    const std::uint64_t before = Application().MessagesShown();
    {
        // Both objects last only for this click: one answers its dialog with the prepared file,
        // the other carries the path the user chose.
        const DialogAnswers::Next framed(Ws().Answers(), openPath, /*own=*/true);
        const ReportOpenAs chosen(photoPath);
        form_.Fire("Open1", TEventKind::Click);
    }
    if (!Quiet(before)) return false;

    // The face is known in the opened picture already.
    face_ = cropFace;
    outline_ = head ? std::optional(head->outline) : std::nullopt;
    hairThreshold_ = head ? head->hairThreshold : std::nullopt;
    // The clothing is looked for in the photo, before the framed open whitens it.
    look_ = assist::LookAtFace(photo, *face);
    // Read after the open, which changes the picture. An older revision would make SourceFace
    // search again and discard the outline, look and threshold just stored.
    faceRevision_ = form_.Image1->Revision();
    faceCached_ = true;
    report_ = AssistReport{};
    report_.photo = photoPath;
    report_.frame = frame ? *frame : TRect{0, 0, photo.Width(), photo.Height()};
    // In photo coordinates, unlike face_, which belongs to the opened picture. Edges are
    // truncated: x = 10.6 with w = 20.7 gives 10 and 31.
    report_.face = TRect{int(face->box.x), int(face->box.y), int(face->box.x + face->box.w), int(face->box.y + face->box.h)};
    return true;
}

bool Assistant::Threshold() {
    const std::optional<assist::FaceGeometry> face = WorkFace();
    if (!face) return false;
    const TBitmap* feature = form_.Image2->Picture().BitmapOrNull();
    if (!feature || feature->Empty()) return Say(kNoPhotoMessage);
    // The framed open drew the hair apart from the rest: its threshold is known.
    const std::optional<int> threshold = hairThreshold_ ? hairThreshold_ : assist::ProposeThreshold(*feature, *face);
    if (!threshold) return Say(kNoHairRoomMessage);
    report_.threshold = threshold;
    // Going through Scroll makes the change handler run even if the bar already stands at this
    // value.
    return Scroll(*threshold);
}

bool Assistant::Seed() {
    const std::optional<assist::FaceGeometry> face = WorkFace();
    if (!face) return false;
    const TBitmap* binarised = form_.Image3->Picture().BitmapOrNull();
    if (!binarised || binarised->Empty()) return Say(kNoBinarisationMessage);
    std::optional<assist::SeedProposal> seed;
    // At the framed open's own threshold the black is the hair and nothing else.
    if (hairThreshold_ && form_.ScrollBar1->Position() == *hairThreshold_)
        if (const auto inHair = assist::SeedInTheHair(*binarised, *face)) seed = assist::SeedProposal{*inHair, true};
    // Reached when no framed threshold is known, when the bar has been moved off it, or when no
    // seed was found in the hair.
    if (!seed) seed = assist::ProposeSeed(*binarised, *face);
    if (!seed) return Say(kNoHairRoomMessage);
    report_.seed = seed->point;
    return MouseDown("Form1", "Image3", seed->point.X, seed->point.Y);
}

bool Assistant::Outline() {
    const std::optional<assist::FaceGeometry> face = WorkFace(true);
    if (!face) return false;
    const TBitmap* feature = form_.Image2->Picture().BitmapOrNull();
    if (!feature || feature->Empty()) return Say(kNoPhotoMessage);
    // Computed before Button1 is clicked, from the outline geometry if the framed open left one,
    // otherwise from the face.
    const std::vector<TPoint> points = assist::ProposeOutline(*face, feature->Width(), feature->Height());
    if (!Click("Form1", "Button1")) return false;
    for (const TPoint& p : points)
        if (!MouseDown("Form1", "Image2", p.X, p.Y)) return false;
    // Set only after every point was taken without a message; Button3 then ends the run that
    // Button1 began.
    report_.outline = points;
    return Click("Form1", "Button3");
}

namespace {
// The pictures of a gallery's parts as the composition window reads them (an empty one for a
// part it cannot read).
std::vector<TBitmap> PartPictures(const TGalleryForm& gallery, const std::vector<std::string>& captions) {
    std::vector<TBitmap> pictures;
    for (const std::string& caption : captions) {
        // Added before any check, so the result keeps the length and order of the captions and an
        // unreadable part leaves an empty bitmap at its index.
        pictures.emplace_back();
        std::string extension = vcl::ExtensionOf(caption);
        for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (extension != "bmp") continue;
        try {
            pictures.back() = LoadPictureFile(HostPath(gallery.Folder() + caption));
        } catch (const EPlatformError&) {
        }
    }
    return pictures;
}
}  // namespace

bool Assistant::Parts() {
    const std::optional<assist::FaceGeometry> face = WorkFace();
    if (!face) return false;
    // A photo that was not opened by Frame has no stored look. WorkFace has just succeeded on this
    // picture, so SourceFace is not null.
    if (!look_) look_ = assist::LookAtFace(form_.Image1->Picture().Bitmap(), *SourceFace());
    // captions and pictures run in parallel: index i is the same part in both.
    struct Gallery {
        TGalleryForm* form;
        const char* name;
        assist::PartKind kind;
        std::optional<assist::PartChoice> choice;
        std::vector<std::string> captions;
        std::vector<TBitmap> pictures;
        // The picture of one of its parts (empty when it cannot be read).
        TBitmap Picture(const std::string& caption) const {
            for (std::size_t i = 0; i < captions.size(); ++i)
                if (captions[i] == caption) return pictures[i];
            return {};
        }
    };
    // The order matters: the references to eye, brow, mouth and body below pick their entries by
    // index.
    Gallery galleries[] = {{&windows_.eyes, "eye", assist::PartKind::Eye, {}, {}, {}},
                           {&windows_.eyebrows, "eyebrow", assist::PartKind::Brow, {}, {}, {}},
                           {&windows_.mouths, "mouth", assist::PartKind::Mouth, {}, {}, {}},
                           {&windows_.bodies, "body", assist::PartKind::Body, {}, {}, {}}};
    for (Gallery& g : galleries) {
        for (const TListItem& item : g.form->ListView1->Items()) g.captions.push_back(item.Caption);
        g.pictures = PartPictures(*g.form, g.captions);
        g.choice = assist::ChooseByLook(g.kind, g.captions, g.pictures, *look_);
        // If the pictures gave no choice, the captions alone decide.
        if (!g.choice) g.choice = assist::ChoosePart(g.captions);
        // A cartoon without a body is still a cartoon.
        if (!g.choice && g.kind != assist::PartKind::Body) return Say(std::string("The ") + g.name + " gallery has no parts");
    }
    report_.look = look_;
    if (!Click("Form1", "OpenForm")) return false;

    // A part is dragged in once and stamped at each of its places, centred there.
    auto bring = [&](Gallery& g, const std::string& caption, assist::PointD c) {
        return Drag(*g.form, caption, int(c.x), int(c.y));
    };
    auto stamp = [&](Gallery& g, const std::string& caption, assist::PointD c) {
        // The part in hand gives the size, so the right one must have been brought in before
        // stamping.
        const TPicture& part = windows_.composition.Image3->Picture();
        const TPoint corner = assist::StampCorner(c, part.Width(), part.Height());
        if (!MouseDown("Form2", "Image2", corner.X, corner.Y)) return false;
        report_.parts.push_back({g.name, caption, corner.X + part.Width() / 2, corner.Y + part.Height() / 2});
        return true;
    };
    // Expects the left part to be in hand already. The right one is dragged in only if it differs.
    auto pair = [&](Gallery& g, assist::PointD left, assist::PointD right) {
        if (!stamp(g, g.choice->left, left)) return false;
        if (g.choice->right != g.choice->left && !bring(g, g.choice->right, right)) return false;
        return stamp(g, g.choice->right, right);
    };
    Gallery &eye = galleries[0], &brow = galleries[1], &mouth = galleries[2], &body = galleries[3];
    // Each part's place depends on the ink of the parts round it: the eyes are placed first,
    // the brows once both are known.
    auto inHand = [&] { return assist::BoxOfPart(windows_.composition.Image3->Picture().Bitmap()); };
    // With no boxes known yet, only the eye places from this pass are stamped; the left brow's
    // place merely serves as a drop point.
    assist::PartCentres at = assist::PlaceParts(*face, {}, {}, {});
    if (!bring(eye, eye.choice->left, at.leftEye)) return false;
    const assist::PartBox eyeBox = inHand();
    if (!pair(eye, at.leftEye, at.rightEye)) return false;
    if (!bring(brow, brow.choice->left, at.leftBrow)) return false;
    const assist::PartBox leftBrowBox = inHand();
    // Measured from the gallery picture, because dragging the right brow in now would replace the
    // left one, which is still to be stamped.
    const assist::PartBox rightBrowBox =
        brow.choice->right == brow.choice->left ? leftBrowBox : assist::BoxOfPart(brow.Picture(brow.choice->right));
    at = assist::PlaceParts(*face, eyeBox, leftBrowBox, rightBrowBox);
    if (!stamp(brow, brow.choice->left, at.leftBrow)) return false;
    if (brow.choice->right != brow.choice->left && !bring(brow, brow.choice->right, at.rightBrow)) return false;
    if (!stamp(brow, brow.choice->right, at.rightBrow)) return false;
    if (!bring(mouth, mouth.choice->left, at.mouth) || !stamp(mouth, mouth.choice->left, at.mouth)) return false;
    if (!body.choice) return true;
    // The body hangs from the chin.
    const assist::PointD neck{face->centre.x, face->Chin()};
    if (!bring(body, body.choice->left, neck)) return false;
    // Half the height below the chin puts the part's top edge on it: chin 300 and height 120 give
    // a centre at 360.
    return stamp(body, body.choice->left, {neck.x, neck.y + windows_.composition.Image3->Picture().Height() / 2.0});
}

bool Assistant::Cartoon() {
    // Each step works on what the earlier ones left in the panes, so the order is fixed. The first
    // false ends the chain, and nothing here undoes the steps already done.
    return Frame(true) && Threshold() && Seed() && Click("Form1", "Button2") && Outline() && Click("Form1", "N2") &&
           Click("Form1", "N3") && Click("Form1", "N4") && Parts();
}

}  // namespace qv
