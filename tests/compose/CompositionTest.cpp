/*
 * Drives the composition window by firing events at its controls, with real picture files in a
 * temporary data root and a headless window system that records messages. A drag from a gallery
 * list loads a part into Form2->Image3, a mouse press on Form2->Image2 stamps that part onto the
 * cartoon, and the save command writes the cartoon to the path queued as the dialog's answer.
 * Tests therefore drag before they stamp, then judge the outcome by pixels, pane sizes, files and
 * recorded messages. The last test takes the same road through a batch script.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/WindowSet.h"
#include "batch/BatchRunner.h"
#include "image/SharedState.h"
#include "platform/BmpCodec.h"
#include "platform/FileBytes.h"
#include "platform/HeadlessWindowSystem.h"
#include "platform/Picture.h"
#include "TestSupport.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using vcl::RGBColor;
using vcl::TBitmap;
using vcl::TColor;
using vcl::TEventArgs;
using vcl::TEventKind;

// Green does not occur in OutlinedPart, so on a cartoon painted green every pixel a stamp writes
// can be told from one it leaves alone.
const TColor kWhite = RGBColor(255, 255, 255), kBlack = RGBColor(0, 0, 0), kRed = RGBColor(255, 0, 0),
             kGreen = RGBColor(0, 160, 0), kBlue = RGBColor(0, 0, 255);

// A 12 x 8 part: black outline, red inside, the bottom-left corner white (background).
TBitmap OutlinedPart() {
    // The corner test has to come first: (0, 7) also lies on the left and bottom edges, and the
    // outline test would make it black.
    return test::MakeBitmap(12, 8, [](int x, int y) {
        if (x == 0 && y == 7) return kWhite;
        if (x == 0 || y == 0 || x == 11 || y == 7) return kBlack;
        return kRed;
    });
}

// The windows as start-up builds them, over a data root holding a few parts.
class Composition : public ::testing::Test {
protected:
    // The part files must be on disk and the window system installed before StartUp, because the
    // galleries are scanned while the windows are being built. ResetState comes first, since the
    // shared state outlives a single test in the same process.
    void SetUp() override {
        ResetState();
        for (const char* g : {"D:\\eye\\", "D:\\eyebrow\\", "D:\\mouth\\", "D:\\body\\"}) root_.MakeFolder(g);
        // The same name in two galleries with different pictures: the drop must pick the folder.
        test::WriteBmp(test::MakeBitmap(30, 20, [](int, int) { return kBlue; }), root_.Host("D:\\eye\\part.bmp"));
        test::WriteBmp(OutlinedPart(), root_.Host("D:\\body\\part.bmp"));
        test::WriteBmp(test::MakeBitmap(300, 260, [](int x, int) { return x < 150 ? kGreen : kWhite; }),
                       root_.Host("D:\\body\\wide.bmp"));
        // Nothing but a signature. The gallery lists it as an item, and dropping it has to fail on
        // its extension.
        std::ofstream(root_.Host("D:\\body\\shirt.gif")) << "GIF89a";
        vcl::SetWindowSystem(&ws_);
        windows_ = StartUp("quorvale");
        ASSERT_TRUE(ws_.messages.empty());
    }
    // The windows go while their window system is still installed. The global pointer is cleared
    // next, before ws_ itself is destroyed with the fixture.
    void TearDown() override {
        windows_.reset();
        vcl::SetWindowSystem(nullptr);
    }

    // Drags the item caption of a gallery list onto the cartoon pane, as the shell does.
    bool Drag(TGalleryForm& gallery, const std::string& caption) {
        // The index is looked up at each call, so a test names a part by its caption and does not
        // depend on the order of the list.
        const int index = gallery.ListView1->IndexOf(caption);
        EXPECT_GE(index, 0) << caption;
        gallery.ListView1->Select(index);
        TEventArgs args;
        args.Source = gallery.ListView1;
        // The same args serve both events: the handler's verdict in Accept decides whether a drop
        // follows, and the drop sees the same Source. The result tells only that the drag was
        // accepted, not that the picture loaded.
        Form2->Fire("Image2", TEventKind::DragOver, args);
        if (args.Accept) Form2->Fire("Image2", TEventKind::DragDrop, args);
        return args.Accept;
    }
    // The point given is where the part's top-left pixel lands, so it may be negative or beyond
    // the pane.
    void Click(int x, int y, vcl::TMouseButton button = vcl::TMouseButton::Left) {
        TEventArgs args;
        args.X = x;
        args.Y = y;
        args.Button = button;
        Form2->Fire("Image2", TEventKind::MouseDown, args);
    }
    // Refers to the pane's live picture. A test comparing before and after keeps a TBitmap of its
    // own.
    TBitmap& Cartoon() { return Form2->Image2->Picture().Bitmap(); }
    void PaintCartoon(TColor c) {
        Form2->Image2->SetPicture(test::MakeBitmap(240, 320, [&](int, int) { return c; }));
    }

    test::TempRoot root_;
    vcl::HeadlessWindowSystem ws_;
    std::unique_ptr<WindowSet> windows_;
};

TEST_F(Composition, CreationGivesBlankPanesAndEmptyPreview) {
    for (vcl::TImage* pane : {Form2->Image1, Form2->Image2}) {
        ASSERT_TRUE(pane->Picture().HasBitmap());
        EXPECT_TRUE(SamePixels(pane->Picture().Bitmap(), TBitmap(240, 320)));
    }
    EXPECT_TRUE(Cartoon().Transparent);
    EXPECT_TRUE(Form2->Image3->Picture().IsEmpty());
    EXPECT_TRUE(Form2->DoubleBuffered);
    EXPECT_FALSE(Form2->Visible());
    // The galleries were scanned before the main window showed.
    EXPECT_EQ(Form6->ListView1->Items().size(), 3u);
    // part.bmp alone. The body gallery's three are part.bmp, wide.bmp and shirt.gif.
    EXPECT_EQ(Form3->ListView1->Items().size(), 1u);
}

TEST_F(Composition, ButtonsShowTheirGalleriesAndNoseDoesNothing) {
    const std::pair<const char*, vcl::TForm*> buttons[] = {
        {"Button1", Form3}, {"Button2", Form4}, {"Button3", Form5}, {"Button4", Form6}};
    for (const auto& [button, gallery] : buttons) {
        // Checked just before each press, so a gallery already opened by an earlier button cannot
        // pass as this button's work.
        EXPECT_FALSE(gallery->Visible());
        EXPECT_TRUE(Form2->Fire(button, TEventKind::Click)) << button;
        EXPECT_TRUE(gallery->Visible()) << button;
    }
    EXPECT_FALSE(Form2->Fire("Button5", TEventKind::Click));
}

TEST_F(Composition, AcceptsDragsOnlyFromTheGalleryLists) {
    struct Source {
        const char* what;
        vcl::TControl* control;
        bool accepted;
    };
    const Source sources[] = {{"eye list", Form3->ListView1, true},   {"eyebrow list", Form4->ListView1, true},
                              {"mouth list", Form5->ListView1, true}, {"body list", Form6->ListView1, true},
                              {"preview pane", Form2->Image3, false}, {"main window pane", Form1->Image1, false},
                              {"nothing", nullptr, false}};
    for (const Source& s : sources) {
        TEventArgs args;
        args.Source = s.control;
        // Starts as the opposite of the expected verdict, so a handler that leaves Accept
        // untouched fails for accepted and refused sources alike.
        args.Accept = !s.accepted;
        Form2->Fire("Image2", TEventKind::DragOver, args);
        EXPECT_EQ(args.Accept, s.accepted) << s.what;
    }
}

TEST_F(Composition, DropLoadsFolderOfTheSourcePlusCaption) {
    ASSERT_TRUE(Drag(*Form6, "part.bmp"));
    EXPECT_TRUE(SamePixels(Form2->Image3->Picture().Bitmap(), OutlinedPart()));
    EXPECT_EQ(Form2->Image3->Width(), 12);
    EXPECT_EQ(Form2->Image3->Height(), 8);

    ASSERT_TRUE(Drag(*Form3, "part.bmp"));  // same caption, eye folder
    // The body folder's part has black at (0, 0), so blue proves that the folder came from the
    // list dragged from and not from the previous drop.
    EXPECT_EQ(Form2->Image3->Picture().Bitmap().GetPixel(0, 0), kBlue);
    EXPECT_EQ(Form2->Image3->Width(), 30);

    ASSERT_TRUE(Drag(*Form6, "wide.bmp"));  // larger than the scroll box: the pane takes its size
    EXPECT_EQ(Form2->Image3->Width(), 300);
    EXPECT_EQ(Form2->Image3->Height(), 260);
    EXPECT_TRUE(ws_.messages.empty());
}

TEST_F(Composition, FailedDropShowsTheErrorAndKeepsThePreviousPart) {
    ASSERT_TRUE(Drag(*Form6, "part.bmp"));
    // Cut to four bytes after the galleries were scanned: the caption is still listed and the BM
    // signature still matches, but there is no complete header to decode.
    std::ofstream(root_.Host("D:\\body\\wide.bmp"), std::ios::binary | std::ios::trunc) << "BMxx";
    struct Case {
        const char* caption;
        std::string message;
        std::function<void()> prepare;
    };
    const std::string gone = root_.Host("D:\\body\\part.bmp");
    // Three different failures: contents that do not decode, an extension with no reader, and a
    // listed file that has since been removed.
    const Case cases[] = {
        {"wide.bmp", "Bitmap image is not valid.", [] {}},
        {"shirt.gif", "Unknown picture file extension (.gif)", [] {}},
        {"part.bmp", "Cannot open file " + gone + ".", [&] { fs::remove(gone); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Messages pile up in the window system, so they are cleared for the count of one to
        // belong to this drag.
        ws_.messages.clear();
        c.prepare();
        Drag(*Form6, c.caption);
        ASSERT_EQ(ws_.messages.size(), 1u);
        EXPECT_TRUE(ws_.messages[0].isError);
        EXPECT_EQ(ws_.messages[0].text, c.message);
        // Compared with a freshly built part, since the last case deletes the file it was loaded
        // from.
        EXPECT_TRUE(SamePixels(Form2->Image3->Picture().Bitmap(), OutlinedPart()));
        EXPECT_EQ(Form2->Image3->Width(), 12);
    }
}

TEST_F(Composition, ClickBeforeAnyDropChangesNothing) {
    Click(100, 100);
    Click(0, 0, vcl::TMouseButton::Right);
    EXPECT_TRUE(SamePixels(Cartoon(), TBitmap(240, 320)));
    EXPECT_EQ(Form2->Image3->Picture().Width(), 0);
    EXPECT_TRUE(ws_.messages.empty());
}

// Stamps leave out the colour of the part's bottom-left pixel and nothing else.
TEST_F(Composition, StampLeavesOutTheBottomLeftColour) {
    struct Case {
        const char* what;
        TColor cornerColour;  // the part's bottom-left pixel
    };
    // With a white corner only the part's pixel (0, 7) is left out. With a black one the whole
    // outline goes, 96 - 60 = 36 pixels, and just the 10 x 6 red inside is stamped.
    for (const Case& c : {Case{"white background", kWhite}, Case{"outline colour", kBlack}}) {
        SCOPED_TRACE(c.what);
        TBitmap part = OutlinedPart();
        part.SetPixel(0, 7, c.cornerColour);
        // Overwrites the file under a caption the gallery already lists, and the next drag reads
        // it afresh.
        test::WriteBmp(part, root_.Host("D:\\body\\part.bmp"));
        ASSERT_TRUE(Drag(*Form6, "part.bmp"));
        // Also wipes out the stamp of the previous case.
        PaintCartoon(kGreen);
        Click(50, 60);
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 240; ++x) {
                const TColor p = part.GetPixel(x - 50, y - 60);
                const bool inside = x >= 50 && x < 62 && y >= 60 && y < 68;
                // For example (50, 67) is the part's (0, 7), the corner colour, and stays green,
                // while (51, 61) is its (1, 1) and turns red. Outside the part p plays no role.
                const TColor expected = inside && p != c.cornerColour ? p : kGreen;
                ASSERT_EQ(Cartoon().GetPixel(x, y), expected) << x << ',' << y;
            }
        // The part itself is not marked transparent by stamping.
        EXPECT_FALSE(Form2->Image3->Picture().Bitmap().Transparent);
    }
}

TEST_F(Composition, StampNearTheCornerIsCutAndTwiceLooksLikeOnce) {
    ASSERT_TRUE(Drag(*Form6, "part.bmp"));
    // Only 5 x 4 pixels of the 12 x 8 part fit, columns 235 to 239 and rows 316 to 319. The
    // cartoon must keep its size and not grow to hold the rest.
    Click(235, 316);
    EXPECT_EQ(Cartoon().Width(), 240);
    EXPECT_EQ(Cartoon().Height(), 320);
    EXPECT_EQ(Cartoon().GetPixel(235, 316), kBlack);
    EXPECT_EQ(Cartoon().GetPixel(239, 319), kRed);  // part (4, 3)
    EXPECT_EQ(Cartoon().GetPixel(234, 319), kWhite);

    const TBitmap once = Cartoon();
    Click(235, 316);
    EXPECT_TRUE(SamePixels(Cartoon(), once));

    // By the same shift (6, 0) shows the part's (11, 3) on its right edge, (0, 4) its (5, 7) on
    // the bottom edge, and (7, 0) lies just past the part and stays white.
    Click(-5, -3);  // the part's (5, 3) lands at (0, 0)
    EXPECT_EQ(Cartoon().GetPixel(0, 0), kRed);
    EXPECT_EQ(Cartoon().GetPixel(6, 0), kBlack);
    EXPECT_EQ(Cartoon().GetPixel(0, 4), kBlack);
    EXPECT_EQ(Cartoon().GetPixel(7, 0), kWhite);
}

TEST_F(Composition, StampsAtTheEndsOfTheCoordinateRangeAreCutOff) {
    ASSERT_TRUE(Drag(*Form6, "part.bmp"));
    PaintCartoon(kGreen);
    const TBitmap before = Cartoon();
    // Adding the part's size to such a position can leave the range of int. At INT_MAX - 11 the
    // last column, 11, falls exactly on INT_MAX, while a right edge of x + 12 would be one too
    // many.
    const std::pair<int, int> places[] = {{INT_MAX, 5}, {5, INT_MAX}, {INT_MAX, INT_MAX}, {INT_MIN, 0},
                                          {0, INT_MIN}, {INT_MIN, INT_MIN}, {INT_MAX - 11, INT_MIN + 7}};
    for (auto [x, y] : places) {
        Click(x, y);
        EXPECT_TRUE(SamePixels(Cartoon(), before)) << x << ',' << y;
    }
    Click(239, 319);  // the part's top-left pixel, black, is all that shows
    EXPECT_EQ(Cartoon().GetPixel(239, 319), kBlack);
    EXPECT_TRUE(ws_.messages.empty());
}

// Names without a picture extension get BMP too; other formats are the window's writers'
// (tested with the window), and without one a picture name is refused.
TEST_F(Composition, SaveWritesTheCartoonAsBmpForBmpAndPlainNames) {
    for (const char* name : {"cartoon.bmp", "noext", "cartoon.txt"}) {
        SCOPED_TRACE(name);
        const std::string path = (root_.Path() / name).string();
        // Must be queued before the command is fired, which takes it as the file name chosen in
        // the dialog.
        ws_.QueueAnswer(path);
        EXPECT_TRUE(Form2->Fire("SaveEachImage1", TEventKind::Click));
        const auto bytes = vcl::ReadFileBytes(path);
        ASSERT_GE(bytes.size(), 2u);
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        // Nothing was stamped, so the decoded file must equal a blank cartoon, whatever the name's
        // extension.
        EXPECT_TRUE(SamePixels(vcl::bmp::Decode(bytes), TBitmap(240, 320)));
    }
    const std::string cancelled = (root_.Path() / "cancelled.bmp").string();
    // An empty answer stands for a cancelled dialog, which must pass without a message.
    ws_.QueueAnswer(std::nullopt);
    Form2->Fire("SaveEachImage1", TEventKind::Click);
    EXPECT_FALSE(fs::exists(cancelled));
    EXPECT_TRUE(ws_.messages.empty());

    const std::string gif = (root_.Path() / "cartoon.gif").string();
    ws_.QueueAnswer(gif);
    Form2->Fire("SaveEachImage1", TEventKind::Click);
    EXPECT_FALSE(fs::exists(gif));
    ASSERT_EQ(ws_.messages.size(), 1u);
    EXPECT_TRUE(ws_.messages[0].isError);
    // A search limited to position 0 matches only at the start, so the rest of the message may
    // change freely.
    EXPECT_EQ(ws_.messages[0].text.rfind("Pictures cannot be saved as .gif files", 0), 0u) << ws_.messages[0].text;
}

TEST_F(Composition, CloseHidesAndReopeningKeepsCartoonAndPart) {
    Form2->Show();
    ASSERT_TRUE(Drag(*Form6, "part.bmp"));
    Click(20, 30);
    const TBitmap cartoon = Cartoon();
    EXPECT_TRUE(Form2->Fire("CloseThisWindow1", TEventKind::Click));
    EXPECT_FALSE(Form2->Visible());
    // Closing this window only hides it; the application must go on running.
    EXPECT_FALSE(ws_.terminated);
    Form1->Fire("OpenForm", TEventKind::Click);
    EXPECT_TRUE(Form2->Visible());
    EXPECT_TRUE(SamePixels(Cartoon(), cartoon));
    EXPECT_TRUE(SamePixels(Form2->Image3->Picture().Bitmap(), OutlinedPart()));
}

TEST_F(Composition, BatchScriptDragsAndStamps) {
    const std::string out = (root_.Path() / "out.bmp").string();
    // The drop point 5 5 does not place the part; the mouse press at 100 200 does. So (100, 200)
    // prints the part's black (0, 0) and (101, 201) its red (1, 1).
    std::istringstream script("drag Form6.ListView1 part.bmp Form2.Image2 5 5\n"
                              "mouse down Form2.Image2 100 200\n"
                              "print Form2.Image3\n"
                              "print Form2.Image2 100 200\n"
                              "print Form2.Image2 101 201\n"
                              "export Form2.Image2 " + out + "\n");
    std::ostringstream printed, errors;
    EXPECT_EQ(RunBatchScript(script, printed, errors, *windows_, ws_), 0) << errors.str();
    EXPECT_EQ(printed.str(), "Form2.Image3 = 12x8\n"
                             "Form2.Image2 100 200 = 0 0 0\n"
                             "Form2.Image2 101 201 = 255 0 0\n");
    const TBitmap saved = vcl::LoadPictureFile(out);
    // In the exported file (111, 207) is the part's last pixel (11, 7), black, and (100, 207) its
    // corner (0, 7), white.
    EXPECT_EQ(saved.GetPixel(111, 207), kBlack);
    EXPECT_EQ(saved.GetPixel(100, 207), kWhite);
}

}  // namespace
}  // namespace qv
