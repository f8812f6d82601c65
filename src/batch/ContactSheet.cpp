#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "SheetPictures.h"
#include "SheetText.h"
#include "platform/Canvas.h"
#include "platform/CanvasText.h"
#include "platform/FileBytes.h"
#include "platform/Picture.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

// The sheet's measures, in pixels.
constexpr int kMargin = 16;         // round the sheet
constexpr int kGap = 12;            // between tiles
constexpr int kPad = 8;             // inside a tile's frame
// The photo's box, as tall as the cartoon's: 18 tiles keep well under a megabyte as PNG.
constexpr int kPhotoWidth = 160;
constexpr int kMinCartoonWidth = 160, kMinCartoonHeight = 200;  // room for a failure's reason
constexpr int kMaxCartoonWidth = 320, kMaxCartoonHeight = 400;  // larger figures are scaled down
constexpr int kNameGap = 6;         // between the pictures and the name
constexpr int kReasonPad = 8;       // inside a failure's box

using namespace sheet;

const vcl::TTextLook kHeadingLook{18, kTextColour, true};
const vcl::TTextLook kNameLook{14, kTextColour, false};
const vcl::TTextLook kFailedLook{14, kFailureTextColour, true};
const vcl::TTextLook kReasonLook{13, kFailureTextColour, false};

// A line of text takes its font's size and a quarter more.
int LineHeight(const vcl::TTextLook& look) { return look.pixelSize + (look.pixelSize + 3) / 4; }

