/*
 * Scales what the toolkit sizes by itself, in two ways. Metrics are scaled on request: pixelMetric
 * takes the base style's value and the zoom of the form window found up the widget's parents, so
 * windows can differ. The menu font is instead pushed by Apply, one size for the whole
 * application.
 */
#include "ZoomStyle.h"

#include <QApplication>
#include <QMenu>
#include <QStyleFactory>

#include "FormWindow.h"

namespace qv {

namespace {

// The zoom of the form window w sits in, through menus and other popups to the window they
// hang from.
Zoom ZoomOf(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (auto* window = qobject_cast<const FormWindow*>(w)) return window->CurrentZoom();
    return Zoom{};
}

bool Scaled(QStyle::PixelMetric metric) {
    switch (metric) {
        case QStyle::PM_ScrollBarExtent:
        case QStyle::PM_ScrollBarSliderMin:
        case QStyle::PM_MenuHMargin:
        case QStyle::PM_MenuVMargin:
        case QStyle::PM_MenuPanelWidth:
        case QStyle::PM_MenuBarItemSpacing:
        case QStyle::PM_MenuBarHMargin:
        case QStyle::PM_MenuBarVMargin:
        case QStyle::PM_IndicatorWidth:
        case QStyle::PM_IndicatorHeight:
        case QStyle::PM_ExclusiveIndicatorWidth:
        case QStyle::PM_ExclusiveIndicatorHeight:
        case QStyle::PM_SmallIconSize:
        case QStyle::PM_SubMenuOverlap: return true;
        default: return false;
    }
}

QFont& BaseMenuFont() {
    // Captured at the first call, which must come before Apply sets a scaled font; later zooms
    // then start from the original size and do not compound.
    static QFont font = QApplication::font("QMenu");
    return font;
}

}  // namespace

// The proxy owns its base style, so it gets a new instance of the same name, not the running style
// that setStyle replaces.
ZoomStyle::ZoomStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

int ZoomStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    const int value = QProxyStyle::pixelMetric(metric, option, widget);
    if (!Scaled(metric)) return value;
    const Zoom zoom = ZoomOf(widget);
    return zoom.IsNone() ? value : zoom.ToScreen(value);
}

void ZoomStyle::Apply(int percent) {
    const QFont base = BaseMenuFont();
    if (!qobject_cast<ZoomStyle*>(QApplication::style())) QApplication::setStyle(new ZoomStyle);
    QFont font = base;
    const Zoom zoom{percent};
    // pixelSize is -1 for a font sized in points. At 150%, 13 pixels become 20 (19.5 rounded up),
    // while 9 points become 13.5.
    if (base.pixelSize() > 0) font.setPixelSize(zoom.ToScreen(base.pixelSize()));
    else font.setPointSizeF(base.pointSizeF() * percent / Zoom::kNone);
    QApplication::setFont(font, "QMenu");  // menus made from now on
    for (QWidget* w : QApplication::allWidgets())
        if (auto* menu = qobject_cast<QMenu*>(w)) menu->setFont(font);
}

}  // namespace qv
