// Region grow end to end on its panes and work files: the region it leaves, the raw file
// layout, the mask bounds, and every way it stops without writing.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "RegionPanes.h"
#include "RegionReference.h"
#include "TestSupport.h"
#include "app/WindowSet.h"
#include "image/SharedState.h"
#include "platform/BmpCodec.h"
#include "platform/ByteStream.h"
#include "platform/FileBytes.h"
#include "platform/HeadlessWindowSystem.h"
#include "platform/Picture.h"
#include "region/RawWorkFile.h"
#include "region/RegionGrow.h"

namespace fs = std::filesystem;
using namespace vcl;
using qv::Grid;
using qv::test::FileBytes;
using qv::test::MessageOf;

namespace {

int OpenHandles() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// A two-level picture like the threshold makes of a head: a dark blob (the hair) with a
// three-pixel strip running off it, a separate dark block, and a pixel touching the blob only
// at a corner.
TBitmap HairMask() {
    return qv::test::MakeBitmap(212, 160, [](int x, int y) {
        const double dx = (x - 60) / 30.0, dy = (y - 50) / 25.0;
        const bool blob = dx * dx + dy * dy <= 1.0;
        const bool strip = x >= 88 && x <= 150 && y >= 48 && y <= 50;
        const bool block = x >= 150 && x <= 200 && y >= 100 && y <= 140;
        const bool corner = x == 91 && y == 47;
        return blob || strip || block || corner ? clBlack : clWhite;
    });
}

// What the grow must leave for a binarised picture: its red bytes as grid labels in file row
// order, the plain fill and smoothing, then 128 black and everything else white.
struct Expected {
    std::unique_ptr<Grid> region = qv::test::NewGrid(), scratch = qv::test::NewGrid();
    TBitmap picture;
};

Expected ExpectedGrow(const TBitmap& mask, const Grid& before, int seedX, int seedY, int maskW, int maskH) {
    Expected e;
    *e.region = before;
    for (int r = 0; r < 160; ++r)
        for (int x = 0; x < 212; ++x) (*e.region)[x][159 - r] = GetRValue(mask.GetPixel(x, r));
    qv::test::ReferenceSeedFill(*e.region, seedX, 159 - seedY, maskW, maskH);
    qv::test::ReferenceSmooth(*e.region, *e.scratch, 20);
    e.picture = qv::test::MakeBitmap(212, 160, [&](int x, int r) { return (*e.region)[x][159 - r] == 128 ? clBlack : clWhite; });
    return e;
}

class RegionGrowTest : public ::testing::Test {
public:  // the failure table's set-up functions reach in
    void SetUp() override {
        qv::ResetState();
        s.MaskWidth = 212;  // as a threshold change in this run leaves them
        s.MaskHeight = 160;
    }
    void WriteMask(const TBitmap& mask) { SaveBitmapFile(mask, maskFile); }
    void Grow() { qv::RegionGrow(p.seedX, p.seedY, p.work, qv::SharedStore()); }

    qv::test::TempRoot root;
    qv::test::RegionPanes p;
    qv::SharedState& s = qv::State();
    const std::string maskFile = root.Host("d:\\RG\\3.bmp");
    const std::string regionFile = root.Host("D:\\RG\\2.bmp");
};

}  // namespace

