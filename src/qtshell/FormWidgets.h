#pragma once
#include <QGroupBox>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QString>
#include <qdrawutil.h>

#include <string>

#include "platform/Controls.h"

namespace qv {

// The widgets and colours a form's controls are drawn with where the toolkit's own differ from
// the desktop the layouts were made for.

QString Q(const std::string& s);

// A scroll bar whose keys move it as the desktop's do: Right, Down, Page Down and End towards
// the maximum; Left, Up, Page Up and Home towards the minimum. (The toolkit's own scroll bar
// inverts its keys for a horizontal bar.)
class FormScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        SliderAction action = SliderNoAction;
        switch (event->key()) {
            case Qt::Key_Right:
            case Qt::Key_Down: action = SliderSingleStepAdd; break;
            case Qt::Key_Left:
            case Qt::Key_Up: action = SliderSingleStepSub; break;
            case Qt::Key_PageDown: action = SliderPageStepAdd; break;
            case Qt::Key_PageUp: action = SliderPageStepSub; break;
            case Qt::Key_End: action = SliderToMaximum; break;
            case Qt::Key_Home: action = SliderToMinimum; break;
            default: QScrollBar::keyPressEvent(event); return;
        }
        triggerAction(action);
        event->accept();
    }
};

// A group box drawn as on the desktop the layouts were made for: the frame's top line runs
// through the middle of the caption, so children placed 16 pixels down sit inside the frame.
// (The toolkit's own group box puts the line below the caption, across those children.)
class FormGroupBox : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QFontMetrics fm(font());
        // An etched line, drawn here: styles add their own caption margin above the frame.
        qDrawShadeRect(&painter, rect().adjusted(0, fm.height() / 2, 0, 0), palette(), true, 1, 0);
        if (title().isEmpty()) return;
        // The caption's offsets grow with a zoomed font.
        const int scale = font().pixelSize() > 0 ? font().pixelSize() : kFontPixels;
        const QRect text(kCaptionLeft * scale / kFontPixels, 0, fm.horizontalAdvance(title()) + 2 * kCaptionPad * scale / kFontPixels,
                         fm.height());
        painter.fillRect(text, palette().color(backgroundRole()));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, title());
    }

private:
    static constexpr int kCaptionLeft = 6;
    static constexpr int kCaptionPad = 2;
    static constexpr int kFontPixels = 11;  // the form font's size the offsets were made for
};

// The form's face colour behind a widget.
void FillWithFace(QWidget* w, vcl::TColor colour);
// The control's font colour as the widget's text colour.
void ApplyFontColour(QWidget* w, const vcl::TControl& c);

}  // namespace qv
