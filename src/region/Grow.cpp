#include "Grow.h"

#include "IntegerText.h"
#include "SeedFill.h"
#include "Smoothing.h"
#include "image/WorkFiles.h"
#include "platform/BmpCodec.h"
#include "platform/Errors.h"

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

}  // namespace

Seed SeedFromTexts(const std::string& x, const std::string& y) {
    const std::int32_t seedX = StrToInt(x);
    return Seed{seedX, StrToInt(y)};
}

std::string SeedOutsideGridMessage(std::int32_t x, std::int32_t y) {
    return "Seed (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside the region grid: x must be 0 to " +
           std::to_string(kGridWidth - 1) + " and y " + std::to_string(kLastRow - (kGridHeight - 1)) + " to " +
           std::to_string(kLastRow);
}

int GridRow(Seed seed) { return int(std::int64_t(kLastRow) - seed.y); }

void CheckSeedInGrid(Seed seed) {
    const std::int64_t gridY = std::int64_t(kLastRow) - seed.y;
    if (seed.x < 0 || seed.x >= kGridWidth || gridY < 0 || gridY >= kGridHeight)
        throw vcl::EPlatformError(SeedOutsideGridMessage(seed.x, seed.y));
}

ColumnSpan GrowRegion(Seed seed, int maskWidth, int maskHeight, Grid& region, Grid& scratch) {
    CheckSeedInGrid(seed);
    const ColumnSpan filled = SeedFill(region, seed.x, GridRow(seed), maskWidth, maskHeight);
    return filled.Joined(SmoothRegion(region, scratch, kSmoothingRounds));
}

void RegionFileBytes(const RawHeader& header, const Grid& region, std::vector<std::uint8_t>& file) {
    file.assign(header.begin(), header.end());
    file.reserve(std::size_t(kRawFileBytes));
    AppendLabels(file, region);
}

vcl::TBitmap RegionPicture(std::span<const std::uint8_t> regionFile) {
    vcl::TBitmap picture = vcl::bmp::Decode(regionFile);
    RecolourLabels(picture);
    return picture;
}

}  // namespace qv
