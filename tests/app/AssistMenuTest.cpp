// The assistant's menu in the headless windows, with a detector that finds drawn faces by
// colour: each item feeds the ordinary commands, says so when it cannot, and its recording
// replays to the same pictures.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "AssistSupport.h"
#include "app/TForm1.h"
#include "assist/Rules.h"
#include "batch/BatchRunner.h"
#include "image/Resample.h"
#include "image/SharedState.h"
#include "platform/Application.h"

namespace qv::test {
namespace {

using vcl::TEventKind;

// The galleries hold four part files in all: one eye, two eyebrows and one mouth. The detector is
// a member, so it is constructed before SetUp starts the windows, and a test that needs another
// one, or none, replaces it through assist::SetDetector.
class AssistMenu : public HeadlessWindows {
protected:
    void SetUp() override {
        // Small galleries, made before start-up reads them.
        MakeGallery("D:\\eye\\", {{"eye.bmp", 20, 12}});
        MakeGallery("D:\\eyebrow\\", {{"brow_left.bmp", 24, 6}, {"brow_right.bmp", 24, 6}});
        MakeGallery("D:\\mouth\\", {{"mouth.bmp", 30, 10}});
        HeadlessWindows::SetUp();
        photo = (root.Path() / "photo.bmp").string();
    }

    struct PartFile {
        const char* name;
        int w, h;
    };
    // Each part is a filled block with a white margin two pixels wide. The 24 x 6 brow, for
    // example, is filled in columns 2 to 21 and rows 2 to 3, so its centre (12, 3) has the fill
    // colour. The cartoon test relies on this when it looks for that colour at the centres of the
    // stamped parts.
    void MakeGallery(const std::string& folder, std::vector<PartFile> parts) {
        root.MakeFolder(folder);
        for (const PartFile& p : parts)
            WriteBmp(MakeBitmap(p.w, p.h, [&](int x, int y) {
                         return x > 1 && y > 1 && x < p.w - 2 && y < p.h - 2 ? vcl::RGBColor(10, 10, 120) : vcl::clWhite;
                     }),
                     root.Host(folder) + p.name);
    }

    // A failed ASSERT leaves only this helper, not the test that called it, so the item's name is
    // added to tell which click went wrong.
    void Click(const char* item) { ASSERT_TRUE(Form1->Fire(item, TEventKind::Click)) << item; }

    // The prefix lets one comparison check both the wording and whether the message was shown as
    // an error.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& m : ws.messages) out.push_back((m.isError ? "error: " : "") + m.text);
        return out;
    }

    // A pane without a bitmap gives an empty one, so a comparison with it fails in the ordinary
    // way instead of reading through null.
    static vcl::TBitmap PaneBitmap(const vcl::TImage& pane) {
        const vcl::TBitmap* b = pane.Picture().BitmapOrNull();
        return b ? *b : vcl::TBitmap();
    }

