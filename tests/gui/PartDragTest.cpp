// The picture a gallery drag shows is the part that will land: the part alone (its background
// left out, as a stamp leaves it), at the composition window's zoom, held by its top-left
// corner, where a click stamps it.
#include <QDrag>
#include <QPixmap>

#include <gtest/gtest.h>

#include "GuiSession.h"
#include "UndoFixture.h"
#include "qtshell/GalleryListWidget.h"

namespace qv::test {
namespace {

TEST(GuiPartDrag, TheDragShowsThePartAloneAtTheZoomHeldWhereItLands) {
    GuiSession s{[](TempRoot& root) { PrepareRoad(root); }};  // eye.bmp: 12 x 8, black marks on white
    auto* list = s.Widget<GalleryListWidget>("Form3", "ListView1");
    ASSERT_NE(list, nullptr);
    for (int percent : {100, 150, 200, 300}) {
        SCOPED_TRACE(percent);
        const Zoom zoom{percent};
        s.Window("Form2").SetZoom(zoom);
        std::unique_ptr<QDrag> drag(list->PartDrag(0));
        ASSERT_NE(drag, nullptr);
        EXPECT_EQ(drag->hotSpot(), QPoint(0, 0));
        const QImage shown = drag->pixmap().toImage();
        ASSERT_EQ(shown.size(), QSize(zoom.ToScreen(12), zoom.ToScreen(8)));
        // Each part pixel is a block: black where the part is black, see-through where it has
        // the colour of its bottom-left pixel (white).
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 12; ++x) {
                const QColor c = shown.pixelColor(zoom.ToScreen(x), zoom.ToScreen(y));
                if ((x + y) % 3) EXPECT_EQ(c.alpha(), 0) << x << "," << y;
                else EXPECT_EQ(c, QColor(Qt::black)) << x << "," << y;
            }
    }
}

}  // namespace
}  // namespace qv::test
