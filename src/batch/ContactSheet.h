#pragma once
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Color.h"

namespace qv {

namespace sheet {
inline constexpr vcl::TColor kSheetColour = vcl::RGBColor(244, 244, 242);  // between the tiles
inline constexpr vcl::TColor kTileColour = vcl::clWhite;
inline constexpr vcl::TColor kFrameColour = vcl::RGBColor(208, 208, 204);  // round each tile
inline constexpr vcl::TColor kNoPhotoColour = vcl::RGBColor(226, 226, 222);  // where a photo could not be read
inline constexpr vcl::TColor kFailureColour = vcl::RGBColor(252, 234, 232);  // a failure's box, in place of a cartoon
inline constexpr vcl::TColor kFailureFrameColour = vcl::RGBColor(200, 80, 70);
inline constexpr vcl::TColor kTextColour = vcl::RGBColor(40, 40, 40);  // the count and the names
inline constexpr vcl::TColor kFailureTextColour = vcl::RGBColor(150, 30, 30);
}  // namespace sheet

// One tile of a contact sheet: a photo beside its cartoon, or beside why it has none.
struct SheetTile {
    std::string name;     // written under the tile
    std::string photo;    // the photo's file; empty: nothing to show (a folder that was not read)
    std::string cartoon;  // the cartoon's picture; empty when it failed
    std::string report;   // its NAME.json, which says which part of the photo was opened; may be empty
    std::string reason;   // why there is no cartoon
};

// The tile of a photo of a --cartoon run: with the cartoon and report it wrote into outDir when
// reason is empty, else the failure.
SheetTile PhotoTile(const std::string& photo, const std::string& outDir, const std::string& pictureExtension,
                    const std::string& reason);

// One picture of the tiles in their order, in rows, under a line that counts them: each photo
// scaled down (to the part the report says was opened), its cartoon's inked part at its own
// pixels, the name under both. A cartoon that cannot be read shows as a failure.
vcl::TBitmap DrawContactSheet(const std::vector<SheetTile>& tiles);

}  // namespace qv
