// A picture the user saves holds the format its name says; a picture format we cannot write is
// refused before anything is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "TestSupport.h"
#include "platform/BmpCodec.h"
#include "platform/Errors.h"
#include "platform/Picture.h"

using namespace vcl;

namespace {

std::vector<std::uint8_t> Bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A stand-in writer under an extension no real format uses, so this test owns it.
const std::vector<std::uint8_t> kFakeBytes = {'Q', 'V', 'T', '1'};

}  // namespace

TEST(PictureSave, TheNameChoosesTheFormat) {
    RegisterPictureEncoder("qvt", [](const TBitmap&) { return kFakeBytes; });
    qv::test::TempRoot root;
    const TBitmap picture = qv::test::MakeBitmap(5, 3, [](int x, int y) { return RGBColor(x * 40, y * 60, 7); });
    const std::vector<std::uint8_t> bmp = bmp::Encode(picture);
    struct Case {
        const char* name;
        const std::vector<std::uint8_t>* want;  // null: refused
    };
    const Case cases[] = {
        {"a.bmp", &bmp},
        {"b.BMP", &bmp},
        {"cartoon", &bmp},       // no extension: BMP, name as given
        {"notes.txt", &bmp},     // not a picture extension
        {"v1.2", &bmp},
        {"c.qvt", &kFakeBytes},  // a registered writer
        {"d.QVT", &kFakeBytes},
        {"e.gif", nullptr},
        {"f.ico", nullptr},
        {"g.tiff", nullptr},
        {"h.emf", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = root.Path() / c.name;
        std::string error;
        try {
            SavePictureFile(picture, path.string());
        } catch (const EPlatformError& e) {
            error = e.what();
        }
        if (c.want) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(Bytes(path), *c.want);
        } else {
            const std::string ext = std::filesystem::path(c.name).extension().string();
            EXPECT_EQ(error.rfind("Pictures cannot be saved as " + ext + " files; choose a name ending in .bmp", 0), 0u)
                << error;
            EXPECT_FALSE(std::filesystem::exists(path));
        }
    }
    // Nothing else was created beside them (no temporary files left by a refusal).
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.Path()), {}), 7 + 1);  // + the work folder D
}

TEST(PictureSave, ARefusedFormatLeavesAnExistingFileAndAnEmptyPictureWritesNothing) {
    qv::test::TempRoot root;
    const auto gif = root.Path() / "old.gif";
    std::ofstream(gif, std::ios::binary) << "GIF89a-old";
    EXPECT_THROW(SavePictureFile(TBitmap(2, 2), gif.string()), EPlatformError);
    EXPECT_EQ(Bytes(gif), (std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a', '-', 'o', 'l', 'd'}));

    const auto empty = root.Path() / "empty.bmp";
    SavePictureFile(TBitmap(), empty.string());
    EXPECT_FALSE(std::filesystem::exists(empty));
}