    // A 640 x 480 photo with a face of 64 x 84 pixels a little right of the middle.
    static constexpr Ellipse kFace{350, 230, 32, 42};
    DetectorScope detector{std::make_unique<SkinKeyDetector>()};
    std::string photo;
};

TEST_F(AssistMenu, ItemsFollowTheOtherMenus) {
    const auto& bar = Form1->Menu()->Items;
    ASSERT_FALSE(bar.empty());
    // After the other command menus; the Edit menu closes the bar.
    ASSERT_GE(bar.size(), 2u);
    EXPECT_EQ(bar.back()->Name, "EditMenu1");
    const vcl::TMenuItem& last = *bar[bar.size() - 2];
    EXPECT_EQ(last.Caption, "自動");
    std::vector<std::string> names, captions;
    for (const auto& item : last.Items) {
        names.push_back(item->Name);
        captions.push_back(item->Caption);
        // An item can be in the menu with no handler behind its name, which the lists of names and
        // captions below would not show.
        EXPECT_TRUE(Form1->Handles(item->Name, TEventKind::Click)) << item->Name;
    }
    // Whole lists are compared, so an added, missing or moved item fails as well. The names matter
    // beyond the menu: scripts and recordings click them, as in Form1.AutoFrame1.
    EXPECT_EQ(names, (std::vector<std::string>{"AutoFrame1", "AutoThreshold1", "AutoSeed1", "AutoOutline1", "AutoParts1",
                                               "AutoCartoon1"}));
    EXPECT_EQ(captions, (std::vector<std::string>{"取臉開檔", "自動閥值", "自動種子", "自動輪廓", "自動五官", "一鍵卡通"}));
}

TEST_F(AssistMenu, StepsWithoutAPhotoSaySoAndChangeNothing) {
    for (const char* item : {"AutoThreshold1", "AutoSeed1", "AutoOutline1", "AutoParts1"}) {
        // Cleared for each item, so that the comparison below asks for exactly one message from
        // each of the four.
        ws.messages.clear();
        Click(item);
        EXPECT_EQ(Texts(), std::vector<std::string>{kNoPhotoMessage}) << item;
    }
    EXPECT_EQ(Form1->ScrollBar1->Position(), 0);
    // Edit6 still has its start-up text; a completed cartoon leaves GOGO there, so a step that
    // went ahead in spite of its message would be noticed.
    EXPECT_EQ(Form1->Edit6->Text(), "Edit6");
    EXPECT_TRUE(Form1->ListBox1->Items().empty());
    EXPECT_EQ(State().OutlineCount, 0);
    EXPECT_FALSE(Form2->Visible());
    EXPECT_TRUE(Form1->Image3->Picture().IsEmpty());
}

TEST_F(AssistMenu, StepsWithoutADetectorSaySo) {
    // Takes away the detector the fixture installed. The photo is only a path here, with no file
    // written to it, so the two expected messages cannot come from its content.
    assist::SetDetector(nullptr);
    ws.QueueAnswer(photo);
    Click("AutoFrame1");
    Click("AutoCartoon1");
    EXPECT_EQ(Texts(), (std::vector<std::string>{kNoDetectorMessage, kNoDetectorMessage}));
    EXPECT_TRUE(Form1->Image1->Picture().IsEmpty());
}

TEST_F(AssistMenu, FrameOpensTheCropAsOpenWouldAndReloadBringsItBack) {
    WriteBmp(DrawPortrait(640, 480, kFace), photo);
    ws.QueueAnswer(photo);
    Click("AutoFrame1");
    EXPECT_TRUE(Texts().empty());
    const vcl::TBitmap source = PaneBitmap(*Form1->Image1);
    // A crop of the working shape round the face, smaller than the photo.
    ASSERT_LT(source.Width(), 640);
    // The working shape is 212 x 160, a ratio of 1.325. The crop has whole pixels for its sides,
    // so the ratio can only be met to within rounding.
    EXPECT_NEAR(double(source.Width()) / source.Height(), 212.0 / 160.0, 0.01);
    EXPECT_GE(source.Width(), 2 * kFace.rx);
    // Opened as Open opens a photo: the resample in the feature pane, the work image and 1.bmp.
    const vcl::TBitmap resampled = ResampleBilinear(source, source.Width(), source.Height(), 212, 160);
    EXPECT_TRUE(SamePixels(PaneBitmap(*Form1->Image2), resampled));
    EXPECT_TRUE(SamePixels(PaneBitmap(*Form1->Image5), resampled));
    EXPECT_TRUE(SamePixels(vcl::LoadPictureFile(root.Host("D:\\RG\\1.bmp")), resampled));
    // Reload brings back the crop, not the photo.
    Form1->Image1->SetPicture(vcl::TBitmap(5, 5));
    Click("Undo1");
    EXPECT_TRUE(SamePixels(PaneBitmap(*Form1->Image1), source));
}

TEST_F(AssistMenu, FrameOpensAPhotoTheFaceFillsWhole) {
    // The face covers rows 37 to 153 of 160, which leaves no room for a smaller frame, and the
    // photo already has the working size. The pane must therefore hold the file's own pixels,
    // uncropped.
    const Ellipse big{106, 95, 45, 58};
    WriteBmp(DrawPortrait(212, 160, big), photo);
    ws.QueueAnswer(photo);
    Click("AutoFrame1");
    EXPECT_TRUE(Texts().empty());
    EXPECT_TRUE(SamePixels(PaneBitmap(*Form1->Image1), vcl::LoadPictureFile(photo)));
    EXPECT_EQ(Form1->OpenPictureDialog1.FileName, photo);
}

TEST_F(AssistMenu, FrameWithoutAFaceOrCancelledChangesNothing) {
    // Only red varies, while green and blue stay at 100. The cast wraps at 256, so columns 256 to
    // 299 start again from red 0.
    WriteBmp(MakeBitmap(300, 200, [](int x, int) { return vcl::RGBColor(std::uint8_t(x), 100, 100); }), photo);
    ws.QueueAnswer(photo);
    Click("AutoFrame1");
    EXPECT_EQ(Texts(), std::vector<std::string>{kNoFaceMessage});
    // No value stands for a dialog that was cancelled. The messages are not cleared in between, so
    // a count that is still 1 shows that cancelling says nothing.
    ws.QueueAnswer(std::nullopt);
    Click("AutoFrame1");
    EXPECT_EQ(Texts().size(), 1u);
    EXPECT_TRUE(Form1->Image1->Picture().IsEmpty());
    EXPECT_TRUE(Form1->OpenPictureDialog1.FileName.empty());
    // A successful framed open writes 1.bmp, as the crop test checks, so its absence shows that
    // neither attempt got that far.
    EXPECT_FALSE(std::filesystem::exists(root.Host("D:\\RG\\1.bmp")));
}

TEST_F(AssistMenu, FrameOfAnUnreadableFileShowsTheReadersError) {
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before the click reads it.
    std::ofstream(photo) << "not a picture";
    ws.QueueAnswer(photo);
    Click("AutoFrame1");
    EXPECT_EQ(Texts(), std::vector<std::string>{"error: Bitmap image is not valid."});
    EXPECT_TRUE(Form1->Image1->Picture().IsEmpty());
}

TEST_F(AssistMenu, CartoonRunsTheWholeRoad) {
    WriteBmp(DrawPortrait(640, 480, kFace), photo);
    ws.QueueAnswer(photo);
    Click("AutoCartoon1");
    EXPECT_TRUE(Texts().empty());
    const AssistReport& r = Form1->Assist().Report();
    // Both are optional and are dereferenced below, so the test has to stop here when either is
    // missing.
    ASSERT_TRUE(r.threshold && r.seed);
    EXPECT_EQ(Form1->ScrollBar1->Position(), *r.threshold);
    EXPECT_EQ(Form1->Edit6->Text(), "GOGO");
    EXPECT_EQ(Form1->Edit7->Text(), std::to_string(r.seed->Y));
    EXPECT_EQ(Form1->ListBox1->Items().size(), 12u);
    EXPECT_EQ(State().OutlineCount, 13);
    EXPECT_TRUE(Form2->Visible());
    // The hair region is black in the work image at the seed; the parts are stamped on the
    // cartoon at their centres.
    EXPECT_EQ(PaneBitmap(*Form1->Image5).GetPixel(r.seed->X, r.seed->Y), vcl::clBlack);
    // Five stamps from four gallery files, so at least one file is used twice. The assertion also
    // guards the fixed indices 2 and 3 below, which are the brows.
    ASSERT_EQ(r.parts.size(), 5u);
    const vcl::TBitmap cartoon = PaneBitmap(*Form2->Image2);
    for (const AssistReport::Part& p : r.parts)
        EXPECT_EQ(cartoon.GetPixel(p.cx, p.cy), vcl::RGBColor(10, 10, 120)) << p.gallery << " " << p.name;
    EXPECT_EQ(r.parts[2].name, "brow_left.bmp");
    EXPECT_EQ(r.parts[3].name, "brow_right.bmp");
    // The file called left must also land left of the other in the picture; the names alone would
    // not reveal two swapped positions.
    EXPECT_LT(r.parts[2].cx, r.parts[3].cx);
}

TEST_F(AssistMenu, ItemsOneByOneGiveTheSameCartoonAsOneStep) {
    WriteBmp(DrawPortrait(640, 480, kFace), photo);
    ws.QueueAnswer(photo);
    Click("AutoCartoon1");
    const vcl::TBitmap oneStep = PaneBitmap(*Form2->Image2);

    // The windows go first, then the shared state, and only then do new windows start, so the
    // second run inherits nothing from the first in memory. The photo and the galleries stay on
    // disk.
    windows.reset();
    ResetState();
    windows = StartUp("quorvale");
    ws.QueueAnswer(photo);
    // Four ordinary items are clicked among the Auto ones, and the order counts. The one-step item
    // is thus held to the whole sequence, not just to the Auto steps.
    for (const char* item : {"AutoFrame1", "AutoThreshold1", "AutoSeed1", "Button2", "AutoOutline1", "N2", "N3", "N4",
                             "AutoParts1"})
        Click(item);
    EXPECT_TRUE(Texts().empty());
    EXPECT_TRUE(SamePixels(PaneBitmap(*Form2->Image2), oneStep));
}

TEST_F(AssistMenu, ScriptedCartoonAfterAnotherPhotoEqualsTheCartoonMadeAlone) {
    const std::string other = (root.Path() / "other.bmp").string();
    WriteBmp(DrawPortrait(640, 480, kFace), photo);
    WriteBmp(DrawPortrait(600, 500, {220, 260, 40, 52}, vcl::RGBColor(20, 20, 20)), other);
    // The lambda holds windows by reference and reads it at each call, so it runs on the new
    // windows after the restart below.
    auto run = [&](const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out, err;
        EXPECT_EQ(RunBatchScript(in, out, err, *windows, ws), 0) << err.str();
    };
    run("answer " + photo + "\nclick Form1.AutoCartoon1\n");
    const vcl::TBitmap cartoon = PaneBitmap(*Form2->Image2), face = PaneBitmap(*Form1->Image4);

    windows.reset();
    ResetState();
    windows = StartUp("quorvale");
    // The other photo differs in size and in the place of its face, so an outline, seed or skin
    // left over from it would show in the second cartoon. Each answer stands before the click that
    // asks for it.
    run("answer " + other + "\nclick Form1.AutoCartoon1\nanswer " + photo + "\nclick Form1.AutoCartoon1\n");
    EXPECT_TRUE(Texts().empty());
    EXPECT_TRUE(SamePixels(PaneBitmap(*Form2->Image2), cartoon));
    EXPECT_TRUE(SamePixels(PaneBitmap(*Form1->Image4), face));
}

// The finder by colour that also cuts: what its first guess calls head is head.
class CuttingSkinKey : public SkinKeyDetector {
public:
    std::vector<std::uint8_t> Segment(const vcl::TBitmap&, const std::vector<assist::Guess>& guess) override {
        // One entry for each guess, 1 for SureIn and LikelyIn and 0 for the rest. The picture is
        // ignored, so the result depends on the first guess alone.
        std::vector<std::uint8_t> side(guess.size());
        for (std::size_t i = 0; i < guess.size(); ++i)
            side[i] = guess[i] == assist::Guess::SureIn || guess[i] == assist::Guess::LikelyIn;
        return side;
    }
};

// The outline goes round the skin the framed open found, its right cheek in a grey shade that
// the detector's face leaves out; a plain Open of another photo forgets that skin.
TEST_F(AssistMenu, OutlineFollowsTheFramedSkinUntilAnotherPhotoIsOpened) {
    assist::SetDetector(std::make_unique<CuttingSkinKey>());
    // A half width of 32 * 1.25 = 40 instead of 32: the right edge moves from column 382 to 390,
    // while the height stays the same.
    const Ellipse wider{kFace.cx, kFace.cy, kFace.rx * 1.25, kFace.ry};
    const vcl::TBitmap drawn = DrawPortrait(640, 480, kFace);
    // The skin less the same amount in each channel: its colour differences unchanged.
    const vcl::TColor shade = vcl::RGBColor(224 - 60, 172 - 60, 140 - 60);
    WriteBmp(MakeBitmap(640, 480,
                        [&](int x, int y) {
                            // Only the strip between the two ellipses, right of the centre and
                            // below y = 230 - 0.2 * 42 = 221.6, that is from row 222 down. The
                            // left side stays as drawn and serves as the control.
                            const bool cheek = wider.Inside(x, y) && !kFace.Inside(x, y) && x > kFace.cx &&
                                               y > kFace.cy - 0.2 * kFace.ry;
                            return cheek ? shade : drawn.GetPixel(x, y);
                        }),
             photo);
    ws.QueueAnswer(photo);
    Click("AutoFrame1");
    Click("AutoOutline1");
    ASSERT_TRUE(Texts().empty());
    // Face and frame are worked out again from the same file and detector, because the outline is
    // in work image pixels and the crop's place in the photo is needed to compare the two.
    const auto face = assist::FindFace(vcl::LoadPictureFile(photo), *assist::Detector());
    ASSERT_TRUE(face.has_value());
    const auto frame = assist::FrameAroundFace(640, 480, *face);
    ASSERT_TRUE(frame.has_value());
    const double sx = 212.0 / frame->Width();
    auto workX = [&](double x) { return (x - frame->Left) * sx; };
    // The right cheek point (fourth) reaches well into the shade, the left one (tenth) stays.
    std::vector<vcl::TPoint> outline = Form1->Assist().Report().outline;
    ASSERT_EQ(outline.size(), 12u);
    // 1.15 * 32 = 36.8, so the point must lie beyond photo column 386.8: outside the detector's
    // face, which ends at 382, yet inside the shade, which ends at 390.
    EXPECT_GT(outline[3].X, workX(kFace.cx + 1.15 * kFace.rx));
    EXPECT_NEAR(outline[9].X, workX(kFace.cx - kFace.rx), 2.5);

    const std::string other = (root.Path() / "other.bmp").string();
    const vcl::TBitmap plain = DrawPortrait(600, 500, {220, 260, 40, 52});
    WriteBmp(plain, other);
    ws.QueueAnswer(other);
    Click("Open1");
    Click("AutoOutline1");
    ASSERT_TRUE(Texts().empty());
    const auto otherFace = assist::FindFace(plain, *assist::Detector());
    ASSERT_TRUE(otherFace.has_value());
    // With no skin to follow, the outline is the one proposed from the face alone. A plain open
    // squeezes the whole photo into the work image, so the axes scale differently: 212/600 is
    // about 0.353 and 160/500 is 0.32.
    EXPECT_EQ(Form1->Assist().Report().outline,
              assist::ProposeOutline(otherFace->Mapped(0, 0, 212.0 / 600, 160.0 / 500), 212, 160));
}

TEST_F(AssistMenu, RecordingReplaysToTheSamePictures) {
    WriteBmp(DrawPortrait(640, 480, kFace), photo);
    std::vector<std::string> lines;
    // The recorder gets a pointer to this local vector, which must outlive the recording; it does,
    // as the windows are reset while the vector still exists.
    Form1->Assist().SetRecording(&lines);
    ws.QueueAnswer(photo);
    Click("AutoCartoon1");
    const vcl::TBitmap cartoon = PaneBitmap(*Form2->Image2), face = PaneBitmap(*Form1->Image4);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "answer " + photo);
    // One click on AutoCartoon1 is recorded as the steps it takes, beginning with AutoFrame1, not
    // as itself.
    EXPECT_EQ(lines[1], "click Form1.AutoFrame1");