std::optional<vcl::TBitmap> LoadOrNothing(const std::string& path) {
    if (path.empty()) return std::nullopt;
    try {
        return vcl::LoadPictureFile(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string ReadText(const std::string& path) {
    if (path.empty()) return {};
    try {
        const std::vector<std::uint8_t> bytes = vcl::ReadFileBytes(path);
        return std::string(bytes.begin(), bytes.end());
    } catch (const std::exception&) {
        return {};
    }
}

// A cartoon's figure, or why the sheet has none to show.
struct Figure {
    std::optional<vcl::TBitmap> picture;
    vcl::TRect inked;
    std::string reason;
};

Figure ReadFigure(const SheetTile& tile) {
    Figure f;
    if (tile.cartoon.empty()) {
        f.reason = tile.reason.empty() ? "failed" : tile.reason;
        return f;
    }
    try {
        f.picture = vcl::LoadPictureFile(tile.cartoon);
    } catch (const std::exception& e) {
        f.reason = e.what();
        return f;
    }
    f.inked = InkedPart(*f.picture);
    if (f.inked.Width() <= 0) f.reason = "the cartoon is blank";
    if (!f.reason.empty()) f.picture.reset();
    return f;
}

struct Layout {
    int cartoonWidth = kMinCartoonWidth, cartoonHeight = kMinCartoonHeight;
    int tileWidth = 0, tileHeight = 0, columns = 1, rows = 0;
    int width = 0, height = 0, headingHeight = 0;
    std::size_t failed = 0;  // tiles without a cartoon to show

    vcl::TPoint TileAt(std::size_t i) const {
        const int col = int(i % std::size_t(columns)), row = int(i / std::size_t(columns));
        return {kMargin + col * (tileWidth + kGap), kMargin + headingHeight + row * (tileHeight + kGap)};
    }
};

// Tiles the size the largest figure needs, in rows about as long as the sheet is tall.
Layout LayOut(const std::vector<SheetTile>& tiles) {
    Layout l;
    for (const SheetTile& tile : tiles) {
        const Figure f = tile.cartoon.empty() ? Figure{} : ReadFigure(tile);
        if (!f.picture) {
            ++l.failed;
            continue;
        }
        const vcl::TPoint size = FittedSize(f.inked.Width(), f.inked.Height(), kMaxCartoonWidth, kMaxCartoonHeight);
        l.cartoonWidth = std::max(l.cartoonWidth, size.X);
        l.cartoonHeight = std::max(l.cartoonHeight, size.Y);
    }
    l.tileWidth = kPad + kPhotoWidth + kPad + l.cartoonWidth + kPad;
    l.tileHeight = kPad + l.cartoonHeight + kNameGap + LineHeight(kNameLook) + kPad;
    const double n = double(std::max<std::size_t>(1, tiles.size()));
    l.columns = int(std::clamp(std::ceil(std::sqrt(n * l.tileHeight / l.tileWidth)), 1.0, n));
    l.rows = int((tiles.size() + std::size_t(l.columns) - 1) / std::size_t(l.columns));
    l.headingHeight = LineHeight(kHeadingLook) + kGap;
    l.width = 2 * kMargin + l.columns * l.tileWidth + (l.columns - 1) * kGap;
    l.height = 2 * kMargin + l.headingHeight + std::max(0, l.rows * (l.tileHeight + kGap) - kGap);
    return l;
}

void Fill(vcl::TBitmap& sheet, const vcl::TRect& r, vcl::TColor colour) {
    vcl::TCanvas canvas(sheet);
    canvas.Brush() = vcl::TBrush{colour, vcl::TBrushStyle::Solid};
    canvas.FillRect(r);
}

void Frame(vcl::TBitmap& sheet, const vcl::TRect& r, vcl::TColor outline, vcl::TColor inside) {
    vcl::TCanvas canvas(sheet);
    canvas.Pen() = vcl::TPen{outline};
    canvas.Brush() = vcl::TBrush{inside, vcl::TBrushStyle::Solid};
    canvas.Rectangle(r);
}

// Copies part of a picture into the box, centred across it, at its top or in the middle, scaled
// down to fit if it must (area average: the photo's detail stays, and the cartoon's lines are
// never blurred at their own size).
void Place(vcl::TBitmap& sheet, vcl::TBitmap& picture, const vcl::TRect& part, const vcl::TRect& box, bool atTop) {
    const vcl::TPoint size = FittedSize(part.Width(), part.Height(), box.Width(), box.Height());
    const int x = box.Left + (box.Width() - size.X) / 2, y = box.Top + (atTop ? 0 : (box.Height() - size.Y) / 2);
    vcl::TCanvas canvas(sheet);
    canvas.StretchMode() = vcl::TStretchMode::Halftone;
    canvas.CopyRect({x, y, x + size.X, y + size.Y}, vcl::TCanvas(picture), part);
    canvas.StretchMode() = vcl::TStretchMode::Plain;
}

// The photo, or the part of it the report says was opened, at the top of its box: the face
// beside the cartoon's. A grey patch of a photo's shape where there is none to show.
void DrawPhoto(vcl::TBitmap& sheet, const SheetTile& tile, const vcl::TRect& box) {
    std::optional<vcl::TBitmap> photo = LoadOrNothing(tile.photo);
    if (!photo || photo->Empty()) {
        Fill(sheet, {box.Left, box.Top, box.Right, box.Top + std::min(box.Height(), box.Width() * 3 / 4)}, kNoPhotoColour);
        return;
    }
    vcl::TRect part{0, 0, photo->Width(), photo->Height()};
    if (const std::optional<vcl::TRect> frame = ReportedFrame(ReadText(tile.report))) {
        const vcl::TRect clipped{std::max(part.Left, frame->Left), std::max(part.Top, frame->Top),
                                 std::min(part.Right, frame->Right), std::min(part.Bottom, frame->Bottom)};
        if (clipped.Width() > 0 && clipped.Height() > 0) part = clipped;
    }
    Place(sheet, *photo, part, box, true);
}

void DrawFailure(vcl::TBitmap& sheet, const std::string& reason, const vcl::TRect& box) {
    Frame(sheet, box, kFailureFrameColour, kFailureColour);
    const int width = box.Width() - 2 * kReasonPad;
    int y = box.Top + kReasonPad;
    vcl::DrawText(sheet, box.Left + kReasonPad, y, "No cartoon", kFailedLook);
    y += LineHeight(kFailedLook) + kReasonPad / 2;
    const int lines = std::max(1, (box.Bottom - kReasonPad - y) / LineHeight(kReasonLook));
    for (const std::string& line : WrapLines(reason, kReasonLook, width, lines)) {
        vcl::DrawText(sheet, box.Left + kReasonPad, y, line, kReasonLook);
        y += LineHeight(kReasonLook);
    }
}

void DrawTile(vcl::TBitmap& sheet, const SheetTile& tile, const Layout& l, vcl::TPoint at) {
    Frame(sheet, {at.X, at.Y, at.X + l.tileWidth, at.Y + l.tileHeight}, kFrameColour, kTileColour);
    const int top = at.Y + kPad;
    DrawPhoto(sheet, tile, {at.X + kPad, top, at.X + kPad + kPhotoWidth, top + l.cartoonHeight});
    const vcl::TRect cartoonBox{at.X + 2 * kPad + kPhotoWidth, top, at.X + 2 * kPad + kPhotoWidth + l.cartoonWidth,
                                top + l.cartoonHeight};
    Figure f = ReadFigure(tile);
    if (f.picture) Place(sheet, *f.picture, f.inked, cartoonBox, false);
    else DrawFailure(sheet, f.reason, cartoonBox);
    const int nameWidth = l.tileWidth - 2 * kPad;
    const std::string name = ElideMiddle(tile.name, kNameLook, nameWidth);
    const int x = at.X + kPad + (nameWidth - vcl::TextWidth(name, kNameLook)) / 2;
    vcl::DrawText(sheet, x, top + l.cartoonHeight + kNameGap, name, kNameLook);
}


}  // namespace

SheetTile PhotoTile(const std::string& photo, const std::string& outDir, const std::string& pictureExtension,
                    const std::string& reason) {
    SheetTile tile;
    tile.name = fs::path(photo).filename().string();
    if (tile.name.empty()) tile.name = photo;  // "folder/": named as given
    tile.photo = photo;
    tile.reason = reason;
    if (reason.empty()) {
        const std::string stem = fs::path(photo).stem().string();
        tile.cartoon = (fs::path(outDir) / (stem + "." + pictureExtension)).string();
        tile.report = (fs::path(outDir) / (stem + ".json")).string();
    }
    return tile;
}

vcl::TBitmap DrawContactSheet(const std::vector<SheetTile>& tiles) {
    const Layout l = LayOut(tiles);
    vcl::TBitmap sheet(l.width, l.height);
    Fill(sheet, {0, 0, l.width, l.height}, kSheetColour);
    const std::string heading =
        std::to_string(tiles.size() - l.failed) + " cartoons, " + std::to_string(l.failed) + " failed";
    vcl::DrawText(sheet, kMargin, kMargin, heading, kHeadingLook);
    for (std::size_t i = 0; i < tiles.size(); ++i) DrawTile(sheet, tiles[i], l, l.TileAt(i));
    return sheet;
}

}  // namespace qv
