// How panes and controls look: layout positions, pictures painted unscaled, transparency.
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QScrollArea>

#include <gtest/gtest.h>

#include "GuiSession.h"

namespace qv::test {
namespace {

// Runs one table of controls through the same checks. The parent check matters as much as the
// rectangle, because geometry() is relative to the parent: (2, 2) for Image1 only means something
// inside ScrollBox1.Content.
TEST(GuiLayout, ControlsSitAtTheirLayoutPositions) {
    GuiSession s;
    struct Case {
        const char* control;
        const char* parent;  // widget expected as the parent, by object name
        QRect geometry;
    };
    const Case cases[] = {
        {"ScrollBar1", "Canvas", QRect(24, 224, 121, 17)},
        {"Edit1", "Canvas", QRect(32, 248, 57, 21)},
        {"Edit6", "Canvas", QRect(112, 144, 41, 21)},
        {"Button2", "Canvas", QRect(136, 184, 73, 33)},
        {"ListBox1", "Canvas", QRect(16, 280, 161, 177)},
        {"GroupBox6", "Canvas", QRect(744, 304, 257, 345)},
        {"Image6", "Canvas", QRect(584, 32, 169, 249)},
        {"ScrollBox1", "GroupBox5", QRect(0, 16, 329, 241)},
        {"Image1", "ScrollBox1.Content", QRect(2, 2, 119, 111)},
        {"Image2", "GroupBox4", QRect(5, 17, 240, 320)},
        {"Image3", "GroupBox6", QRect(8, 17, 240, 320)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        QWidget* w = s.Window("Form1").ControlWidget(c.control);
        // ASSERT leaves the test here, so a missing control is never dereferenced below; the trace
        // names which one it was.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), c.geometry);
        EXPECT_EQ(w->parentWidget()->objectName(), QString(c.parent));
    }
    auto* label = s.Widget<QLabel>("Form1", "Label5");
    EXPECT_EQ(label->text(), QString("0"));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(s.Widget<QGroupBox>("Form1", "GroupBox5")->title(), QString("原始圖檔載入區"));
    EXPECT_EQ(s.Window("Form1").font().pixelSize(), 11);
}

TEST(GuiLayout, TabOrderFollowsTheLayout) {
    GuiSession s;
    // ScrollBar1 (0), Edit1 (1), ListBox1 (3), Button1 (4), the scroll box in GroupBox5 (6),
    // Edit6 (8), Edit7 (9), Button2 (10), Button3 (11).
    const char* order[] = {"ScrollBar1", "Edit1", "ListBox1", "Button1", "ScrollBox1",
                           "Edit6", "Edit7", "Button2", "Button3"};
    // Anchors the chain: the loop below only compares neighbours, so the first control has to be
    // pinned separately.
    EXPECT_EQ(s.Window("Form1").focusWidget(), s.Window("Form1").ControlWidget("ScrollBar1"));
    for (std::size_t i = 1; i < std::size(order); ++i) {
        SCOPED_TRACE(order[i]);
        QWidget* w = s.Window("Form1").ControlWidget(order[i - 1]);
        // Qt's focus chain also links widgets that cannot take focus, such as labels and
        // containers. They are skipped so that the comparison sees only real tab stops.
        QWidget* next = w->nextInFocusChain();
        while (next && next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
        EXPECT_EQ(next, s.Window("Form1").ControlWidget(order[i]));
    }
}

// Paints the widget with its children into an image. The fixed RGB32 format makes pixel() report
// full alpha, so results compare directly with qRgb().
QImage Grab(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

TEST(GuiPanes, APicturePaintsUnscaledAtTheTopLeftAndRepaintsWhenItChanges) {
    GuiSession s;
    QWidget* pane = s.Widget<QWidget>("Form1", "Image6");  // 169 x 249, no AutoSize
    s.Shell().Dispatch([] {
        Form1->Image6->SetPicture(MakeBitmap(20, 10, [](int x, int y) { return vcl::RGBColor(x * 10, y * 20, 7); }));
    });
    EXPECT_EQ(pane->size(), QSize(169, 249));
    QImage shot = Grab(pane);
    // Each colour encodes its own position, so scaling or an offset would show. Stretched to 169 x
    // 249, pixel (19, 9) would come from source pixel (2, 0) and read (20, 0, 7) instead of (190,
    // 180, 7).
    EXPECT_EQ(shot.pixel(0, 0), qRgb(0, 0, 7));
    EXPECT_EQ(shot.pixel(19, 9), qRgb(190, 180, 7));
    EXPECT_EQ(shot.pixel(13, 4), qRgb(130, 80, 7));
    // A handler drawing on the pane's canvas shows after the event.
    s.Shell().Dispatch([] { Form1->Image6->Canvas().SetPixel(3, 3, vcl::clRed); });
    EXPECT_EQ(Grab(pane).pixel(3, 3), qRgb(255, 0, 0));
}

TEST(GuiPanes, ATransparentPaneLeavesOutItsBottomLeftColour) {
    GuiSession s;
    QWidget* group = s.Widget<QWidget>("Form2", "GroupBox2");  // holds the transparent Image2 at 8, 16
    // The group box is grabbed, not the pane, because the left-out pixels show what lies behind
    // the pane. This has to happen before the picture is set, to serve as the background to
    // compare with.
    const QImage before = Grab(group);
    s.Shell().Dispatch([] {
        // Bottom-left is white, so every white pixel is left out; the black square stays.
        Form2->Image2->SetPicture(MakeBitmap(240, 320, [](int x, int y) {
            return (x >= 50 && x < 60 && y >= 50 && y < 60) ? vcl::clBlack : vcl::clWhite;
        }));
    });
    const QImage after = Grab(group);
    // Group coordinates are the pane's offset plus the picture position: picture pixel (55, 55)
    // lies inside the black square and appears at (63, 71).
    EXPECT_EQ(after.pixel(8 + 55, 16 + 55), qRgb(0, 0, 0));
    // Two points far apart in the white area, and (49, 55), the last white column before the
    // square starts at x = 50.
    for (const QPoint p : {QPoint(8 + 10, 16 + 10), QPoint(8 + 200, 16 + 300), QPoint(8 + 49, 16 + 55)})
        EXPECT_EQ(after.pixel(p), before.pixel(p)) << p.x() << "," << p.y();
    // An opaque pane with the same picture shows its white.
    s.Shell().Dispatch([] { Form2->Image1->SetPicture(*Form2->Image2->Picture().BitmapOrNull()); });
    // Picture pixel (10, 10) is white and outside the square, the same spot that showed the
    // background through Image2.
    EXPECT_EQ(Grab(s.Widget<QWidget>("Form2", "Image1")).pixel(10, 10), qRgb(255, 255, 255));
}

TEST(GuiPanes, AnAutoSizePaneFollowsItsPictureAndItsScrollBoxScrolls) {
    GuiSession s;
    s.Shell().Dispatch([] { Form1->Image1->SetPicture(vcl::TBitmap(500, 400)); });
    EXPECT_EQ(s.Widget<QWidget>("Form1", "Image1")->geometry(), QRect(2, 2, 500, 400));
    auto* box = s.Widget<QScrollArea>("Form1", "ScrollBox1");
    // The scrolled content reaches the picture's far edges: offset 2 plus 500 wide, and 2 plus 400
    // high.
    EXPECT_EQ(box->widget()->size(), QSize(502, 402));
}

}  // namespace
}  // namespace qv::test
