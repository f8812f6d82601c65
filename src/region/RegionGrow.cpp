#include "RegionGrow.h"

#include <algorithm>
#include <vector>

#include "IntegerText.h"
#include "RawWorkFile.h"
#include "SeedFill.h"
#include "Smoothing.h"
#include "image/WorkFiles.h"
#include "platform/BmpCodec.h"
#include "platform/ByteStream.h"
#include "platform/Errors.h"
#include "platform/FileBytes.h"
#include "platform/Paths.h"
#include "platform/Picture.h"

namespace qv {

namespace {

// File rows go bottom first, so grid row y is picture row (kWorkHeight - 1) - y.
constexpr int kLastRow = kWorkHeight - 1;

// The grey labels of the picture in colour: 0 white, 128 black, other greys as they are. Every
// pixel of the labels picture is grey (its three bytes alike), so each byte follows from itself
// alone: a plain byte map over each row, with no pixel to look at whole.
void RecolourLabels(vcl::TBitmap& picture) {
    const std::size_t rowBytes = std::size_t(picture.Width()) * 3;
    for (int y = 0; y < picture.Height(); ++y) {
        std::uint8_t* row = picture.ScanLine(y);
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const std::uint8_t b = row[i];
            const std::uint8_t black = b == 128 ? 0xFF : 0x00, white = b == 0 ? 0xFF : 0x00;
            row[i] = std::uint8_t((b & ~black) | white);
        }
    }
}

// The cells the mask, the fill (within the mask and at the seed) and the smoothing write.
void NoteRegionGrowWrites(const SharedState& state, int seedX, int seedY) {
    NoteGridWrite(state.RegionGrid, std::max({kWorkWidth, state.MaskWidth, seedX + 1}),
                  std::max({kWorkHeight, state.MaskHeight, seedY + 1}));
    NoteGridWrite(state.ScratchGrid, kWorkWidth, kWorkHeight);
}

}  // namespace

std::string SeedOutsideGridMessage(std::int32_t x, std::int32_t y) {
    return "Seed (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside the region grid: x must be 0 to " +
           std::to_string(kGridWidth - 1) + " and y " + std::to_string(kLastRow - (kGridHeight - 1)) + " to " +
           std::to_string(kLastRow);
}

void RegionGrow(vcl::TEdit& seedX, vcl::TEdit& seedY, vcl::TImage& work, SharedState& state) {
    const std::string regionPath = vcl::HostPath(kRegionFile);
    // The region file's bytes, in room kept from the last press: fresh room of this size may
    // come from the kernel, its every page faulted in anew.
    static thread_local std::vector<std::uint8_t> written;
    written.clear();
    {
        vcl::ByteReader mask(vcl::HostPath(kBinarisationFile));
        ReadWorkFileHeader(mask);
        NoteRegionGrowWrites(state, 0, 0);
        ReadMask(mask, state.RegionGrid);

        const std::int32_t x = StrToInt(seedX.Text());
        const std::int32_t y = StrToInt(seedY.Text());
        const std::int64_t gridY = std::int64_t(kLastRow) - y;
        if (x < 0 || x >= kGridWidth || gridY < 0 || gridY >= kGridHeight)
            throw vcl::EPlatformError(SeedOutsideGridMessage(x, y));
        NoteRegionGrowWrites(state, x, int(gridY));
        SeedFill(state.RegionGrid, x, int(gridY), state.MaskWidth, state.MaskHeight);
        seedX.SetText("GOGO");

        SmoothRegion(state.RegionGrid, state.ScratchGrid, kSmoothingRounds);

        vcl::ByteReader header(vcl::HostPath(kBinarisationFileUpper));
        written.reserve(std::size_t(kRawFileBytes));
        for (int i = 0; i < kRawHeaderBytes; ++i) written.push_back(std::uint8_t(header.ReadByte()));
        AppendLabels(written, state.RegionGrid);
        header.Close();
        mask.Close();
        // Complete on disk before the pane shows it.
        vcl::WriteFileBytes(regionPath, written.data(), written.size(), vcl::ReplaceMode::Swap);
    }

    // The pane shows the file just written, decoded from the bytes that went into it: what
    // loading it back gives, without reading it.
    work.SetPicture(vcl::bmp::Decode(written));
    (void)work.Canvas();  // the pane holds a bitmap, or this fails as drawing on it would
    RecolourLabels(work.PictureBitmap());
    work.PictureChanged();
    vcl::SaveBitmapFile(work.PictureBitmap(), regionPath, vcl::ReplaceMode::Swap);
}

}  // namespace qv