TEST_F(RegionGrowTest, GrowsSmoothsAndLeavesTheRegionBlackOnWhite) {
    const TBitmap mask = HairMask();
    WriteMask(mask);
    p.work.SetPicture(qv::test::MakeBitmap(212, 160, [](int x, int y) { return RGBColor(std::uint8_t(x), 9, std::uint8_t(y)); }));
    p.Seed(60, 50);
    const auto before = std::make_unique<Grid>(s.RegionGrid);
    Grow();

    const Expected want = ExpectedGrow(mask, *before, 60, 50, 212, 160);
    EXPECT_TRUE(s.RegionGrid == *want.region);
    EXPECT_TRUE(s.ScratchGrid == *want.scratch);
    EXPECT_EQ(p.seedX.Text(), "GOGO");
    EXPECT_EQ(p.seedY.Text(), "50");

    const TBitmap& shown = p.work.Picture().Bitmap();
    EXPECT_EQ(p.work.Width(), 212);
    EXPECT_EQ(p.work.Height(), 160);
    EXPECT_TRUE(shown.Transparent);
    EXPECT_TRUE(SamePixels(shown, want.picture));
    // The fixture means something: the blob stays, the thin strip, the corner pixel and the
    // unconnected block do not.
    EXPECT_EQ(shown.GetPixel(60, 50), clBlack);
    EXPECT_EQ(shown.GetPixel(130, 49), clWhite);
    EXPECT_EQ(shown.GetPixel(91, 47), clWhite);
    EXPECT_EQ(shown.GetPixel(175, 120), clWhite);

    const auto file = FileBytes(regionFile);
    EXPECT_EQ(file, bmp::Encode(want.picture));
    for (std::size_t i = 54; i < file.size(); ++i) ASSERT_TRUE(file[i] == 0 || file[i] == 255) << i;
    // The binarisation file is left as it was.
    EXPECT_EQ(FileBytes(maskFile), bmp::Encode(mask));
}

TEST_F(RegionGrowTest, RawFileKeepsTheRedByteAndWritesLabelsUnderTheSameHeader) {
    // Distinct blue, green and red bytes: the cell keeps red; grid row y is storage row y.
    WriteMask(qv::test::MakeBitmap(212, 160, [](int x, int r) { return RGBColor(std::uint8_t(x), 200, std::uint8_t(r)); }));
    auto grid = qv::test::NewGrid(-5);
    {
        ByteReader in(maskFile);
        const qv::RawHeader header = qv::ReadWorkFileHeader(in);
        EXPECT_EQ(header[18], 212);
        qv::ReadMask(in, *grid);
        EXPECT_EQ(in.ReadByte(), ByteReader::kEndOfFile);
    }
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 212; ++x) ASSERT_EQ((*grid)[x][y], x) << x << ',' << y;
    EXPECT_EQ((*grid)[212][0], -5);
    EXPECT_EQ((*grid)[0][160], -5);

    // Labels go out as their low byte three times, bottom storage row first.
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 212; ++x) (*grid)[x][y] = (x + y) % 3 == 0 ? 128 : (x + y) % 3 == 1 ? -1 : 256 + 7;
    std::vector<std::uint8_t> bytes = {1, 2};  // what is there stays
    qv::AppendLabels(bytes, *grid);
    ASSERT_EQ(bytes.size(), 2u + 101760u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 2);
    bytes.erase(bytes.begin(), bytes.begin() + 2);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 212; ++x) {
            const std::uint8_t want = (x + y) % 3 == 0 ? 128 : (x + y) % 3 == 1 ? 255 : 7;
            const std::size_t at = (std::size_t(y) * 212 + std::size_t(x)) * 3;
            ASSERT_EQ(bytes[at], want);
            ASSERT_EQ(bytes[at + 1], want);
            ASSERT_EQ(bytes[at + 2], want);
        }
}

TEST_F(RegionGrowTest, ATopRowClickGrowsInThePicturesTopRow) {
    // Black runs along the top and the bottom picture rows; the click at y = 0 takes the top.
    WriteMask(qv::test::MakeBitmap(212, 160, [](int x, int r) { return x <= 20 && (r == 0 || r == 159) ? clBlack : clWhite; }));
    p.Seed(5, 0);
    Grow();
    const TBitmap& shown = p.work.Picture().Bitmap();
    for (int x = 0; x <= 22; ++x) {
        EXPECT_EQ(shown.GetPixel(x, 0), x <= 20 ? clBlack : clWhite) << x;
        EXPECT_EQ(shown.GetPixel(x, 159), clWhite) << x;
    }
    EXPECT_EQ(s.RegionGrid[5][159], 128);
}

