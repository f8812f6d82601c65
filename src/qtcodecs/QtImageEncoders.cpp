#include "QtImageEncoders.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include "LibraryQuiet.h"
#include "platform/Errors.h"
#include "platform/Picture.h"

namespace qv {

namespace {

constexpr int kJpegQuality = 95;
constexpr int kDotsPerMeter = 3780;  // 96 dots per inch

std::vector<std::uint8_t> Encode(const vcl::TBitmap& bitmap, const char* format, int quality) {
    // The bitmap's rows are blue, green, red: the toolkit reads them in place.
    QImage view(bitmap.Bits(), bitmap.Width(), bitmap.Height(), qsizetype(bitmap.RowBytes()), QImage::Format_BGR888);
    // The same resolution whether or not a window is open (the toolkit's default follows the screen).
    view.setDotsPerMeterX(kDotsPerMeter);
    view.setDotsPerMeterY(kDotsPerMeter);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    bool written = false;
    {
        const LibraryQuiet quiet;
        written = writer.write(view);
    }
    if (!written)
        throw vcl::EPlatformError(std::string("The picture could not be written (") + format + ")");
    return std::vector<std::uint8_t>(data.begin(), data.end());
}

}  // namespace

void RegisterQtImageEncoders() {
    vcl::RegisterPictureEncoder("png", [](const vcl::TBitmap& b) { return Encode(b, "png", -1); });
    vcl::RegisterPictureEncoder("jpg", [](const vcl::TBitmap& b) { return Encode(b, "jpeg", kJpegQuality); });
    vcl::RegisterPictureEncoder("jpeg", [](const vcl::TBitmap& b) { return Encode(b, "jpeg", kJpegQuality); });
}

}  // namespace qv
