#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <QListWidget>

#include "platform/Controls.h"

class QDrag;

namespace qv {

class QtShell;

// A large-icon list view: the image list's tiles as icons at their own size, the item captions
// below. Dragging an item selects it and starts a drag of our own type carrying the tile.
class GalleryListWidget : public QListWidget {
    Q_OBJECT
public:
    GalleryListWidget(vcl::TListView& model, QtShell& shell, QWidget* parent);
    vcl::TListView& Model() const { return model_; }
    // Brings items and selection up to date with the model.
    void Refresh();
    // Selects row and makes the drag of its part (not yet started); nullptr for no item.
    QDrag* PartDrag(int row);

protected:
    void startDrag(Qt::DropActions supportedActions) override;

private:
    vcl::TListView& model_;
    QtShell& shell_;
    std::vector<vcl::TListItem> shown_;
    std::uint64_t shownImages_ = ~std::uint64_t(0);
};

}  // namespace qv
