// The assistant on real portraits with the OpenCV detector: the three test portraits, each in
// variations (crops, scales, mirror image, brightness), against hand-measured face regions.
#include <gtest/gtest.h>

#if QUORVALE_WITH_OPENCV

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "AssistSupport.h"
#include "assist/Rules.h"
#include "assist/WorkInTwo.h"
#include "assist/opencv/OpenCvDetector.h"
#include "image/Luma.h"
#include "image/Resample.h"
#include "image/WorkFiles.h"
#if QUORVALE_WITH_QT_DECODERS
#include "qtcodecs/QtImageDecoders.h"
#endif

namespace qv::test {
namespace {

using assist::FaceGeometry;

struct Portrait {
    const char* name;
    std::string path;
    Ellipse face;  // forehead to chin, cheek to cheek, measured by hand in photo pixels
};

std::vector<Portrait> Portraits() {
    const std::string faces = std::string(QUORVALE_TESTDATA) + "/faces/";
    return {
        {"obama", faces + "obama.jpg", {497, 257, 120, 152}},
        {"biden", faces + "biden.jpg", {570, 360, 155, 185}},
        {"astronaut", faces + "astronaut.png", {224, 130, 40, 50}},
    };
}

// A variation of a photo and where the face region goes with it.
struct Variation {
    const char* name;
    std::function<vcl::TBitmap(const vcl::TBitmap&)> picture;
    std::function<Ellipse(const Ellipse&, int w, int h)> face;
};

vcl::TBitmap Mirror(const vcl::TBitmap& b) {
    vcl::TBitmap out(b.Width(), b.Height());
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) out.SetPixel(b.Width() - 1 - x, y, b.GetPixel(x, y));
    return out;
}

vcl::TBitmap Brightness(const vcl::TBitmap& b, double gain, int offset) {
    vcl::TBitmap out = b;
    for (int y = 0; y < out.Height(); ++y) {
        std::uint8_t* row = out.ScanLine(y);
        for (std::size_t i = 0; i < out.RowBytes(); ++i) row[i] = std::uint8_t(std::clamp(int(row[i] * gain) + offset, 0, 255));
    }
    return out;
}

vcl::TBitmap Scale(const vcl::TBitmap& b, double s) {
    return ResampleBilinear(b, b.Width(), b.Height(), int(b.Width() * s), int(b.Height() * s));
}

const std::vector<Variation>& Variations() {
    static const std::vector<Variation> v = {
        {"as is", [](const vcl::TBitmap& b) { return b; }, [](const Ellipse& e, int, int) { return e; }},
        {"mirror", Mirror, [](const Ellipse& e, int w, int) { return Ellipse{w - 1 - e.cx, e.cy, e.rx, e.ry}; }},
        {"half size", [](const vcl::TBitmap& b) { return Scale(b, 0.5); },
         [](const Ellipse& e, int, int) { return Ellipse{e.cx * 0.5, e.cy * 0.5, e.rx * 0.5, e.ry * 0.5}; }},
        {"darker", [](const vcl::TBitmap& b) { return Brightness(b, 0.6, 0); }, [](const Ellipse& e, int, int) { return e; }},
        {"lighter", [](const vcl::TBitmap& b) { return Brightness(b, 0.8, 60); }, [](const Ellipse& e, int, int) { return e; }},
        // Cut a fifth off the left and a tenth off the top: the face moves off centre.
        {"cropped",
         [](const vcl::TBitmap& b) {
             return assist::CropBitmap(b, {b.Width() / 5, b.Height() / 10, b.Width(), b.Height()});
         },
         [](const Ellipse& e, int w, int h) { return Ellipse{e.cx - (w / 5), e.cy - (h / 10), e.rx, e.ry}; }},
    };
    return v;
}

struct Outcome {
    std::string name;
    double iou = 0;
    bool seedInPlace = false;
    bool partsInPlace = false;
    std::string seed;  // where it went against the face region, for the log
};

class AssistPhotos : public ::testing::Test {
protected:
    void SetUp() override {
#if QUORVALE_WITH_QT_DECODERS
        RegisterQtImageDecoders();
#else
        GTEST_SKIP() << "no JPEG or PNG reader in this build";
#endif
        // A missing portrait fails the test by name: it must never shrink the case list that the
        // shares below are counted over.
        for (const Portrait& p : Portraits()) {
            if (std::filesystem::exists(p.path)) portraits.push_back(p);
            else ADD_FAILURE() << p.name << ": " << p.path << " is missing";
        }
        if (portraits.size() != Portraits().size()) GTEST_FAIL() << "a test portrait is missing";
    }