TEST_F(RegionGrowTest, BeforeAnyThresholdTheZeroMaskBoundsFillOnlyLeftAndDown) {
    s.MaskWidth = s.MaskHeight = 0;  // no threshold change yet in this run
    WriteMask(qv::test::MakeBitmap(212, 160, [](int, int) { return clBlack; }));  // left by an earlier run
    p.Seed(100, 59);  // grid cell (100, 100)
    Grow();
    const TBitmap& shown = p.work.Picture().Bitmap();
    for (int r = 0; r < 160; ++r)
        for (int x = 0; x < 212; ++x)
            ASSERT_EQ(shown.GetPixel(x, r), x <= 100 && r >= 59 ? clBlack : clWhite) << x << ',' << r;
}

TEST_F(RegionGrowTest, ASeedBeyondTheMaskButInsideTheGridFillsOnlyTheGrid) {
    // The typed seed (639, -320) is grid cell (639, 479); from there the fill reaches the zero
    // cells outside the work window, and the white window stops it.
    WriteMask(TBitmap(212, 160));
    p.Seed(639, -320);
    Grow();
    EXPECT_EQ(p.seedX.Text(), "GOGO");
    EXPECT_EQ(s.RegionGrid[639][479], 128);
    EXPECT_EQ(s.RegionGrid[212][0], 128);
    EXPECT_EQ(s.RegionGrid[0][160], 128);
    EXPECT_EQ(s.RegionGrid[211][159], 255);
    EXPECT_TRUE(SamePixels(p.work.Picture().Bitmap(), TBitmap(212, 160)));
}

// The region file is replaced whole on every press: whoever still holds the previous one reads
// it as it was, and the folder shows no file but the work files (a spare, where one is kept,
// is hidden).
TEST_F(RegionGrowTest, AHolderOfThePreviousRegionFileKeepsItsContent) {
    WriteMask(HairMask());
    p.Seed(60, 50);
    Grow();
    const auto first = FileBytes(regionFile);
    const int fd = ::open(regionFile.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (int y : {40, 50, 60}) {  // each press writes the file twice
        p.Seed(60, y);
        Grow();
    }
    WriteMask(TBitmap(212, 160));  // all white: no region, another file
    p.Seed(60, 50);
    Grow();
    std::vector<std::uint8_t> held(first.size() + 1);
    held.resize(ReadFully(fd, held.data(), held.size()));
    ::close(fd);
    EXPECT_EQ(held, first);
    EXPECT_NE(FileBytes(regionFile), first);
    for (const auto& e : fs::directory_iterator(fs::path(regionFile).parent_path())) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "2.bmp" || name == "3.bmp" || name[0] == '.') << name;
    }
}

