/*
 * Carries text and colours from the form model over to Qt widgets.
 */
#include "FormWidgets.h"

#include "QtLook.h"

namespace qv {

QString Q(const std::string& s) { return QString::fromStdString(s); }

void ApplyFontColour(QWidget* w, const vcl::TControl& c) {
    QPalette pal = w->palette();
    const QColor colour = ToQColor(c.Font.Color, pal);
    // Labels draw with WindowText and buttons with ButtonText, so both are set.
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::ButtonText, colour);
    w->setPalette(pal);
}

void FillWithFace(QWidget* w, vcl::TColor colour) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ToQColor(colour, pal));
    w->setPalette(pal);
    // Without this a child widget leaves its Window colour unpainted.
    w->setAutoFillBackground(true);
}

}  // namespace qv
