/*
 * Shows a list view model as a grid of captioned tiles and starts drags of its items. The model
 * holds the items and the selection: a row picked in the widget goes to it through the shell's
 * Dispatch, and Refresh brings its state back with signals blocked, so the two directions never
 * feed each other. Refresh keeps a copy of what it last showed and rebuilds the rows only when
 * that differs. A drag carries just names and a row number, which the receiving pane looks up
 * again.
 */
#include "GalleryListWidget.h"

#include <algorithm>

#include <QDrag>
#include <QMimeData>
#include <QPixmap>
#include <QSignalBlocker>

#include "FormWindow.h"
#include "PartDrag.h"
#include "QtLook.h"
#include "QtShell.h"
#include "compose/GalleryForm.h"
#include "platform/Paths.h"
#include "platform/Picture.h"

namespace qv {

namespace {

// A null pixmap stands for no image list or an index outside it; a row then gets an empty icon and
// a drag no picture.
QPixmap TilePixmap(const vcl::TListView& model, int imageIndex) {
    const vcl::TImageList* images = model.LargeImages;
    if (!images || imageIndex < 0 || imageIndex >= images->Count()) return {};
    return QPixmap::fromImage(ToQImage(images->Image(imageIndex)));
}

// The part as a stamp leaves it: its own picture, read as a drop reads it, with the pixels of
// its bottom-left colour left out, at the composition window's zoom. Null when it cannot be read.
QPixmap PartPixmap(const vcl::TListView& model, const std::string& caption, Zoom zoom) {
    // The picture's folder is known only to a gallery form, so a list view on another form gets a
    // null pixmap and PartDrag falls back to the tile.
    const auto* gallery = dynamic_cast<const TGalleryForm*>(&model.Owner());
    if (!gallery) return {};
    try {
        // The caption doubles as the file name and is appended to the folder with no separator
        // added here.
        const vcl::TBitmap part = vcl::LoadPictureFile(vcl::HostPath(gallery->Folder() + caption));
        if (part.Empty()) return {};
        const QImage image = ToTransparentQImage(part, part.GetPixel(0, part.Height() - 1));
        // Fast scaling repeats whole pixels; smooth scaling would blend part colours into the
        // left-out ones at the edges.
        return QPixmap::fromImage(image.scaled(zoom.ToScreen(image.width()), zoom.ToScreen(image.height()),
                                               Qt::IgnoreAspectRatio, Qt::FastTransformation));
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

GalleryListWidget::GalleryListWidget(vcl::TListView& model, QtShell& shell, QWidget* parent)
    : QListWidget(parent), model_(model), shell_(shell) {
    setObjectName(QString::fromStdString(model.Name()));
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWrapping(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(model.AutoDrag);
    setDragDropMode(QAbstractItemView::DragOnly);
    setWordWrap(true);
    setUniformItemSizes(true);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row != model_.Selected()) shell_.Dispatch([this, row] { model_.Select(row); });
    });
    // shownImages_ starts at the largest 64-bit value, so this first call finds a difference even
    // when the model has no items.
    Refresh();
}

void GalleryListWidget::Refresh() {
    // Without the block, clear() and setCurrentRow() would emit currentRowChanged and write
    // passing rows, such as -1, into the model.
    const QSignalBlocker block(this);
    const vcl::TImageList* images = model_.LargeImages;
    const std::uint64_t imagesRevision = images ? images->Revision() : 0;
    const auto& items = model_.Items();
    // The sizes are compared first, which keeps shown_[i] in range in the loop.
    bool same = imagesRevision == shownImages_ && items.size() == shown_.size();
    for (std::size_t i = 0; same && i < items.size(); ++i)
        same = items[i].Caption == shown_[i].Caption && items[i].ImageIndex == shown_[i].ImageIndex;
    if (!same) {
        if (images) {
            setIconSize(QSize(images->Width, images->Height));
            // A fixed grid, as a large-icon view spaces its items whatever their captions.
            const int line = fontMetrics().height();
            // With 64 x 64 tiles and a 16 pixel line, a cell is max(92, 100) = 100 wide and 64 +
            // 32 + 10 = 106 high, leaving room for two caption lines.
            setGridSize(QSize(std::max(images->Width + 28, 100), images->Height + 2 * line + 10));
        }
        clear();
        // Giving the list as parent appends each row to it and makes the list its owner.
        for (const vcl::TListItem& item : items) {
            auto* row = new QListWidgetItem(QIcon(TilePixmap(model_, item.ImageIndex)),
                                            QString::fromStdString(item.Caption), this);
            row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
            row->setToolTip(row->text());  // long names are elided under the tile
        }
        shown_ = items;
        shownImages_ = imagesRevision;
    }
    // clear() has dropped the current row after a rebuild, so the model's selection is put back
    // here.
    if (currentRow() != model_.Selected()) setCurrentRow(model_.Selected());
}

void GalleryListWidget::startDrag(Qt::DropActions) {
    if (QDrag* drag = PartDrag(currentRow())) drag->exec(Qt::CopyAction, Qt::CopyAction);
}

// Kept apart from startDrag because exec() blocks until the drag ends. The row is checked against
// the model, which may have changed since the last Refresh.
QDrag* GalleryListWidget::PartDrag(int row) {
    if (row < 0 || row >= int(model_.Items().size())) return nullptr;
    if (model_.Selected() != row) shell_.Dispatch([this, row] { model_.Select(row); });
    auto* mime = new QMimeData;
    mime->setData(kPartMimeType, EncodePartDrag({QString::fromStdString(model_.Owner().Name()),
                                                 QString::fromStdString(model_.Name()), row}));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // The part hangs from the cursor by its top-left corner, where a click stamps it; a part
    // that cannot be read shows its tile.
    const vcl::TListItem& item = model_.Items()[std::size_t(row)];
    // Without a composition window the picture is made at a default Zoom.
    const FormWindow* composition = shell_.Window("Form2");
    QPixmap picture = PartPixmap(model_, item.Caption, composition ? composition->CurrentZoom() : Zoom{});
    if (picture.isNull()) picture = TilePixmap(model_, item.ImageIndex);
    if (!picture.isNull()) {
        drag->setPixmap(picture);
        drag->setHotSpot(QPoint(0, 0));
    }
    return drag;
}

}  // namespace qv
