/*
 * Paints an image model and passes mouse and drag input to the form that owns it. Painting reads
 * the bitmap directly, or through a cached transparent copy that follows the model's revision.
 * Input positions go through ToPicture before an event is fired, so the form's handlers work in
 * picture pixels at whatever zoom is set. A drag is decoded and traced back to its source list
 * before the form hears of it.
 */
#include "PaneWidget.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cstring>
#include <utility>
#include <vector>

#include "PartDrag.h"
#include "QtLook.h"
#include "QtShell.h"

namespace qv {

namespace {

// Moves report NoButton, which falls to the default and arrives as Left; handlers tell a held
// button from the shift state instead.
vcl::TMouseButton ToButton(Qt::MouseButton b) {
    switch (b) {
        case Qt::RightButton: return vcl::TMouseButton::Right;
        case Qt::MiddleButton: return vcl::TMouseButton::Middle;
        default: return vcl::TMouseButton::Left;
    }
}

// Shift-state bits in the platform's order: shift, alt, ctrl, then left, right, middle.
vcl::TShiftState ToShift(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    // Ctrl with the left button held gives 4 + 8 = 12.
    vcl::TShiftState s = 0;
    if (mods & Qt::ShiftModifier) s |= 1;
    if (mods & Qt::AltModifier) s |= 2;
    if (mods & Qt::ControlModifier) s |= 4;
    if (buttons & Qt::LeftButton) s |= 8;
    if (buttons & Qt::RightButton) s |= 16;
    if (buttons & Qt::MiddleButton) s |= 32;
    return s;
}

}  // namespace

PaneWidget::PaneWidget(vcl::TImage& model, QtShell& shell, QWidget* parent)
    : QWidget(parent), model_(model), shell_(shell) {
    setObjectName(QString::fromStdString(model.Name()));
    // Moves without a button must reach the source pane (the pixel inspector).
    setMouseTracking(true);
    setAcceptDrops(true);
    // Qt fills in no background, so what the paint leaves out, round the picture or in its
    // transparent pixels, shows the parent.
    setAttribute(Qt::WA_NoSystemBackground);
}

void PaneWidget::SetZoom(Zoom zoom) {
    if (zoom.percent == zoom_.percent) return;
    zoom_ = zoom;
    update();
}

void PaneWidget::PaintZoomed(QPainter& painter, const QImage& picture, const QRect& dirty) const {
    // Only the part being repainted is enlarged: a large photo at 300% would not fit in memory.
    const QRect shown = dirty & QRect(0, 0, zoom_.ToScreen(picture.width()), zoom_.ToScreen(picture.height()));
    if (shown.isEmpty()) return;
    // Pixels are copied as raw bytes, so the format must use whole bytes per pixel. At 24 bits, 24
    // / 8 = 3 and picture column 5 starts at byte 15.
    const int bytes = picture.depth() / 8;
    // The source offset of each screen column is the same in every row, so it is worked out once.
    std::vector<int> column(std::size_t(shown.width()));
    for (int i = 0; i < shown.width(); ++i) column[std::size_t(i)] = zoom_.ToPicture(shown.left() + i) * bytes;
    QImage out(shown.size(), picture.format());
    for (int row = 0; row < shown.height(); ++row) {
        // constScanLine, unlike scanLine, never makes the image detach and copy its data.
        const uchar* src = picture.constScanLine(zoom_.ToPicture(shown.top() + row));
        uchar* dst = out.scanLine(row);
        for (int i = 0; i < shown.width(); ++i, dst += bytes) std::memcpy(dst, src + column[std::size_t(i)], std::size_t(bytes));
    }
    painter.drawImage(shown.topLeft(), out);
}

void PaneWidget::paintEvent(QPaintEvent* event) {
    const vcl::TBitmap* bitmap = std::as_const(model_).Picture().BitmapOrNull();  // painting writes nothing
    if (!bitmap || bitmap->Empty()) return;
    QPainter painter(this);
    // The pane's own setting decides, as the picture it holds was marked by it.
    if (model_.Transparent) {
        // Converting the bitmap is the costly step, so the copy is reused until the revision moves
        // on. The null test covers a pane that was opaque in between, when the copy was dropped
        // though the revision may be unchanged.
        if (cachedRevision_ != model_.Revision() || transparentCache_.isNull()) {
            transparentCache_ = ToTransparentQImage(*bitmap, bitmap->TransparentColor());
            cachedRevision_ = model_.Revision();
        }
        if (zoom_.IsNone()) painter.drawImage(0, 0, transparentCache_);
        else PaintZoomed(painter, transparentCache_, event->rect());
        return;
    }
    transparentCache_ = QImage();
    // Paint straight from the bitmap's rows; nothing is copied.
    const QImage view(bitmap->Bits(), bitmap->Width(), bitmap->Height(), qsizetype(bitmap->RowBytes()),
                      QImage::Format_BGR888);
    if (zoom_.IsNone()) painter.drawImage(0, 0, view);
    else PaintZoomed(painter, view, event->rect());
}

void PaneWidget::Mouse(vcl::TEventKind kind, QMouseEvent* event) {
    vcl::TForm& form = model_.Owner();
    // With mouse tracking on, moves arrive constantly; those the form has no handler for stop
    // here.
    if (!form.Handles(model_.Name(), kind)) return;
    vcl::TEventArgs args;
    args.Button = ToButton(event->button());
    args.Shift = ToShift(event->modifiers(), event->buttons());
    // Nothing here limits the point to the picture: Qt keeps sending moves from outside the pane
    // while a button is held, so X and Y can be negative or past the edge.
    const QPoint p = ToPicture(event->position().toPoint());
    args.X = p.x();
    args.Y = p.y();
    shell_.Fire(form, model_.Name(), kind, args);
}

void PaneWidget::mousePressEvent(QMouseEvent* event) { Mouse(vcl::TEventKind::MouseDown, event); }
void PaneWidget::mouseMoveEvent(QMouseEvent* event) { Mouse(vcl::TEventKind::MouseMove, event); }
void PaneWidget::mouseReleaseEvent(QMouseEvent* event) { Mouse(vcl::TEventKind::MouseUp, event); }

// The result says whether the drag was ours and was fired; accepted carries the form's answer and
// stays false otherwise.
bool PaneWidget::FireDrag(vcl::TEventKind kind, const QMimeData* mime, QPoint pos, bool& accepted) {
    accepted = false;
    if (!mime || !mime->hasFormat(kPartMimeType)) return false;
    PartDragPayload payload;
    if (!DecodePartDrag(mime->data(kPartMimeType), payload)) return false;
    vcl::TForm* sourceForm = shell_.FormNamed(payload.form.toStdString());
    auto* source = sourceForm ? dynamic_cast<vcl::TListView*>(sourceForm->FindControl(payload.control.toStdString()))
                              : nullptr;
    // The payload holds names and a number, so the list must still exist and the item lie within
    // its present items.
    if (!source || payload.item < 0 || payload.item >= int(source->Items().size())) return false;
    // The dragged item is selected before the event fires, so a handler that reads the source's
    // selection finds the right part.
    if (source->Selected() != payload.item) source->Select(payload.item);
    vcl::TEventArgs args;
    args.Source = source;
    pos = ToPicture(pos);
    args.X = pos.x();
    args.Y = pos.y();
    shell_.Fire(model_.Owner(), model_.Name(), kind, args);
    accepted = args.Accept;
    return true;
}

void PaneWidget::dragEnterEvent(QDragEnterEvent* event) {
    bool accepted = false;
    // Entering asks the form with DragOver, the same event as moving, since the model has no
    // separate one for entry.
    if (FireDrag(vcl::TEventKind::DragOver, event->mimeData(), event->position().toPoint(), accepted) && accepted)
        event->acceptProposedAction();
    else
        event->ignore();
}

void PaneWidget::dragMoveEvent(QDragMoveEvent* event) {
    bool accepted = false;
    if (FireDrag(vcl::TEventKind::DragOver, event->mimeData(), event->position().toPoint(), accepted) && accepted)
        event->acceptProposedAction();
    else
        event->ignore();
}

void PaneWidget::dropEvent(QDropEvent* event) {
    bool accepted = false;
    // Here only the result counts: once DragDrop has been fired the drop is taken, whatever
    // accepted says.
    if (!FireDrag(vcl::TEventKind::DragDrop, event->mimeData(), event->position().toPoint(), accepted)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

}  // namespace qv
