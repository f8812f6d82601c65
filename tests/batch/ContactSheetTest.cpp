// The contact sheet of a --cartoon run: what it reads of a photo's report and of a cartoon, how
// it fits names and reasons to a width, and the picture it draws from photos, cartoons and
// failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "SheetFixtures.h"
#include "TestSupport.h"
#include "batch/ContactSheet.h"
#include "batch/SheetPictures.h"
#include "batch/SheetText.h"
#include "platform/CanvasText.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

const std::string kEllipsis = "\xE2\x80\xA6";

// UTF-8 characters of a text.
int Characters(const std::string& text) {
    int n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

// Whether every multi-byte character of the text is whole.
bool WholeCharacters(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// A text renderer of fixed-width characters, 7 pixels each, that fills each line's box with its
// colour and notes what it drew; taken away at the end of the test.
class FixedWidthText {
public:
    static constexpr int kCharacter = 7;
    struct Drawn {
        std::string text;
        int x, y;
    };
    FixedWidthText() {
        vcl::RegisterTextRenderer(
            {[](const std::string& t, const vcl::TTextLook&) { return Characters(t) * kCharacter; },
             [this](vcl::TBitmap& b, int x, int y, const std::string& t, const vcl::TTextLook& look) {
                 drawn.push_back({t, x, y});
                 for (int yy = y; yy < y + look.pixelSize; ++yy)
                     for (int xx = x; xx < x + Characters(t) * kCharacter; ++xx) b.SetPixel(xx, yy, look.color);
             }});
    }
    ~FixedWidthText() { vcl::RegisterTextRenderer({}); }
    FixedWidthText(const FixedWidthText&) = delete;
    FixedWidthText& operator=(const FixedWidthText&) = delete;

    // What was drawn with its top-left inside the rectangle.
    std::vector<std::string> Inside(const vcl::TRect& r) const {
        std::vector<std::string> found;
        for (const Drawn& d : drawn)
            if (d.x >= r.Left && d.x < r.Right && d.y >= r.Top && d.y < r.Bottom) found.push_back(d.text);
        return found;
    }

    std::vector<Drawn> drawn;
};

TEST(SheetReport, TheFrameIsTheReportsOpenedRectangle) {
    const std::pair<std::string, std::optional<vcl::TRect>> cases[] = {
        {"{\n  \"photo\": \"a.jpg\",\n  \"frame\": [187, 13, 625, 472],\n  \"face\": [1, 2, 3, 4]\n}", vcl::TRect{187, 13, 812, 485}},
        {"{\"frame\":[-5,0,10,20]}", vcl::TRect{-5, 0, 5, 20}},
        {"{\"face\": [1, 2, 3, 4]}", std::nullopt},                 // no frame
        {"{\"frame\": [0, 0, 0, 472]}", std::nullopt},              // no area
        {"{\"frame\": [0, 0, 10]}", std::nullopt},                  // three numbers
        {"{\"frame\": [0, 0, 10, 10, 4]}", std::nullopt},           // five
        {"{\"frame\": \"0 0 10 10\"}", std::nullopt},               // not a list
        {"{\"frame\": [0, 0, 99999999999, 10]}", std::nullopt},     // beyond any picture
        {"{\"frame\": [0, 0, 10, ", std::nullopt},                  // cut short
        {"", std::nullopt},
    };
    for (const auto& [json, frame] : cases) EXPECT_EQ(ReportedFrame(json), frame) << json;
}

TEST(SheetPictures, TheInkedPartLeavesOutPaperAndNearWhite) {
    // White paper, a JPEG's near-white ringing at the top left, and the figure: a pale yellow
    // face (ink, though light) and a black line.
    const vcl::TBitmap cartoon = MakeBitmap(60, 80, [](int x, int y) {
        if (x < 3 && y < 3) return vcl::RGBColor(250, 246, 248);
        if (x >= 20 && x < 40 && y >= 10 && y < 30) return vcl::RGBColor(255, 250, 170);
        if (x == 30 && y >= 30 && y < 70) return vcl::clBlack;
        return vcl::clWhite;
    });
    EXPECT_EQ(InkedPart(cartoon), (vcl::TRect{20, 10, 40, 70}));
    EXPECT_EQ(InkedPart(vcl::TBitmap(30, 30)).Width(), 0);
}

TEST(SheetPictures, AFittedSizeKeepsProportionsAndIsNeverEnlarged) {
    struct Case {
        int w, h, boxW, boxH;
        vcl::TPoint size;
    };
    const Case cases[] = {
        {50, 80, 160, 200, {50, 80}},     // fits: as it is
        {625, 472, 160, 200, {160, 120}},  // wide: by the width
        {300, 900, 160, 200, {66, 200}},   // tall: by the height
        {160, 200, 160, 200, {160, 200}},  // exactly
        {5000, 1, 160, 200, {160, 1}},     // never thinner than a pixel
    };
    for (const Case& c : cases) EXPECT_EQ(FittedSize(c.w, c.h, c.boxW, c.boxH), c.size) << c.w << " x " << c.h;
}

TEST(SheetText, ALongNameLosesItsMiddleAndKeepsItsExtension) {
    const FixedWidthText text;
    const vcl::TTextLook look;
    EXPECT_EQ(ElideMiddle("obama.jpg", look, 9 * 7), "obama.jpg");
    const std::string elided = ElideMiddle("black-woman-hair-up-outdoor.jpg", look, 15 * 7);
    EXPECT_EQ(elided, "black-w" + kEllipsis + "oor.jpg");
    // Characters of several bytes are kept or dropped whole.
    const std::string wide = ElideMiddle("\xC3\xA4\xC3\xB6\xC3\xBC\xE4\xB8\xAD\xE6\x96\x87\xC3\xA4\xC3\xB6\xC3\xBC.png", look, 8 * 7);
    EXPECT_TRUE(WholeCharacters(wide)) << wide;
    EXPECT_EQ(Characters(wide), 8);
    EXPECT_NE(wide.find(".png"), std::string::npos) << wide;
    EXPECT_EQ(ElideMiddle("ab", look, 3), kEllipsis);  // no room for any of it
}

TEST(SheetText, AReasonWrapsAtSpacesAndEndsInAnEllipsisWhenLinesRunOut) {
    const FixedWidthText text;
    const vcl::TTextLook look;
    struct Case {
        std::string reason;
        int characters, lines;
        std::vector<std::string> wrapped;
    };
    const Case cases[] = {
        {"no face found in the photo", 10, 5, {"no face", "found in", "the photo"}},
        {"no face found in the photo", 10, 2, {"no face", "found in" + kEllipsis}},
        {"no face found in the photo", 9, 1, {"no face" + kEllipsis}},
        {"abcdefghijklmnopqrstuvwxyz", 10, 5, {"abcdefghij", "klmnopqrst", "uvwxyz"}},  // a word wider than a line
        {"cannot read\nthe file", 20, 3, {"cannot read the file"}},
        {"Cannot open file /a/very/long/path/x.png", 12, 3, {"Cannot open", "file", "/a/very/lon" + kEllipsis}},
        {"", 10, 3, {}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = WrapLines(c.reason, look, c.characters * 7, c.lines);
        EXPECT_EQ(lines, c.wrapped) << c.reason << " in " << c.lines << " lines of " << c.characters;
        for (const std::string& line : lines) EXPECT_LE(Characters(line), c.characters) << line;
    }
    // The last line of a cut reason holds its ellipsis.
    EXPECT_EQ(WrapLines("abcdefghijklmnopqrstuvwxyz", look, 10 * 7, 2).back(), "klmnopqrs" + kEllipsis);
}

// A sheet drawn from files: a photo whose left half is blue and right half red, a cartoon whose
// figure is a one-pixel checkerboard, and the report that says the red half was opened.
class ContactSheetDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        photo = (root.Path() / "photo.bmp").string();
        WriteBmp(MakeBitmap(400, 300, [](int x, int) { return x < 200 ? kBlue : kRed; }), photo);
        cartoon = (root.Path() / "photo.cartoon.bmp").string();
        WriteBmp(MakeBitmap(240, 320, [](int x, int y) { return InFigure(x, y) ? Checker(x - 60, y - 100) : vcl::clWhite; }),
                 cartoon);
        report = (root.Path() / "photo.json").string();
        std::ofstream(report) << "{\n  \"photo\": \"photo.bmp\",\n  \"frame\": [200, 0, 200, 300],\n  \"ms\": 3\n}\n";
    }

    static constexpr vcl::TColor kBlue = vcl::RGBColor(20, 40, 220), kRed = vcl::RGBColor(220, 30, 20);
    static bool InFigure(int x, int y) { return x >= 60 && x < 110 && y >= 100 && y < 180; }
    static vcl::TColor Checker(int x, int y) { return (x + y) % 2 ? vcl::RGBColor(0, 160, 0) : vcl::clBlack; }

    TempRoot root;
    std::string photo, cartoon, report;
};

TEST_F(ContactSheetDrawing, EachTileShowsItsPhotoBesideItsCartoonOrWhyItHasNone) {
    const FixedWidthText text;
    const std::vector<SheetTile> tiles = {
        {"photo.bmp", photo, cartoon, report, ""},
        {"failed.bmp", photo, "", "", "no face found"},
        // Made, the run says, but its cartoon is not there to read; nor is its photo.
        {"gone.bmp", (root.Path() / "gone.bmp").string(), (root.Path() / "gone.cartoon.bmp").string(), "", ""},
    };
    const vcl::TBitmap sheet = DrawContactSheet(tiles);
    const std::vector<vcl::TRect> found = SheetTiles(sheet);
    ASSERT_EQ(found.size(), 3u);
    ExpectSheetFitsTiles(sheet, found);
    ASSERT_FALSE(text.drawn.empty());
    EXPECT_EQ(text.drawn.front().text, "1 cartoons, 2 failed");

    // The made photo: its framed half only, beside its figure at its own pixels.
    const vcl::TRect made = found[0];
    EXPECT_TRUE(HasColour(sheet, made, kRed));
    EXPECT_FALSE(HasColour(sheet, made, kBlue));
    EXPECT_FALSE(HasColour(sheet, made, sheet::kFailureColour));
    const std::optional<vcl::TPoint> figure = FirstOfColour(sheet, made, vcl::clBlack);
    ASSERT_TRUE(figure);
    for (int y = -1; y <= 80; ++y)
        for (int x = -1; x <= 50; ++x) {
            const bool inside = x >= 0 && x < 50 && y >= 0 && y < 80;
            ASSERT_EQ(sheet.GetPixel(figure->X + x, figure->Y + y), inside ? Checker(x, y) : vcl::clWhite) << x << ", " << y;
        }
    EXPECT_EQ(text.Inside(made), std::vector<std::string>{"photo.bmp"});

    // The failure: the whole photo, and the reason in the cartoon's place.
    const vcl::TRect failed = found[1];
    EXPECT_TRUE(HasColour(sheet, failed, kRed));
    EXPECT_TRUE(HasColour(sheet, failed, kBlue));
    EXPECT_TRUE(HasColour(sheet, failed, sheet::kFailureColour));
    EXPECT_EQ(text.Inside(failed), (std::vector<std::string>{"No cartoon", "no face found", "failed.bmp"}));

    // Neither picture to read: a patch where the photo would be, and what stopped the cartoon.
    const vcl::TRect gone = found[2];
    EXPECT_TRUE(HasColour(sheet, gone, sheet::kNoPhotoColour));
    EXPECT_TRUE(HasColour(sheet, gone, sheet::kFailureColour));
    const std::vector<std::string> said = text.Inside(gone);
    ASSERT_GE(said.size(), 3u);
    EXPECT_EQ(said.front(), "No cartoon");
    EXPECT_EQ(said[1].rfind("Cannot open file", 0), 0u) << said[1];
    EXPECT_EQ(said.back(), "gone.bmp");
}

TEST_F(ContactSheetDrawing, TilesGoInRowsInTheirOrder) {
    const FixedWidthText text;
    std::vector<SheetTile> tiles;
    for (int i = 0; i < 7; ++i) tiles.push_back({"p" + std::to_string(i) + ".bmp", photo, cartoon, report, ""});
    const vcl::TBitmap sheet = DrawContactSheet(tiles);
    const std::vector<vcl::TRect> found = SheetTiles(sheet);
    ASSERT_EQ(found.size(), tiles.size());
    ExpectSheetFitsTiles(sheet, found);
    // More than one row and more than one column, each tile's name inside it.
    EXPECT_GT(found.back().Top, found.front().Top);
    EXPECT_GT(found[1].Left, found[0].Left);
    for (std::size_t i = 0; i < tiles.size(); ++i) EXPECT_EQ(text.Inside(found[i]), std::vector<std::string>{tiles[i].name});
}

TEST_F(ContactSheetDrawing, AnEmptyRunStillGivesAPicture) {
    const FixedWidthText text;
    const vcl::TBitmap sheet = DrawContactSheet({});
    EXPECT_FALSE(sheet.Empty());
    EXPECT_TRUE(SheetTiles(sheet).empty());
    ASSERT_EQ(text.drawn.size(), 1u);
    EXPECT_EQ(text.drawn.front().text, "0 cartoons, 0 failed");
}

}  // namespace
}  // namespace qv::test
