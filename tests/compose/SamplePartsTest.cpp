#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/Picture.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// The shipped parts: every one must read as a BMP and keep a white bottom-left pixel, or its
// background would be stamped onto the face; sizes stay near what a 212 x 160 face needs.
TEST(SampleParts, ReadAsBitmapsWithWhiteBackgroundAndFittingSizes) {
    const fs::path parts = fs::path(__FILE__).parent_path() / ".." / ".." / "assets" / "parts";
    ASSERT_TRUE(fs::is_directory(parts)) << parts;
    struct Limits {
        int maxW, maxH;
        std::size_t atLeast;
    };
    const std::map<std::string, Limits> galleries = {
        {"eye", {48, 32, 4}}, {"eyebrow", {50, 16, 4}}, {"mouth", {56, 30, 4}}, {"body", {212, 160, 4}}};
    for (const auto& [gallery, limits] : galleries) {
        SCOPED_TRACE(gallery);
        std::size_t count = 0;
        for (const auto& entry : fs::directory_iterator(parts / gallery)) {
            SCOPED_TRACE(entry.path().filename().string());
            ASSERT_EQ(entry.path().extension(), ".bmp");
            const vcl::TBitmap part = vcl::LoadPictureFile(entry.path().string());
            EXPECT_LE(part.Width(), limits.maxW);
            EXPECT_LE(part.Height(), limits.maxH);
            EXPECT_EQ(part.TransparentColor(), vcl::RGBColor(255, 255, 255));
            // Something besides the background is drawn.
            bool drawn = false;
            for (int y = 0; y < part.Height() && !drawn; ++y)
                for (int x = 0; x < part.Width() && !drawn; ++x) drawn = part.GetPixel(x, y) != part.TransparentColor();
            EXPECT_TRUE(drawn);
            ++count;
        }
        EXPECT_GE(count, limits.atLeast);
    }
}

}  // namespace
}  // namespace qv
