#include "QtCanvasText.h"

#include <memory>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include "LibraryQuiet.h"
#include "platform/CanvasText.h"

namespace qv {

namespace {

// The toolkit measures and draws text only once an application exists; a batch program has none.
std::unique_ptr<QGuiApplication>& OwnApplication() {
    static std::unique_ptr<QGuiApplication> app;
    return app;
}

void EnsureApplication() {
    if (QCoreApplication::instance()) return;
    // Off screen whatever the environment asks for: no display is needed to draw into a picture.
    static int argc = 3;
    static char name[] = "quorvale-batch", platform[] = "-platform", offscreen[] = "offscreen";
    static char* argv[] = {name, platform, offscreen, nullptr};
    const LibraryQuiet quiet;  // start-up notes about the runtime folder and the like
    OwnApplication() = std::make_unique<QGuiApplication>(argc, argv);
}

QFont FontFor(const vcl::TTextLook& look) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(look.pixelSize > 0 ? look.pixelSize : 1);
    font.setBold(look.bold);
    return font;
}

int Width(const std::string& text, const vcl::TTextLook& look) {
    EnsureApplication();
    return QFontMetrics(FontFor(look)).horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

void Draw(vcl::TBitmap& bitmap, int x, int y, const std::string& text, const vcl::TTextLook& look) {
    EnsureApplication();
    // The bitmap's rows are blue, green, red: the toolkit draws into them in place.
    QImage view(bitmap.Bits(), bitmap.Width(), bitmap.Height(), qsizetype(bitmap.RowBytes()), QImage::Format_BGR888);
    QPainter painter(&view);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = FontFor(look);
    painter.setFont(font);
    painter.setPen(QColor(vcl::GetRValue(look.color), vcl::GetGValue(look.color), vcl::GetBValue(look.color)));
    painter.drawText(x, y + QFontMetrics(font).ascent(), QString::fromUtf8(text.data(), qsizetype(text.size())));
    painter.end();
    bitmap.Touch();
}

}  // namespace

void RegisterQtCanvasText() { vcl::RegisterTextRenderer({Width, Draw}); }

void ReleaseQtCanvasText() {
    vcl::RegisterTextRenderer({});
    OwnApplication().reset();
}

}  // namespace qv
