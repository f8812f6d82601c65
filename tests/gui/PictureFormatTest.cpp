// Picture files in other formats than BMP: saved in the format the name says, refused when
// damaged or too large, and never a word from the toolkit's libraries on the terminal.
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include "GuiSession.h"
#include "platform/BmpCodec.h"
#include "platform/FileBytes.h"

namespace qv::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads the whole file. One that cannot be opened yields an empty vector, so a missing output
// shows up as a mismatch with the expected bytes.
Bytes FileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& p, const Bytes& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file can be opened as soon as the function returns.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

QImage ToImage(const vcl::TBitmap& b) {
    // The first QImage only borrows the bitmap's memory, with its row stride passed along.
    // Converting to another format makes a separate copy, so the result may outlive the bitmap.
    return QImage(b.Bits(), b.Width(), b.Height(), qsizetype(b.RowBytes()), QImage::Format_BGR888)
        .convertToFormat(QImage::Format_RGB888);
}

// What the toolkit writes for this picture in this format and quality.
Bytes Encoded(const vcl::TBitmap& b, const char* format, int quality) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImage image = ToImage(b);
    // The resolution is stored in the file, so it has to match for the byte-for-byte JPEG
    // comparisons to hold.
    image.setDotsPerMeterX(3780);  // 96 dots per inch, as the program writes
    image.setDotsPerMeterY(3780);
    EXPECT_TRUE(image.save(&buffer, format, quality));
    return Bytes(data.begin(), data.end());
}

// A test picture whose colours vary in both directions, so shifted or swapped pixels are noticed.
// Channels wrap at 256: with seed 0, x = 100 gives red 300 - 256 = 44. Different seeds give
// different pictures.
vcl::TBitmap Ramp(int w, int h, int seed) {
    return MakeBitmap(w, h, [seed](int x, int y) {
        return vcl::RGBColor(std::uint8_t(x * 3 + seed), std::uint8_t(y * 5), std::uint8_t((x ^ y) + seed));
    });
}

// Every save command writes the format the chosen name says.
TEST(PictureFormats, EverySaveCommandWritesTheFormatItsNameSays) {
    struct Command {
        const char* form;
        const char* item;
        const char* pane;
    };
    // Each entry pairs a menu item with the pane whose picture it saves.
    const Command commands[] = {{"Form1", "Save1", "Image3"}, {"Form1", "N1", "Image4"}, {"Form2", "SaveEachImage1", "Image2"}};
    enum class Want { Bmp, Png, Jpeg, Refused };
    struct Case {
        const char* name;
        Want want;
    };
    // No extension, or one that names no picture format, falls back to BMP. Letter case does not
    // matter, and .gif and .ico are refused rather than written as something else.
    const Case cases[] = {{"out.bmp", Want::Bmp},  {"out", Want::Bmp},      {"out.txt", Want::Bmp},
                          {"out.png", Want::Png},  {"out.PNG", Want::Png},  {"out.jpg", Want::Jpeg},
                          {"out.jpeg", Want::Jpeg}, {"out.gif", Want::Refused}, {"out.ico", Want::Refused}};
    int seed = 0;
    for (const Command& cmd : commands) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(cmd.item) + " " + c.name);
            GuiSession s;
            auto* pane = dynamic_cast<vcl::TImage*>(s.Shell().FormNamed(cmd.form)->FindControl(cmd.pane));
            ASSERT_NE(pane, nullptr);
            // The seed also changes the width, from 60 to 86 over the 27 runs. That covers rows
            // whose byte count is not a multiple of four, such as 61 x 3 = 183.
            const vcl::TBitmap picture = Ramp(60 + seed, 40, seed);
            ++seed;
            s.Shell().Dispatch([&] { pane->SetPicture(picture); });
            const auto out = s.Root().Path() / c.name;
            // The answer is queued first because the save dialog asks for it while trigger() is
            // still running.
            s.QueueAnswer(out.string());
            s.Window(cmd.form).MenuAction(cmd.item)->trigger();
            ASSERT_EQ(s.dialogs.size(), 1u);
            if (c.want == Want::Refused) {
                ASSERT_EQ(s.boxes.size(), 1u);
                EXPECT_EQ(s.boxes[0].icon, QMessageBox::Critical);
                const std::string ext = out.extension().string();
                EXPECT_EQ(s.boxes[0].text.toStdString(),
                          "Pictures cannot be saved as " + ext + " files; choose a name ending in .bmp, .png, .jpg or .jpeg.");
                EXPECT_FALSE(std::filesystem::exists(out));
                continue;
            }
            // The message after << is evaluated only when the check fails, that is when a box
            // exists, so boxes[0] is not read on an empty list.
            EXPECT_TRUE(s.boxes.empty()) << s.boxes[0].text.toStdString();
            const Bytes written = FileBytes(out);
            // Each format gets the strictest comparison it allows. BMP is compared byte for byte.
            // PNG is lossless, so its decoded pixels must equal the source however they were
            // compressed. JPEG loses detail, so the file is compared with the toolkit's own output
            // at quality 95.
            switch (c.want) {
                case Want::Bmp: EXPECT_EQ(written, vcl::bmp::Encode(picture)); break;
                case Want::Png: {
                    const QImage back = QImage::fromData(written.data(), int(written.size()), "PNG");
                    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB888), ToImage(picture));
                    break;
                }
                case Want::Jpeg: EXPECT_EQ(written, Encoded(picture, "JPEG", 95)); break;
                // Already handled by the continue above; listed so the switch covers every value.
                case Want::Refused: break;
            }
        }
    }
}

