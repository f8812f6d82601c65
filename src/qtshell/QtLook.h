#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPalette>

#include "platform/Bitmap.h"
#include "platform/Color.h"

namespace qv {

// A model colour as the toolkit draws it; system colours (high byte 0xFF) map to the palette.
QColor ToQColor(vcl::TColor color, const QPalette& palette);

// "MS Sans Serif" 8 pt (11 pixels high at 96 dpi), falling back to a sans face that also has
// the Chinese characters of the captions.
QFont FormFont();

// A deep copy of the bitmap's pixels as a QImage (RGB888); empty bitmaps give a null image.
QImage ToQImage(const vcl::TBitmap& bitmap);

// As ToQImage, with every pixel of the transparent colour left out (alpha 0).
QImage ToTransparentQImage(const vcl::TBitmap& bitmap, vcl::TColor transparent);

}  // namespace qv
