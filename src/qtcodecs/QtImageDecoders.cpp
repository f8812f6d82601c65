#include "QtImageDecoders.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include "LibraryQuiet.h"
#include "PictureStructure.h"
#include "platform/Errors.h"
#include "platform/Picture.h"

namespace qv {

namespace {

bool TooLarge(std::int64_t width, std::int64_t height) { return width * height > vcl::kMaxPixels; }

// Whether the reader's allocation limit refuses a picture of this size at bytesPerPixel: the
// reader then fails without saying why, and the user is told the picture is too large.
bool OverReaderLimit(QSize size, int bytesPerPixel) {
    const std::int64_t limit = std::int64_t(QImageReader::allocationLimit()) * 1024 * 1024;
    return limit > 0 && std::int64_t(size.width()) * size.height() * bytesPerPixel > limit;
}

vcl::TBitmap Decode(std::span<const std::uint8_t> bytes, const char* format) {
    const std::string name(format);
    // Our own look at the blocks first: the readers take a file that ends early for a whole
    // one, and the GIF reader reports no size for some pictures it then cannot allocate.
    if (name == "jpeg" || name == "gif") {
        const PictureStructure shape = name == "jpeg" ? InspectJpeg(bytes) : InspectGif(bytes);
        if (TooLarge(shape.width, shape.height)) throw vcl::EPlatformError(vcl::msg::kTooLarge);
        if (!shape.complete) throw vcl::EPlatformError("The picture could not be read (" + name + ")");
    }
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(true);
    QImage image;
    {
        const LibraryQuiet quiet;
        const QSize size = reader.size();
        // Four bytes a pixel: the readers decode colour into 32-bit pictures.
        if (size.isValid() && (TooLarge(size.width(), size.height()) || OverReaderLimit(size, 4)))
            throw vcl::EPlatformError(vcl::msg::kTooLarge);
        image = reader.read();
        // Deeper pictures (16 bits a channel) take up to eight.
        if (image.isNull() && size.isValid() && OverReaderLimit(size, 8))
            throw vcl::EPlatformError(vcl::msg::kTooLarge);
    }
    if (image.isNull()) throw vcl::EPlatformError(std::string("The picture could not be read (") + format + ")");
    if (TooLarge(image.width(), image.height()))
        throw vcl::EPlatformError(vcl::msg::kTooLarge);
    // Transparent areas show on white, as they would on a blank page.
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB888);
        flat.fill(Qt::white);
        QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < argb.height(); ++y) {
            const QRgb* src = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            uchar* dst = flat.scanLine(y);
            for (int x = 0; x < argb.width(); ++x) {
                const int a = qAlpha(src[x]);
                dst[x * 3 + 0] = uchar(qRed(src[x]) + (255 - a));
                dst[x * 3 + 1] = uchar(qGreen(src[x]) + (255 - a));
                dst[x * 3 + 2] = uchar(qBlue(src[x]) + (255 - a));
            }
        }
        image = flat;
    } else {
        image = image.convertToFormat(QImage::Format_RGB888);
    }
    vcl::TBitmap bitmap(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        const uchar* src = image.constScanLine(y);
        std::uint8_t* dst = bitmap.ScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            dst[x * 3 + 0] = src[x * 3 + 2];
            dst[x * 3 + 1] = src[x * 3 + 1];
            dst[x * 3 + 2] = src[x * 3 + 0];
        }
    }
    return bitmap;
}

}  // namespace

void RegisterQtImageDecoders() {
    SilenceImageLibraryLogging();
    // The readers' own limit sits above ours even at eight bytes a pixel (16 bits a channel), so
    // every format is refused at the same size with the same words.
    QImageReader::setAllocationLimit(int((vcl::kMaxPixels * 8) >> 20));
    vcl::RegisterPictureDecoder("png", [](auto b) { return Decode(b, "png"); });
    vcl::RegisterPictureDecoder("jpg", [](auto b) { return Decode(b, "jpeg"); });
    vcl::RegisterPictureDecoder("jpeg", [](auto b) { return Decode(b, "jpeg"); });
    vcl::RegisterPictureDecoder("gif", [](auto b) { return Decode(b, "gif"); });
    vcl::RegisterPictureDecoder("ico", [](auto b) { return Decode(b, "ico"); });
}

void LoadQtImageReaders() {
    for (const char* format : {"png", "jpeg", "gif", "ico"}) {
        QBuffer empty;
        empty.open(QIODevice::ReadOnly);
        QImageReader reader(&empty, format);
        (void)reader.canRead();  // looks up, and so loads, the format's reader
    }
}

}  // namespace qv
