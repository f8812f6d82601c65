#pragma once
#include <cstdint>

#include <QImage>
#include <QWidget>

class QMimeData;

#include "Zoom.h"
#include "platform/Controls.h"
#include "platform/Form.h"

namespace qv {

class QtShell;

// An image pane: paints its picture at the top-left, unscaled or enlarged by the window's zoom
// with every pixel repeated (a transparent picture leaves out its bottom-left pixel's colour, so
// the parent shows through), turns mouse input into the form's MouseDown/MouseMove/MouseUp
// events in picture coordinates, and takes gallery drops.
class PaneWidget : public QWidget {
    Q_OBJECT
public:
    PaneWidget(vcl::TImage& model, QtShell& shell, QWidget* parent);
    vcl::TImage& Model() const { return model_; }
    void SetZoom(Zoom zoom);
    Zoom CurrentZoom() const { return zoom_; }
    // A position on the widget as the picture pixel under it.
    QPoint ToPicture(QPoint widgetPos) const { return {zoom_.ToPicture(widgetPos.x()), zoom_.ToPicture(widgetPos.y())}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Mouse(vcl::TEventKind kind, QMouseEvent* event);
    void PaintZoomed(QPainter& painter, const QImage& picture, const QRect& dirty) const;
    // Fires DragOver (or DragDrop) for a drag of ours; false when it is not one of ours.
    bool FireDrag(vcl::TEventKind kind, const QMimeData* mime, QPoint pos, bool& accepted);

    vcl::TImage& model_;
    QtShell& shell_;
    QImage transparentCache_;
    std::uint64_t cachedRevision_ = ~std::uint64_t(0);
    Zoom zoom_;
};

}  // namespace qv
