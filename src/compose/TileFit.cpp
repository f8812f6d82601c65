#include "TileFit.h"

#include "platform/Canvas.h"

namespace qv {

using namespace vcl;

TileFit FitIntoTile(int w, int h, int tileW, int tileH) {
    if (w > tileW || h > tileH) {
        // The ratio is stored as a float; the products below use that rounded value.
        const float r = static_cast<float>(static_cast<long double>(h) / static_cast<long double>(w));
        int th = static_cast<int>(static_cast<long double>(tileW) * r);
        int tw = tileW;
        if (th <= tileH) return TileFit{0, (tileH - th) / 2, tw, th, true};
        th = tileH;
        tw = static_cast<int>(static_cast<long double>(tileH) / r);
        return TileFit{(tileW - tw) / 2, 0, tw, th, true};
    }
    return TileFit{(tileW - w) / 2, (tileH - h) / 2, w, h, false};
}

TBitmap MakeTile(const TBitmap& picture, int tileW, int tileH) {
    // The background fill below covers every pixel: no white fill first.
    TBitmap tile = TBitmap::Unfilled(tileW, tileH);
    TCanvas canvas = tile.Canvas();
    canvas.Brush().Color = kTileBackground;
    canvas.Brush().Style = TBrushStyle::Solid;
    canvas.FillRect(TRect{0, 0, tileW, tileH});
    if (picture.Empty()) return tile;
    const TileFit fit = FitIntoTile(picture.Width(), picture.Height(), tileW, tileH);
    if (fit.Scaled) canvas.StretchMode() = TStretchMode::Halftone;
    TBitmap source = picture;  // shares the pixels; TCanvas wants a handle it could write through
    canvas.CopyRect(TRect{fit.X0, fit.Y0, fit.X0 + fit.Width, fit.Y0 + fit.Height}, TCanvas(source),
                    TRect{0, 0, picture.Width(), picture.Height()});
    return tile;
}

}  // namespace qv
