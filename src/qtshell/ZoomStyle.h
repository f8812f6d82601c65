#pragma once
#include <QProxyStyle>

namespace qv {

// The toolkit's own style, with the sizes it draws by itself (scroll bar breadth, menu margins
// and indicators) scaled by the zoom of the window a widget belongs to; at 100% it answers
// exactly as the style it stands for.
class ZoomStyle : public QProxyStyle {
    Q_OBJECT
public:
    ZoomStyle();
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;

    // Puts a zoom style in front of the application's style once, and gives every menu a font
    // scaled by percent (menus are windows of their own and do not take the window's font).
    static void Apply(int percent);
};

}  // namespace qv