TEST_F(RegionGrowTest, StopsWithItsMessageAndWritesNothing) {
    enum class Grid { Untouched, Reloaded, Grown };
    struct Case {
        const char* name;
        std::function<void(RegionGrowTest&)> setUp;
        std::function<std::string(RegionGrowTest&)> message;
        Grid grid;
        const char* seedXAfter;  // nullptr: as typed
    };
    const auto patched = [](std::size_t at, std::vector<std::uint8_t> bytes) {
        return [at, bytes](RegionGrowTest& t) {
            auto file = bmp::Encode(HairMask());
            for (std::size_t i = 0; i < bytes.size(); ++i) file[at + i] = bytes[i];
            WriteFileBytes(t.maskFile, file.data(), file.size());
        };
    };
    const auto invalid = [](RegionGrowTest&) { return std::string(msg::kInvalidBitmap); };
    const auto seeded = [](const char* x, const char* y) {
        return [x, y](RegionGrowTest& t) {
            t.WriteMask(HairMask());
            t.p.seedX.SetText(x);
            t.p.seedY.SetText(y);
        };
    };
    const auto notInteger = [](const char* text) {
        return [text](RegionGrowTest&) { return "'" + std::string(text) + "' is not a valid integer value"; };
    };
    const auto outside = [](int x, int y) { return [x, y](RegionGrowTest&) { return qv::SeedOutsideGridMessage(x, y); }; };
    const Case cases[] = {
        {"no binarisation file", [](RegionGrowTest&) {},
         [](RegionGrowTest& t) { return "Cannot open file " + t.maskFile; }, Grid::Untouched, nullptr},
        {"written before any Open (240 x 320)", [](RegionGrowTest& t) { t.WriteMask(TBitmap(240, 320)); }, invalid,
         Grid::Untouched, nullptr},
        {"signature", patched(0, {'B', 'A'}), invalid, Grid::Untouched, nullptr},
        {"pixel data offset", patched(10, {58}), invalid, Grid::Untouched, nullptr},
        {"width", patched(18, {213}), invalid, Grid::Untouched, nullptr},
        {"height stored top down", patched(22, {0x60, 0xFF, 0xFF, 0xFF}), invalid, Grid::Untouched, nullptr},
        {"32 bits", patched(28, {32}), invalid, Grid::Untouched, nullptr},
        {"compressed", patched(30, {1}), invalid, Grid::Untouched, nullptr},
        {"one byte short",
         [](RegionGrowTest& t) {
             auto file = bmp::Encode(HairMask());
             WriteFileBytes(t.maskFile, file.data(), file.size() - 1);
         },
         invalid, Grid::Untouched, nullptr},
        {"no click yet", seeded("Edit6", "Edit7"), notInteger("Edit6"), Grid::Reloaded, nullptr},
        {"y not an integer", seeded("60", "Edit7"), notInteger("Edit7"), Grid::Reloaded, nullptr},
        {"after a grow", seeded("GOGO", "50"), notInteger("GOGO"), Grid::Reloaded, nullptr},
        {"blank before the digits", seeded(" 60", "50"), notInteger(" 60"), Grid::Reloaded, nullptr},
        {"x right of the grid", seeded("640", "10"), outside(640, 10), Grid::Reloaded, nullptr},
        {"x left of the grid", seeded("-1", "10"), outside(-1, 10), Grid::Reloaded, nullptr},
        {"y below the picture", seeded("10", "160"), outside(10, 160), Grid::Reloaded, nullptr},
        {"y beyond the grid's top", seeded("10", "-321"), outside(10, -321), Grid::Reloaded, nullptr},
        {"y far out", seeded("10", "-2147483648"), outside(10, -2147483647 - 1), Grid::Reloaded, nullptr},
        {"region file cannot be created",
         [](RegionGrowTest& t) {
             t.WriteMask(HairMask());
             t.p.Seed(60, 50);
             fs::remove(t.regionFile);
             fs::create_directory(t.regionFile);
         },
         [](RegionGrowTest& t) { return "Cannot create file " + t.regionFile; }, Grid::Grown, "GOGO"},
        {"disk full while the region file is written",
         [](RegionGrowTest& t) {
             t.WriteMask(HairMask());
             t.p.Seed(60, 50);
             SimulateDiskFullAfter(1000);
         },
         [](RegionGrowTest& t) { return "Cannot create file " + t.regionFile; }, Grid::Grown, "GOGO"},
    };
    for (const Case& c : cases) {
        qv::ResetState();
        s.MaskWidth = 212;
        s.MaskHeight = 160;
        for (auto& column : s.RegionGrid) column.fill(7);
        fs::remove(maskFile);
        const TBitmap oldRegion = qv::test::MakeBitmap(12, 10, [](int x, int) { return RGBColor(200, std::uint8_t(x), 1); });
        SaveBitmapFile(oldRegion, regionFile);
        const auto oldRegionBytes = FileBytes(regionFile);
        const TBitmap oldWork = qv::test::MakeBitmap(212, 160, [](int x, int y) { return RGBColor(3, std::uint8_t(x), std::uint8_t(y)); });
        p.work.SetPicture(oldWork);
        p.seedX.SetText("Edit6");
        p.seedY.SetText("Edit7");
        c.setUp(*this);
        const std::string seedXBefore = p.seedX.Text();
        const int handles = OpenHandles();

        const std::string message = MessageOf([&] { Grow(); });
        SimulateDiskFullAfter(-1);

        EXPECT_EQ(message, c.message(*this)) << c.name;
        EXPECT_EQ(OpenHandles(), handles) << c.name << ": a handle stayed open";
        EXPECT_EQ(p.seedX.Text(), c.seedXAfter ? c.seedXAfter : seedXBefore) << c.name;
        EXPECT_TRUE(SamePixels(p.work.Picture().Bitmap(), oldWork)) << c.name;
        if (fs::is_regular_file(regionFile)) {
            EXPECT_EQ(FileBytes(regionFile), oldRegionBytes) << c.name;
        }
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(fs::path(regionFile).parent_path())) ++entries;
        EXPECT_EQ(entries, fs::exists(maskFile) ? 2u : 1u) << c.name << ": a temporary file stayed behind";
        switch (c.grid) {
            case Grid::Untouched: EXPECT_EQ(s.RegionGrid[100][100], 7) << c.name; break;
            case Grid::Reloaded:
                // The freshly read mask, nothing filled: the blob centre (60, 50) is black.
                EXPECT_EQ(s.RegionGrid[60][159 - 50], 0) << c.name;
                EXPECT_EQ(s.RegionGrid[5][5], 255) << c.name;
                EXPECT_EQ(s.RegionGrid[212][0], 7) << c.name;
                break;
            case Grid::Grown: EXPECT_EQ(s.RegionGrid[60][159 - 50], 128) << c.name; break;
        }
        if (fs::is_directory(regionFile)) fs::remove(regionFile);
    }
}

