// Drives the canvas primitives with coordinates anywhere in the 32-bit range, as scripts and a
// mouse held outside a pane can send them. Each input is a run of operations on one small
// picture. A sanitizer report, a slow input (the primitives must cost what the picture holds,
// not what the coordinates span) or a broken property is a finding:
// - a line paints exactly the in-picture pixels of the whole stroke (checked where the stroke
//   is short enough to walk);
// - a frame drawn twice with the XOR pen leaves the picture as it was.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzFilters.h"
#include "ReferenceLine.h"
#include "platform/Canvas.h"

namespace {

using namespace vcl;

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool More() const { return at_ < size_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    // A coordinate: mostly near the picture or at the ends of the range, where the arithmetic
    // is tight, sometimes any 32-bit value.
    int Coord() {
        const std::uint8_t kind = Byte();
        const int small = int(std::int8_t(Byte()));
        switch (kind % 6) {
            case 0: return small;
            case 1: return INT_MIN + (small & 0x7F);
            case 2: return INT_MAX - (small & 0x7F);
            case 3: return small * 1000003;
            case 4: {
                std::uint8_t b[4] = {std::uint8_t(small), Byte(), Byte(), Byte()};
                return int(fuzz::Get32(b));
            }
            default: return (kind & 0x80) ? INT_MIN / 2 + small : INT_MAX / 2 + small;
        }
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

TBitmap Busy(int w, int h) {
    TBitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, RGBColor(std::uint8_t(x * 37 + y * 11), std::uint8_t(x * 5 ^ y * 29), std::uint8_t(x + y * 3)));
    return b;
}

bool Same(const TBitmap& a, const TBitmap& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const int w = 1 + in.Byte() % 48, h = 1 + in.Byte() % 40;
    TBitmap picture = Busy(w, h);
    const TBitmap part = Busy(1 + in.Byte() % 16, 1 + in.Byte() % 16);
    for (int op = 0; op < 16 && in.More(); ++op) {
        const std::uint8_t what = in.Byte();
        const bool dotted = (what & 0x10) != 0;
        picture.State().Pen = TPen{clWhite, 1, TPenMode::Xor, dotted ? TPenStyle::Dot : TPenStyle::Solid};
        picture.State().Brush.Style = TBrushStyle::Clear;
        const TCanvas canvas = picture.Canvas();
        switch (what % 7) {
            case 0: {
                const int x0 = in.Coord(), y0 = in.Coord(), x1 = in.Coord(), y1 = in.Coord();
                const std::int64_t dx = std::int64_t(x1) - x0, dy = std::int64_t(y1) - y0;
                const bool walkable = (dx < 0 ? -dx : dx) <= 200000 && (dy < 0 ? -dy : dy) <= 200000;
                TBitmap want = picture;
                if (walkable) qv::test::XorReferenceLine(want, x0, y0, x1, y1, dotted);
                canvas.MoveTo(x0, y0);
                canvas.LineTo(x1, y1);
                if (walkable && !Same(picture, want)) __builtin_trap();
                break;
            }
            case 1: {
                const TRect r{in.Coord(), in.Coord(), in.Coord(), in.Coord()};
                const TBitmap before = picture;
                canvas.Rectangle(r);
                canvas.Rectangle(r);
                if (!Same(picture, before)) __builtin_trap();
                break;
            }
            case 2: {
                const TRect dest{in.Coord(), in.Coord(), in.Coord(), in.Coord()};
                const TRect src{in.Coord(), in.Coord(), in.Coord(), in.Coord()};
                picture.State().StretchMode = (what & 0x20) ? TStretchMode::Halftone : TStretchMode::Plain;
                TBitmap source = Busy(1 + in.Byte() % 32, 1 + in.Byte() % 32);
                canvas.CopyRect(dest, TCanvas(source), src);
                break;
            }
            case 3: {
                TBitmap stamp = part;
                stamp.Transparent = (what & 0x20) != 0;
                const int x = in.Coord(), y = in.Coord();
                canvas.Draw(x, y, stamp);
                break;
            }
            case 4: {
                std::vector<TPoint> points(std::size_t((what & 0x20) ? 7 : 4));
                for (TPoint& p : points) p = TPoint{in.Coord(), in.Coord()};
                picture.State().Pen.Mode = TPenMode::Copy;
                canvas.PolyBezier(points);
                break;
            }
            case 5: {
                picture.State().Brush = TBrush{RGBColor(252, 241, 160), TBrushStyle::Solid};
                const int x = in.Coord(), y = in.Coord();
                canvas.FloodFill(x, y, clYellow, TFillStyle::Border);
                break;
            }
            default: {
                picture.State().Brush = TBrush{clBlue, TBrushStyle::Solid};
                canvas.FillRect(TRect{in.Coord(), in.Coord(), in.Coord(), in.Coord()});
                break;
            }
        }
    }
    return 0;
}