    windows.reset();
    ResetState();
    windows = StartUp("quorvale");
    std::string script;
    // The recorded answer line supplies the photo, so none is queued by hand for the replay.
    for (const std::string& l : lines) script += l + "\n";
    std::istringstream in(script);
    std::ostringstream out, err;
    EXPECT_EQ(RunBatchScript(in, out, err, *windows, ws), 0) << err.str();
    EXPECT_TRUE(SamePixels(PaneBitmap(*Form2->Image2), cartoon));
    EXPECT_TRUE(SamePixels(PaneBitmap(*Form1->Image4), face));
}

TEST_F(AssistMenu, PartsWithAnEmptyGallerySaySoAndStampNothing) {
    std::filesystem::remove_all(root.Host("D:\\mouth\\"));
    // Galleries are read at start-up, so windows that are already running would still know the
    // removed one.
    windows.reset();
    ResetState();
    windows = StartUp("quorvale");
    WriteBmp(DrawPortrait(640, 480, kFace), photo);
    ws.QueueAnswer(photo);
    Click("AutoFrame1");
    const vcl::TBitmap before = PaneBitmap(*Form2->Image2);
    Click("AutoParts1");
    // The eye and eyebrow galleries are still filled, yet nothing may be stamped: one empty
    // gallery has to stop the step before its first stamp, not halfway.
    EXPECT_EQ(Texts(), std::vector<std::string>{"The mouth gallery has no parts"});
    EXPECT_FALSE(Form2->Visible());
    EXPECT_TRUE(SamePixels(PaneBitmap(*Form2->Image2), before));
}

TEST_F(AssistMenu, ThresholdStepsOffTheSamePositionSoTheBinarisationRuns) {
    WriteBmp(DrawPortrait(640, 480, kFace), photo);
    ws.QueueAnswer(photo);
    Click("AutoFrame1");
    Click("AutoThreshold1");
    const int t = Form1->ScrollBar1->Position();
    // A new picture at the same threshold: the bar must fire again for the new binarisation.
    std::filesystem::remove(root.Host("d:\\RG\\3.bmp"));
    Click("AutoThreshold1");
    EXPECT_EQ(Form1->ScrollBar1->Position(), t);
    EXPECT_TRUE(std::filesystem::exists(root.Host("d:\\RG\\3.bmp")));
    EXPECT_TRUE(Texts().empty());
}

}  // namespace
}  // namespace qv::test
