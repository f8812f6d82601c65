/*
 * Holds the table of picture commands and the functions behind them. Most of these build a Panes
 * from the OpStart, run an image routine on its panes and return the picture of the pane that
 * routine wrote; open, threshold and grow work on the bitmaps directly. Each call makes its own
 * panes, grids and state, so nothing carries over from one op to the next. Argument positions in a
 * function must match the order of the OpArg entries in its table row.
 */
#include "OpTable.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "image/SharedState.h"
#include "image/WorkFiles.h"
#include "ops/ColorReverseGrayscale.h"
#include "ops/LowPassFilter.h"
#include "ops/SkinSegmentation.h"
#include "ops/SobelEdge.h"
#include "platform/BmpCodec.h"
#include "platform/Form.h"
#include "region/Binarise.h"
#include "region/Grow.h"

namespace qv {

namespace {

using vcl::TBitmap;
using vcl::TImage;

// The main window's panes the whole-picture commands read and write, shaped as they are (size,
// AutoSize, transparency), holding what Open left in them.
struct Panes {
    // Must stay the first member: the pane references below are initialised by Pane, which adds to
    // this form, and members are built in declaration order.
    vcl::TForm form{"Op", "op", 0, 0, 1024, 768};
    TImage& source = Pane("Image1", 119, 111, false);
    TImage& feature = Pane("Image2", 240, 320, false);
    TImage& work = Pane("Image5", 240, 320, true);

    explicit Panes(const OpStart& start) {
        source.SetPicture(start.photo);
        // The feature pane is given the working size explicitly before its picture, whereas the
        // other two panes only receive a picture.
        feature.SetSize(kWorkWidth, kWorkHeight);
        feature.SetPicture(start.working);
        work.SetPicture(start.working);
    }
    // The form creates the pane and hands back a reference, so the references kept in Panes are
    // good only as long as the form beside them.
    TImage& Pane(const char* name, int w, int h, bool transparent) {
        TImage& pane = form.Add<TImage>(name, nullptr, 0, 0, w, h);
        pane.AutoSize = true;
        pane.Transparent = transparent;
        return pane;
    }
};

// Returns by value because the pane goes away with the Panes local to the calling op.
TBitmap Shown(TImage& pane) { return pane.PictureBitmap(); }

// The argument list is unnamed here and in the other ops without arguments, but has to be there to
// fit the one function pointer type in Op.
TBitmap Working(const OpStart& start, const std::vector<int>&) { return start.working; }

TBitmap Reverse(const OpStart& start, const std::vector<int>&) {
    Panes p(start);
    ColorReverse(p.work, p.feature);
    return Shown(p.feature);
}

TBitmap Gray(const OpStart& start, const std::vector<int>&) {
    Panes p(start);
    Grayscale(p.work, p.feature);
    return Shown(p.feature);
}

TBitmap LowPass(const OpStart& start, const std::vector<int>&) {
    Panes p(start);
    const auto state = std::make_unique<StateStore>();  // the filter's grid, of this op alone
    // LowPassFilter needs somewhere to put these two; the op has no use for them afterwards.
    int width = 0, height = 0;
    LowPassFilter(p.work, p.source, *state, width, height);
    // The result is read from the source pane, the one passed as the filter's second argument, not
    // from the feature pane as in the other pane ops.
    return Shown(p.source);
}

TBitmap SkinHsv(const OpStart& start, const std::vector<int>&) {
    Panes p(start);
    SkinSegmentation(p.work, p.feature, IsSkinHsv);
    return Shown(p.feature);
}

TBitmap SkinYCbCr(const OpStart& start, const std::vector<int>&) {
    Panes p(start);
    SkinSegmentation(p.work, p.feature, IsSkinYCbCr);
    return Shown(p.feature);
}

TBitmap Sobel(const OpStart& start, const std::vector<int>&) {
    Panes p(start);
    // Sobel is handed the photo's pane as well as the working one, so this op depends on
    // start.photo and not just on start.working.
    SobelEdge(p.work, p.source, p.feature);
    return Shown(p.feature);
}

TBitmap Threshold(const OpStart& start, const std::vector<int>& args) {
    // Binarise wants a grid to work with; only the bitmap it returns is kept.
    const auto grid = std::make_unique<Grid>();
    return Binarise(start.working, kWorkWidth, kWorkHeight, args[0], *grid);
}

// The threshold, then Region Grow from the seed: the mask read back from the binarisation file's
// bytes, the region's labels written to the region file's bytes and shown from them.
TBitmap GrowFromSeed(const OpStart& start, const std::vector<int>& args) {
    const auto region = std::make_unique<Grid>();
    const auto scratch = std::make_unique<Grid>();
    // From the arguments 128 10 20, args[0] = 128 is the threshold here and args[1], args[2] make
    // the seed (10, 20) below.
    const std::vector<std::uint8_t> mask =
        vcl::bmp::Encode(Binarise(start.working, kWorkWidth, kWorkHeight, args[0], *region));
    // Has to come before GrowRegion, which takes its mask from region; the same grid then supplies
    // the labels for RegionFileBytes.
    MaskFromFileBytes(mask, *region);
    GrowRegion(Seed{args[1], args[2]}, kWorkWidth, kWorkHeight, *region, *scratch);
    RawHeader header{};
    // The region's bytes start with the header of the encoded mask, copied from its first
    // header.size() bytes.
    std::copy_n(mask.begin(), header.size(), header.begin());
    std::vector<std::uint8_t> file;
    RegionFileBytes(header, *region, file);
    return RegionPicture(file);
}

}  // namespace

const std::vector<Op>& Ops() {
    // The threshold bar's range, and the seed boxes' (any 32-bit whole number; the grow refuses
    // a seed outside the grid as the window does).
    const OpArg t{"T", 0, 255};
    const OpArg x{"X", INT32_MIN, INT32_MAX}, y{"Y", INT32_MIN, INT32_MAX};
    // Static, so the table is built on the first call and stays put; the pointers FindOp gives out
    // remain valid until the program ends.
    static const std::vector<Op> ops = {
        {"open", {}, "the 212 x 160 working picture File > Open makes of IN (Form1.Image2)", Working},
        {"color-reverse", {}, "each byte b of the working picture as 255 - b (Form1.ColorReverse1)", Reverse},
        {"grayscale", {}, "each pixel the gray of its luma (Form1.GrayScale1)", Gray},
        {"low-pass", {}, "the 3 x 3 mean of the blue channel, in gray (Form1.LPF1)", LowPass},
        {"skin-hsv", {}, "the pixels the HSV skin rule takes whitened (Form1.SkinColorSegmentation1)", SkinHsv},
        {"skin-ycbcr", {}, "the pixels the YCbCr skin rule takes whitened (Form1.YCbCr1)", SkinYCbCr},
        {"sobel", {}, "the horizontal Sobel strength of IN's red channel (Form1.SobelsEdgeSetection1)", Sobel},
        {"threshold", {t}, "white where the luma exceeds T, black elsewhere (Form1.ScrollBar1 at T)", Threshold},
        {"grow", {t, x, y}, "the threshold at T, then Region Grow from the seed X Y (Form1.Button2)", GrowFromSeed},
    };
    return ops;
}

const Op* FindOp(const std::string& name) {
    // An exact, case-sensitive match on the name; an unknown one gives nullptr, which the caller
    // has to check.
    for (const Op& op : Ops())
        if (op.name == name) return &op;
    return nullptr;
}

}  // namespace qv