    // Runs the rules as the assistant does after a framed open.
    Outcome Run(const std::string& name, const vcl::TBitmap& photo, const Ellipse& truthInPhoto) {
        Outcome o;
        o.name = name;
        const auto found = assist::FindFace(photo, *detector);
        if (!found) return o;
        const auto frame = assist::FrameAroundFace(photo.Width(), photo.Height(), *found);
        const vcl::TRect r = frame.value_or(vcl::TRect{0, 0, photo.Width(), photo.Height()});
        const double sx = double(kWorkWidth) / r.Width(), sy = double(kWorkHeight) / r.Height();
        // The framed open shows the head alone, its face region starting at the hairline.
        const vcl::TBitmap cropped = frame ? assist::CropBitmap(photo, r) : photo;
        const auto head = assist::HeadOnly(cropped, found->Mapped(r.Left, r.Top, 1, 1), *detector);
        const FaceGeometry g = (head ? head->face : found->Mapped(r.Left, r.Top, 1, 1)).Mapped(0, 0, sx, sy);
        const FaceGeometry outline = (head ? head->outline : found->Mapped(r.Left, r.Top, 1, 1)).Mapped(0, 0, sx, sy);
        const Ellipse truth{(truthInPhoto.cx - r.Left) * sx, (truthInPhoto.cy - r.Top) * sy, truthInPhoto.rx * sx,
                            truthInPhoto.ry * sy};
        o.iou = OutlineIoU(assist::ProposeOutline(outline, kWorkWidth, kWorkHeight), truth, kWorkWidth, kWorkHeight);

        const vcl::TBitmap crop = head ? head->picture : cropped;
        const vcl::TBitmap work = ResampleBilinear(crop, crop.Width(), crop.Height(), kWorkWidth, kWorkHeight);
        const auto threshold = assist::ProposeThreshold(work, g);
        if (threshold) {
            vcl::TBitmap binarised(kWorkWidth, kWorkHeight);
            for (int y = 0; y < kWorkHeight; ++y)
                for (int x = 0; x < kWorkWidth; ++x) {
                    const vcl::TColor c = work.GetPixel(x, y);
                    if (Luma(vcl::GetRValue(c), vcl::GetGValue(c), vcl::GetBValue(c)) <= *threshold)
                        binarised.SetPixel(x, y, vcl::clBlack);
                }
            const auto seed = assist::ProposeSeed(binarised, g);
            if (seed)
                o.seed = "seed " + std::to_string(seed->point.X) + "," + std::to_string(seed->point.Y) + (seed->darkHair ? " in dark" : " in light") +
                         ", face centre " + std::to_string(int(truth.cx)) + "," + std::to_string(int(truth.cy)) + " radii " +
                         std::to_string(int(truth.rx)) + "," + std::to_string(int(truth.ry)) + ", threshold " + std::to_string(*threshold);
            // Hair: above the forehead, within the width of the face, outside the face.
            o.seedInPlace = seed && !truth.Inside(seed->point.X, seed->point.Y) && seed->point.Y < truth.cy - 0.7 * truth.ry &&
                            std::abs(seed->point.X - truth.cx) < truth.rx;
        }
        const assist::PartCentres c = assist::PlaceParts(g, assist::PartBox::Whole(40, 25), assist::PartBox::Whole(46, 14), assist::PartBox::Whole(46, 14));
        o.partsInPlace = c.leftEye.y < truth.cy && c.rightEye.y < truth.cy && c.mouth.y > truth.cy &&
                         truth.Inside(c.leftEye.x, c.leftEye.y) && truth.Inside(c.rightEye.x, c.rightEye.y) &&
                         truth.Inside(c.mouth.x, c.mouth.y);
        return o;
    }

