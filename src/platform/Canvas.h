#pragma once
#include <vector>

#include "Bitmap.h"

namespace vcl {

// Drawing on one bitmap. A light handle: the pen, brush and pen position live in the bitmap,
// so they last until the pane gets a new picture.
class TCanvas {
public:
    explicit TCanvas(TBitmap& bitmap) : bmp_(&bitmap) {}

    TBitmap& Bitmap() const { return *bmp_; }
    TPen& Pen() const { return bmp_->State().Pen; }
    TBrush& Brush() const { return bmp_->State().Brush; }
    TPoint& PenPos() const { return bmp_->State().PenPos; }
    TStretchMode& StretchMode() const { return bmp_->State().StretchMode; }

    TColor GetPixel(int x, int y) const { return bmp_->GetPixel(x, y); }
    void SetPixel(int x, int y, TColor color) const { bmp_->SetPixel(x, y, color); }

    // Fills with the brush (a clear brush fills nothing); clipped to the picture.
    void FillRect(const TRect& rect) const;

    // Copies source rectangle onto dest rectangle, stretching when the extents differ:
    // nearest pixel in plain mode, area average in halftone mode. Extents of opposite sign
    // mirror; equal signs do not. Source pixels outside the source picture are not copied.
    void CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect) const;

    // Draws a bitmap with its top-left at (x, y); a transparent bitmap leaves out its
    // bottom-left pixel's colour. Clipped to this picture.
    void Draw(int x, int y, const TBitmap& picture) const;

    // Line from the pen position to (x, y), end point not painted; the pen position moves.
    void MoveTo(int x, int y) const;
    void LineTo(int x, int y) const;

    // One-pixel outline with the pen (each outline pixel exactly once, so XOR twice restores),
    // inside filled with the brush unless it is clear. Corner order does not matter.
    void Rectangle(const TRect& rect) const;

    // Start point, then (control, control, end) per cubic segment; draws only for 3n + 1 points.
    void PolyBezier(const std::vector<TPoint>& points) const;

    // Border mode: fills the 4-connected area of pixels not equal to color; surface mode:
    // the area of pixels equal to color. Iterative, paints with the brush colour.
    void FloodFill(int x, int y, TColor color, TFillStyle style) const;

private:
    // One pen pixel: copy or XOR with the pen colour; ignored outside the picture.
    void PlotWithPen(int x, int y) const;
    // The index-th pixel along a stroke: the dotted style paints only even indices.
    void PlotWithPen(int x, int y, int index) const;
    // Bresenham from (x0, y0) towards (x1, y1), end point not painted; index runs along the stroke.
    void StrokeLine(int x0, int y0, int x1, int y1, int& index) const;

    TBitmap* bmp_;
};

}  // namespace vcl