TEST(RegionGrowMessages, SeedOutsideTheGridNamesTheSeedAndTheRange) {
    EXPECT_EQ(qv::SeedOutsideGridMessage(640, 10),
              "Seed (640, 10) lies outside the region grid: x must be 0 to 639 and y -320 to 159");
}

// Through the main window: the road threshold, click, grow, and a second press.
class MainWindowGrow : public qv::test::HeadlessWindows {};

TEST_F(MainWindowGrow, ASecondPressWithoutANewClickFailsAndKeepsTheFirstResult) {
    qv::TForm1& f = *qv::Form1;
    f.Image2->SetPicture(HairMask());
    f.Button2->Owner().Fire("Button2", TEventKind::Click);
    ASSERT_EQ(ws.messages.size(), 1u);
    EXPECT_EQ(ws.messages[0].text, "Cannot open file " + root.Host("d:\\RG\\3.bmp") + ".");
    ws.messages.clear();

    f.ScrollBar1->SetPosition(128);
    f.Fire("Button2", TEventKind::Click);
    ASSERT_EQ(ws.messages.size(), 1u);
    EXPECT_TRUE(ws.messages[0].isError);
    EXPECT_EQ(ws.messages[0].text, "'Edit6' is not a valid integer value.");
    ws.messages.clear();

    TEventArgs click;
    click.X = 60;
    click.Y = 50;
    f.Fire("Image3", TEventKind::MouseDown, click);
    f.Fire("Button2", TEventKind::Click);
    EXPECT_TRUE(ws.messages.empty());
    EXPECT_EQ(f.Edit6->Text(), "GOGO");
    const TBitmap first = f.Image5->Picture().Bitmap();
    const auto firstFile = FileBytes(root.Host("D:\\RG\\2.bmp"));
    const auto want = ExpectedGrow(HairMask(), *qv::test::NewGrid(), 60, 50, 212, 160);
    EXPECT_TRUE(SamePixels(first, want.picture));

    f.Fire("Button2", TEventKind::Click);
    ASSERT_EQ(ws.messages.size(), 1u);
    EXPECT_EQ(ws.messages[0].text, "'GOGO' is not a valid integer value.");
    EXPECT_TRUE(SamePixels(f.Image5->Picture().Bitmap(), first));
    EXPECT_EQ(FileBytes(root.Host("D:\\RG\\2.bmp")), firstFile);
    EXPECT_EQ(qv::State().RegionGrid[60][159 - 50], 0) << "the mask was reloaded";
}