// The save dialogs offer what can be written; the open dialog what can be read.
TEST(PictureFormats, TheSaveDialogListsTheWritableFormats) {
    GuiSession s;
    // No file name is given, since only the filter text passed to the dialog matters here.
    s.QueueAnswer(std::nullopt);
    s.Window("Form1").MenuAction("Save1")->trigger();
    ASSERT_EQ(s.dialogs.size(), 1u);
    const std::string& filter = s.dialogs[0].second;
    for (const char* ext : {"*.bmp", "*.png", "*.jpg", "*.jpeg"}) EXPECT_NE(filter.find(ext), std::string::npos) << ext;
    for (const char* ext : {"*.gif", "*.ico"}) EXPECT_EQ(filter.find(ext), std::string::npos) << ext;
}

TEST(PictureFormats, ExportWritesTheFormatItsNameSays) {
    TempRoot root;
    const vcl::TBitmap photo = Ramp(212, 160, 3);
    WriteBmp(photo, (root.Path() / "photo.bmp").string());
    // Opening the photo also fills Image2, and the exports are compared with the photo itself, so
    // it must arrive there unchanged. The refused name comes last, after the three exports that
    // should succeed.
    const auto r = RunBatch(root,
                            "answer photo.bmp\n"
                            "click Form1.Open1\n"
                            "export Form1.Image2 feature.png\n"
                            "export Form1.Image2 feature.jpg\n"
                            "export Form1.Image2 feature\n"
                            "export Form1.Image2 feature.gif\n");
    EXPECT_EQ(r.status, 1);
    // The whole output is compared, so the successful exports must print nothing.
    EXPECT_EQ(r.out, "error: Pictures cannot be saved as .gif files; choose a name ending in .bmp, .png, .jpg or .jpeg.\n");
    const Bytes png = FileBytes(root.Path() / "feature.png");
    EXPECT_EQ(QImage::fromData(png.data(), int(png.size()), "PNG").convertToFormat(QImage::Format_RGB888), ToImage(photo));
    EXPECT_EQ(FileBytes(root.Path() / "feature.jpg"), Encoded(photo, "JPEG", 95));
    EXPECT_EQ(FileBytes(root.Path() / "feature"), vcl::bmp::Encode(photo));
    EXPECT_FALSE(std::filesystem::exists(root.Path() / "feature.gif"));
}