    std::vector<Portrait> portraits;
    std::unique_ptr<assist::FeatureDetector> detector = assist::MakeOpenCvDetector();
};

TEST_F(AssistPhotos, OutlineSeedAndPartsOnVariedPortraits) {
    std::vector<Outcome> outcomes;
    for (const Portrait& p : portraits) {
        const vcl::TBitmap photo = vcl::LoadPictureFile(p.path);
        for (const Variation& v : Variations()) {
            const vcl::TBitmap varied = v.picture(photo);
            outcomes.push_back(Run(std::string(p.name) + ", " + v.name, varied, v.face(p.face, photo.Width(), photo.Height())));
        }
    }
    int good = 0, seeds = 0, parts = 0;
    for (const Outcome& o : outcomes) {
        std::cout << "  " << o.name << ": IoU " << o.iou << (o.seedInPlace ? "" : ", seed misplaced: " + o.seed)
                  << (o.partsInPlace ? "" : ", parts misplaced") << '\n';
        good += o.iou >= 0.6;
        seeds += o.seedInPlace;
        parts += o.partsInPlace;
    }
    const int n = int(outcomes.size());
    // At least 8 in 9 of the outlines cover the face region with IoU 0.6 or more.
    EXPECT_GE(good * 9, n * 8) << good << " of " << n;
    EXPECT_GE(seeds * 9, n * 8) << seeds << " of " << n;
    EXPECT_GE(parts * 9, n * 8) << parts << " of " << n;
}

// The cascades' window sizes shared between two threads give the boxes one thread gives, and
// the mouth's hits tell the smiles (the first and third portraits) from the face at rest.
TEST_F(AssistPhotos, SearchesInTwoFindWhatOneFindsAndReadTheSmiles) {
    const std::map<std::string, bool> smiles = {{"obama", true}, {"biden", false}, {"astronaut", true}};
    struct Found {
        std::optional<FaceGeometry> face;
        std::vector<assist::FaceCandidate> faces;
        std::vector<vcl::TRect> eyes;
        assist::MouthFinding mouths;
    };
    auto search = [&](const vcl::TBitmap& photo, bool inTwo) {
        assist::SetWorkInTwo(inTwo);
        Found f;
        f.faces = detector->Faces(photo);
        f.face = assist::FindFace(photo, *detector);
        if (f.face) {
            const vcl::TRect box{int(f.face->box.x), int(f.face->box.y), int(f.face->box.x + f.face->box.w),
                                 int(f.face->box.y + f.face->box.h)};
            f.eyes = detector->Eyes(photo, box);
            f.mouths = detector->Mouths(photo, box);
        }
        assist::SetWorkInTwo(true);
        return f;
    };
    auto boxes = [](const std::vector<vcl::TRect>& v) {
        std::vector<std::array<int, 4>> out;
        for (const vcl::TRect& r : v) out.push_back({r.Left, r.Top, r.Right, r.Bottom});
        return out;
    };
    int eyesFound = 0;
    for (const Portrait& p : portraits) {
        SCOPED_TRACE(p.name);
        const vcl::TBitmap photo = vcl::LoadPictureFile(p.path);
        const Found one = search(photo, false), two = search(photo, true);
        ASSERT_TRUE(one.face && two.face);
        ASSERT_EQ(one.faces.size(), two.faces.size());
        for (std::size_t i = 0; i < one.faces.size(); ++i) {
            EXPECT_EQ(boxes({one.faces[i].box}), boxes({two.faces[i].box}));
            EXPECT_EQ(one.faces[i].votes, two.faces[i].votes);
        }
        EXPECT_EQ(boxes(one.eyes), boxes(two.eyes));
        EXPECT_EQ(boxes(one.mouths.boxes), boxes(two.mouths.boxes));
        eyesFound += !one.eyes.empty();
        EXPECT_FALSE(one.mouths.boxes.empty());
        EXPECT_EQ(one.mouths.smiling, two.mouths.smiling);
        EXPECT_EQ(two.face->smiling, smiles.at(p.name));
    }
    // The eye search's boxes were compared on a portrait where it finds some.
    EXPECT_GE(eyesFound, 1);
}

TEST_F(AssistPhotos, NoFaceInAPictureWithoutOne) {
    const vcl::TBitmap flat = MakeBitmap(400, 300, [](int x, int) { return vcl::RGBColor(std::uint8_t(x / 2), 90, 140); });
    EXPECT_FALSE(assist::FindFace(flat, *detector).has_value());
    // Tiny and oddly shaped pictures go through without a face.
    EXPECT_FALSE(assist::FindFace(vcl::TBitmap(1, 1), *detector).has_value());
    EXPECT_FALSE(assist::FindFace(vcl::TBitmap(3000, 2), *detector).has_value());
}

// Every portrait of the test folder, of every kind of person and pose (a face leaning or turned,
// a small face in a wide shot): a face is found, its middle on the hand-drawn face skin.
TEST_F(AssistPhotos, EveryTestPortraitsFaceFound) {
    const std::filesystem::path faces = std::string(QUORVALE_TESTDATA) + "/faces";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(faces))
        if (entry.path().extension() == ".jpg" || entry.path().extension() == ".png") names.push_back(entry.path().filename());
    // The folder's own list: a photo that went missing fails here rather than shrinking the run.
    EXPECT_GE(names.size(), 18u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const vcl::TBitmap photo = vcl::LoadPictureFile((faces / name).string());
        const std::string stem = std::filesystem::path(name).stem();
        const vcl::TBitmap skin = vcl::LoadPictureFile((faces / "masks" / (stem + ".skin.png")).string());
        const std::optional<FaceGeometry> face = assist::FindFace(photo, *detector);
        ASSERT_TRUE(face.has_value());
        const int x = int(face->box.cx()), y = int(face->box.cy());
        ASSERT_TRUE(skin.Contains(x, y));
        EXPECT_GT(vcl::GetGValue(skin.GetPixel(x, y)), 127) << "box middle " << x << "," << y;
    }
}

}  // namespace
}  // namespace qv::test

#endif  // QUORVALE_WITH_OPENCV
