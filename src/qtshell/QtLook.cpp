/*
 * Turns the model's colours and bitmaps into the toolkit's types for drawing, and builds the font
 * of the forms. The functions share no state. Bitmap rows are read as three bytes per pixel in
 * blue, green, red order, and the images handed back own their pixels, so the bitmap may change or
 * go away afterwards.
 */
#include "QtLook.h"

#include <QStringList>

namespace qv {

QColor ToQColor(vcl::TColor color, const QPalette& palette) {
    // A high byte of 0xFF marks a system colour and the low byte picks it: 0xFF00000F gives the
    // palette's Button colour, while 0x0000000F is an ordinary colour and is split into channels
    // below.
    if ((color & 0xFF000000u) == 0xFF000000u) {
        switch (color & 0xFFu) {
            case 0x0F: return palette.color(QPalette::Button);      // button face
            case 0x08: return palette.color(QPalette::WindowText);  // window text
            case 0x05: return palette.color(QPalette::Base);        // window
            case 0x1A: return QColor(0, 102, 204);                  // hot-light text
            default: return palette.color(QPalette::WindowText);
        }
    }
    return QColor(vcl::GetRValue(color), vcl::GetGValue(color), vcl::GetBValue(color));
}

QFont FormFont() {
    QFont font;
    font.setFamilies(QStringList{"MS Sans Serif", "Microsoft Sans Serif", "Nimbus Sans", "Liberation Sans", "DejaVu Sans", "Noto Sans CJK TC",
                                 "Droid Sans Fallback", "sans-serif"});
    font.setPixelSize(11);
    return font;
}

QImage ToQImage(const vcl::TBitmap& bitmap) {
    if (bitmap.Empty()) return {};
    const QImage view(bitmap.Bits(), bitmap.Width(), bitmap.Height(), qsizetype(bitmap.RowBytes()),
                      QImage::Format_BGR888);
    // view only borrows the bitmap's memory; converting to another format allocates new pixels,
    // which lets the result outlive the bitmap.
    return view.convertToFormat(QImage::Format_RGB888);
}

QImage ToTransparentQImage(const vcl::TBitmap& bitmap, vcl::TColor transparent) {
    if (bitmap.Empty()) return {};
    QImage out(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
    const std::uint8_t tb = vcl::GetBValue(transparent), tg = vcl::GetGValue(transparent),
                       tr = vcl::GetRValue(transparent);
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint8_t* src = bitmap.ScanLine(y);
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < bitmap.Width(); ++x) {
            const std::uint8_t b = src[x * 3], g = src[x * 3 + 1], r = src[x * 3 + 2];
            // The match is exact on all three channels, so a pixel one step off in blue stays
            // opaque.
            dst[x] = (b == tb && g == tg && r == tr) ? qRgba(0, 0, 0, 0) : qRgb(r, g, b);
        }
    }
    return out;
}

}  // namespace qv