// A GIF of w x h with a 256-colour table; the pixels go out as 9-bit literal codes with a clear
// code before the table fills, the simplest data every reader takes.
Bytes Gif(int w, int h, bool trailer = true) {
    Bytes g = {'G', 'I', 'F', '8', '9', 'a', std::uint8_t(w), std::uint8_t(w >> 8), std::uint8_t(h), std::uint8_t(h >> 8),
               0xF7, 0, 0};
    // 256 entries of three bytes, 768 in all, after a 13-byte header. The truncation cases further
    // down count on these sizes.
    for (int i = 0; i < 256; ++i) g.insert(g.end(), {std::uint8_t(i), std::uint8_t(i * 7), std::uint8_t(255 - i)});
    g.insert(g.end(), {0x2C, 0, 0, 0, 0, std::uint8_t(w), std::uint8_t(w >> 8), std::uint8_t(h), std::uint8_t(h >> 8), 0, 8});
    std::vector<int> codes = {256};
    for (int i = 0; i < w * h; ++i) {
        // A clear comes before pixels 253, 507 and so on, so at most 254 literals follow one
        // another. Each literal after the first makes the reader add a table entry, here 258 to
        // 510 at most, which stays short of the point where codes grow to 10 bits.
        if (i % 254 == 253) codes.push_back(256);
        codes.push_back((i * 13) & 255);
    }
    codes.push_back(257);
    Bytes data;
    std::uint32_t bits = 0;
    int count = 0;
    for (int c : codes) {
        // Codes are packed lowest bit first. The first three, 256, 0 and 13, give the bytes 0, 1
        // and 52. At most 7 bits are left over between codes, so the 32-bit buffer cannot
        // overflow.
        bits |= std::uint32_t(c) << count;
        for (count += 9; count >= 8; count -= 8, bits >>= 8) data.push_back(std::uint8_t(bits));
    }
    if (count > 0) data.push_back(std::uint8_t(bits));
    // GIF data travels in blocks of at most 255 bytes, each preceded by its length; the zero
    // pushed after the loop ends the list.
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - at);
        g.push_back(std::uint8_t(n));
        g.insert(g.end(), data.begin() + std::ptrdiff_t(at), data.begin() + std::ptrdiff_t(at + n));
    }
    g.push_back(0);
    if (trailer) g.push_back(0x3B);
    return g;
}

Bytes Jpeg(const vcl::TBitmap& b) { return Encoded(b, "JPEG", 90); }

// Takes its own copy, so the caller's bytes stay whole. keep must not exceed the size, since
// resize() would then pad with zeros instead of cutting.
Bytes Cut(Bytes b, std::size_t keep) {
    b.resize(keep);
    return b;
}

// A picture whose data ends early is refused, and the panes and work file stay as they were.
TEST(PictureFormats, PicturesThatEndEarlyOrAreTooLargeAreRefused) {
    const vcl::TBitmap ramp = Ramp(120, 90, 5);
    const Bytes jpeg = Jpeg(ramp);
    const Bytes gif = Gif(120, 90);
    Bytes jpegWithJunk = jpeg;  // junk before the end marker: the reader warns and decodes
    // Two bytes from the end is just before the end marker, which therefore stays last.
    jpegWithJunk.insert(jpegWithJunk.end() - 2, {0x12, 0x34, 0x56});
    // A screen of 20000 x 20000 around a 1 x 1 image; and an image beyond a small screen.
    Bytes hugeScreen = {'G', 'I', 'F', '8', '9', 'a', 0x20, 0x4E, 0x20, 0x4E, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
                        0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B};
    Bytes hugeImage = hugeScreen;
    // Bytes 6 to 9 hold the screen's width and height and bytes 24 to 27 the image's, low byte
    // first: 0x20, 0x4E is 0x4E20, or 20000. This turns the file round into a 1 x 1 screen with a
    // 20000 x 20000 image.
    hugeImage[6] = hugeImage[8] = 1;
    hugeImage[7] = hugeImage[9] = 0;
    hugeImage[24] = hugeImage[26] = 0x20;
    hugeImage[25] = hugeImage[27] = 0x4E;
    struct Case {
        const char* file;
        Bytes bytes;
        const char* error;  // null: opens
    };
    const std::vector<Case> cases = {
        {"whole.jpg", jpeg, nullptr},
        {"whole.gif", gif, nullptr},
        {"no-trailer.gif", Gif(120, 90, false), nullptr},
        {"junk.jpg", jpegWithJunk, nullptr},
        {"half.jpg", Cut(jpeg, jpeg.size() / 2), "The picture could not be read (jpeg)"},
        {"no-end-marker.jpeg", Cut(jpeg, jpeg.size() - 2), "The picture could not be read (jpeg)"},
        {"headers-only.jpg", Cut(jpeg, 200), "The picture could not be read (jpeg)"},
        {"half.gif", Cut(gif, gif.size() / 2), "The picture could not be read (gif)"},
        {"in-descriptor.gif", Cut(gif, 13 + 768 + 5), "The picture could not be read (gif)"},
        {"screen-only.gif", Cut(gif, 13 + 768), "The picture could not be read (gif)"},
        {"huge-screen.gif", hugeScreen, "The picture is too large to open."},
        {"huge-image.gif", hugeImage, "The picture is too large to open."},
    };
    // Each case first opens a good 50 x 40 picture, then the file under test. A refusal is thus
    // checked against real earlier content, not against empty panes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        GuiSession s;
        const vcl::TBitmap before = Ramp(50, 40, 9);
        WriteBmp(before, (s.Root().Path() / "before.bmp").string());
        s.QueueAnswer((s.Root().Path() / "before.bmp").string());
        s.Window("Form1").MenuAction("Open1")->trigger();
        // Taken after the first open and before the second, so these are the states a refused file
        // must leave untouched.
        const Bytes workFile = FileBytes(s.Root().Host("D:\\RG\\1.bmp"));
        const vcl::TBitmap feature = Form1->Image2->PictureBitmap();

        const auto path = s.Root().Path() / c.file;
        WriteBytes(path, c.bytes);
        s.QueueAnswer(path.string());
        s.Window("Form1").MenuAction("Open1")->trigger();
        if (!c.error) {
            EXPECT_TRUE(s.boxes.empty()) << s.boxes[0].text.toStdString();
            // 120 is the new picture's width and the earlier one was 50 wide, so this shows that
            // the pane really changed.
            EXPECT_EQ(Form1->Image1->Picture().Width(), 120);
            continue;
        }
        ASSERT_EQ(s.boxes.size(), 1u);
        EXPECT_EQ(s.boxes[0].text.toStdString(), c.error);
        EXPECT_TRUE(vcl::SamePixels(Form1->Image1->PictureBitmap(), before));
        EXPECT_TRUE(vcl::SamePixels(Form1->Image2->PictureBitmap(), feature));
        EXPECT_EQ(FileBytes(s.Root().Host("D:\\RG\\1.bmp")), workFile);
    }
}

