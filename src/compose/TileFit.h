#pragma once
#include "platform/Bitmap.h"
#include "platform/Types.h"

namespace qv {

// Where a part picture of w x h goes in a tile of tileW x tileH: kept at its size and centred
// when it fits, otherwise scaled to the full width or the full height with the ratio h / w
// held in single precision. scaled tells whether the copy stretches (halftone).
struct TileFit {
    int X0, Y0, Width, Height;
    bool Scaled;
};

TileFit FitIntoTile(int w, int h, int tileW, int tileH);

// The tile itself: tileW x tileH silver with the picture fitted in. An empty picture gives a
// plain silver tile.
vcl::TBitmap MakeTile(const vcl::TBitmap& picture, int tileW, int tileH);

inline constexpr vcl::TColor kTileBackground = 0x00C0C0C0;  // silver

}  // namespace qv
