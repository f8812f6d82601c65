#include "RegionGrow.h"

#include <algorithm>
#include <vector>

#include "Grow.h"
#include "RawWorkFile.h"
#include "image/WorkFiles.h"
#include "platform/ByteStream.h"
#include "platform/FileBytes.h"
#include "platform/Paths.h"
#include "platform/Picture.h"

namespace qv {

namespace {

// The region grid, its cells the mask, the fill (within the mask and at the seed) and the
// smoothing write noted.
Grid& RegionGridToWrite(StateStore& state, int seedX, int seedY) {
    const SharedState& now = state.Read();
    return state.WriteGrid(GridName::Region, std::max({kWorkWidth, now.MaskWidth, seedX + 1}),
                           std::max({kWorkHeight, now.MaskHeight, seedY + 1}));
}

// The binarisation file's header as the region file takes it: byte by byte, a byte past the
// end of a file cut short read as the end-of-file mark's low byte.
RawHeader HeaderOfBinarisationFile() {
    vcl::ByteReader header(vcl::HostPath(kBinarisationFileUpper));
    RawHeader bytes{};
    for (std::uint8_t& b : bytes) b = std::uint8_t(header.ReadByte());
    return bytes;
}

}  // namespace

void RegionGrow(vcl::TEdit& seedX, vcl::TEdit& seedY, vcl::TImage& work, StateStore& state) {
    const std::string regionPath = vcl::HostPath(kRegionFile);
    // The region file's bytes, in room kept from the last press: fresh room of this size may
    // come from the kernel, its every page faulted in anew.
    static thread_local std::vector<std::uint8_t> written;
    {
        vcl::ByteReader mask(vcl::HostPath(kBinarisationFile));
        ReadWorkFileHeader(mask);
        ReadMask(mask, RegionGridToWrite(state, 0, 0));

        const Seed seed = SeedFromTexts(seedX.Text(), seedY.Text());
        CheckSeedInGrid(seed);
        const SharedState& now = state.Read();
        GrowRegion(seed, now.MaskWidth, now.MaskHeight, RegionGridToWrite(state, seed.x, GridRow(seed)),
                   state.WriteGrid(GridName::Scratch, kWorkWidth, kWorkHeight));
        seedX.SetText("GOGO");

        RegionFileBytes(HeaderOfBinarisationFile(), state.Read().RegionGrid, written);
        mask.Close();
        // Complete on disk before the pane shows it.
        vcl::WriteFileBytes(regionPath, written.data(), written.size(), vcl::ReplaceMode::Swap);
    }

    // The pane shows the file just written, decoded from the bytes that went into it: what
    // loading it back gives, without reading it.
    work.SetPicture(RegionPicture(written));
    (void)work.Canvas();  // the pane holds a bitmap, or this fails as drawing on it would
    vcl::SaveBitmapFile(work.PictureBitmap(), regionPath, vcl::ReplaceMode::Swap);
}

}  // namespace qv