// The terminal shows the program's own lines only: no word from libpng or the JPEG reader,
// whether the picture is refused or opens despite a warning.
TEST(PictureFormats, LibraryDiagnosticsDoNotReachTheTerminal) {
    TempRoot root;
    const vcl::TBitmap ramp = Ramp(120, 90, 1);
    Bytes png = Encoded(ramp, "PNG", -1);
    WriteBytes(root.Path() / "half.png", Cut(png, png.size() / 2));
    Bytes corrupt = png;
    // Changes 20 bytes in the middle and keeps the length, so this file is damaged but not short,
    // unlike half.png.
    for (std::size_t i = corrupt.size() / 2; i < corrupt.size() / 2 + 20; ++i) corrupt[i] ^= 0x5A;
    WriteBytes(root.Path() / "corrupt.png", corrupt);
    Bytes jpeg = Jpeg(ramp);
    WriteBytes(root.Path() / "half.jpg", Cut(jpeg, jpeg.size() / 2));
    // Changes jpeg in place, so half.jpg has to be written before this.
    jpeg.insert(jpeg.end() - 2, {0x12, 0x34, 0x56});
    WriteBytes(root.Path() / "junk.jpg", jpeg);
    const auto r = RunBatch(root,
                            "answer half.png\nclick Form1.Open1\n"
                            "answer corrupt.png\nclick Form1.Open1\n"
                            "answer half.jpg\nclick Form1.Open1\n"
                            "answer junk.jpg\nclick Form1.Open1\n"
                            "print Form1.Image1\n");
    // One failed command is enough for status 1, even though the last open succeeds. The batch
    // carries on after each error, or the later lines would be absent.
    EXPECT_EQ(r.status, 1);
    // An exact match, so a single extra line from a library would fail it. The last line shows
    // that junk.jpg opened despite its stray bytes.
    EXPECT_EQ(r.out,
              "error: The picture could not be read (png)\n"
              "error: The picture could not be read (png)\n"
              "error: The picture could not be read (jpeg)\n"
              "Form1.Image1 = 120x90\n");
}

}  // namespace
}  // namespace qv::test
