// Real input reaches the handlers through the routing table, and what they change shows.
#include <filesystem>

#include <QDrag>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "GuiSession.h"
#include "compose/GalleryForm.h"
#include "qtshell/GalleryListWidget.h"
#include "qtshell/PartDrag.h"

namespace qv::test {
namespace {

// Sends Qt input, mostly synthetic mouse, key and drag events, to the widgets of a GuiSession and
// checks both sides of the link between widget and form model. Input on a widget must reach the
// handler routed for that control and change the model, and a model change made inside Dispatch
// must show on the widget once Dispatch returns. Several tests add a handler of their own with On
// to count or log events. The gallery tests start from a data root that already holds one part,
// and pass its drag data between forms as mime data.
TEST(GuiEvents, PressOnTheBinarisationPanePicksTheSeed) {
    GuiSession s;
    QWidget* pane = s.Widget<QWidget>("Form1", "Image3");
    ASSERT_NE(pane, nullptr);
    // The right button with Shift held picks the seed too, so the handler must not depend on a
    // plain left click.
    QTest::mousePress(pane, Qt::RightButton, Qt::ShiftModifier, QPoint(30, 41));
    EXPECT_EQ(Form1->Edit6->Text(), "30");
    EXPECT_EQ(Form1->Edit7->Text(), "41");
    // The edit boxes on screen follow.
    EXPECT_EQ(s.Widget<QLineEdit>("Form1", "Edit6")->text(), QString("30"));
    // The model was checked first, so a failure here alone means that the widget was not
    // refreshed.
    EXPECT_EQ(s.Widget<QLineEdit>("Form1", "Edit7")->text(), QString("41"));
    QTest::mouseRelease(pane, Qt::RightButton, Qt::ShiftModifier, QPoint(30, 41));
}

// Notes the kind and position of each mouse event on one pane, in order of arrival. The handlers
// keep a pointer to the log, so it has to stay in place for as long as the pane can receive
// events.
struct MouseLog {
    std::vector<std::tuple<vcl::TEventKind, int, int>> events;
    void Route(vcl::TForm& form, const std::string& pane) {
        for (auto kind : {vcl::TEventKind::MouseDown, vcl::TEventKind::MouseMove, vcl::TEventKind::MouseUp})
            form.On(pane, kind, [this, kind](vcl::TEventArgs& a) { events.emplace_back(kind, a.X, a.Y); });
    }
};

TEST(GuiEvents, MovesReachTheSourcePaneWithAndWithoutAButton) {
    GuiSession s;
    MouseLog log;
    log.Route(*Form1, "Image1");
    QWidget* pane = s.Widget<QWidget>("Form1", "Image1");
    QTest::mouseMove(pane, QPoint(5, 6));  // no button: needs mouse tracking
    QTest::mousePress(pane, Qt::LeftButton, {}, QPoint(7, 8));
    // While the button is held the pane keeps receiving moves, also beyond its edges.
    QTest::mouseMove(pane, QPoint(-20, 150));
    QTest::mouseRelease(pane, Qt::LeftButton, {}, QPoint(-20, 150));
    using K = vcl::TEventKind;
    // Positions are relative to the pane and are not clamped to it: the held move and the release
    // keep x at -20.
    const std::vector<std::tuple<K, int, int>> want = {
        {K::MouseMove, 5, 6}, {K::MouseDown, 7, 8}, {K::MouseMove, -20, 150}, {K::MouseUp, -20, 150}};
    EXPECT_EQ(log.events, want);
}

TEST(GuiEvents, ScrollBarFiresOncePerNewPosition) {
    GuiSession s;
    int changes = 0;
    auto* bar = s.Widget<QScrollBar>("Form1", "ScrollBar1");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->minimum(), 0);
    // The range is that of an 8-bit grey threshold, and a page moves as little as a line, by 1.
    EXPECT_EQ(bar->maximum(), 255);
    EXPECT_EQ(bar->singleStep(), 1);
    EXPECT_EQ(bar->pageStep(), 1);
    // The real handler first: the threshold shows in Edit1.
    bar->setValue(100);
    EXPECT_EQ(Form1->ScrollBar1->Position(), 100);
    EXPECT_EQ(s.Widget<QLineEdit>("Form1", "Edit1")->text(), QString("100"));
    Form1->On("ScrollBar1", vcl::TEventKind::Change, [&](vcl::TEventArgs&) { ++changes; });
    // The bar already stands at 100, so setting it again is no change and must not fire.
    bar->setValue(100);
    EXPECT_EQ(changes, 0);
    // From 100 the bar goes to 101, back to 100 and then, asked for 300, to 255. That makes three
    // new positions and three events.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    bar->setValue(300);  // clamped to the range
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(Form1->ScrollBar1->Position(), 255);
}

TEST(GuiEvents, ScrollBarKeysMoveTheThresholdAsOnTheDesktop) {
    GuiSession s;
    auto* bar = s.Widget<QScrollBar>("Form1", "ScrollBar1");
    ASSERT_NE(bar, nullptr);
    struct Case {
        Qt::Key key;
        int want;  // from 100
    };
    const Case cases[] = {{Qt::Key_Right, 101}, {Qt::Key_Down, 101},  {Qt::Key_PageDown, 101}, {Qt::Key_End, 255},
                          {Qt::Key_Left, 99},   {Qt::Key_Up, 99},     {Qt::Key_PageUp, 99},    {Qt::Key_Home, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        // Each key starts from 100 again, since End and Home would otherwise leave the bar at a
        // limit for the next case. Going through Dispatch brings the widget to 100 as well, and
        // the key acts on the widget's value.
        s.Shell().Dispatch([] { Form1->ScrollBar1->SetPosition(100); });
        bar->setFocus();
        QTest::keyClick(bar, c.key);
        EXPECT_EQ(Form1->ScrollBar1->Position(), c.want);
        // The change handler ran: the threshold shows in Edit1.
        EXPECT_EQ(Form1->Edit1->Text(), std::to_string(c.want));
    }
}

// A photograph larger than the source pane's scroll box, with a marker in its top-left corner.
void WritePhoto(const std::filesystem::path& path, vcl::TColor corner) {
    WriteBmp(MakeBitmap(900, 700, [corner](int x, int y) { return x < 4 && y < 4 ? corner : vcl::RGBColor(x % 256, y % 256, 40); }),
             path.string());
}

TEST(GuiEvents, OpenAndReloadShowTheNewPictureFromItsTopLeftCorner) {
    GuiSession s;
    const auto first = s.Root().Path() / "first.bmp", second = s.Root().Path() / "second.bmp";
    WritePhoto(first, vcl::clRed);
    WritePhoto(second, vcl::clBlue);
    auto* area = s.Widget<QScrollArea>("Form1", "ScrollBox1");
    ASSERT_NE(area, nullptr);
    // The values are read back because a scroll bar clamps to its range: if the picture were too
    // small for the box, the bars might never leave 0 and the later checks would pass without
    // proving anything. A failed ASSERT leaves only this lambda, not the test.
    auto scrollAway = [&] {
        area->horizontalScrollBar()->setValue(300);
        area->verticalScrollBar()->setValue(200);
        ASSERT_EQ(area->horizontalScrollBar()->value(), 300);
        ASSERT_EQ(area->verticalScrollBar()->value(), 200);
    };
    s.QueueAnswer(first.string());
    s.Window("Form1").MenuAction("Open1")->trigger();
    ASSERT_EQ(Form1->Image1->Picture().Width(), 900);

    // Drawing on the picture (a crop frame) keeps the scroll position.
    scrollAway();
    QWidget* pane = s.Widget<QWidget>("Form1", "Image1");
    QTest::mousePress(pane, Qt::LeftButton, {}, QPoint(400, 300));
    QTest::mouseRelease(pane, Qt::LeftButton, {}, QPoint(420, 310));
    EXPECT_EQ(area->horizontalScrollBar()->value(), 300);
    EXPECT_EQ(area->verticalScrollBar()->value(), 200);

    struct Step {
        const char* item;
        std::optional<std::string> answer;
    };
    // The order counts. Open1 brings in the second photo, then Undo1 reads the same file again
    // without a dialog and so has no answer queued. Both must therefore end with the blue corner.
    const Step steps[] = {{"Open1", second.string()}, {"Undo1", std::nullopt}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.item);
        scrollAway();
        if (step.answer) s.QueueAnswer(step.answer);
        s.Window("Form1").MenuAction(step.item)->trigger();
        EXPECT_TRUE(s.boxes.empty());
        // The corner's colour proves that the new picture is in place, so scroll positions of 0
        // cannot come from an open that failed.
        EXPECT_EQ(Form1->Image1->Picture().BitmapOrNull()->GetPixel(0, 0), vcl::clBlue);
        EXPECT_EQ(area->horizontalScrollBar()->value(), 0);
        EXPECT_EQ(area->verticalScrollBar()->value(), 0);
    }
}

TEST(GuiEvents, EditBoxesCarryTypingIntoTheModelAndShowModelChanges) {
    GuiSession s;
    auto* edit = s.Widget<QLineEdit>("Form1", "Edit6");
    EXPECT_EQ(edit->text(), QString("Edit6"));
    // The box starts with the text Edit6, and selecting it makes the typed digits replace it
    // instead of joining it.
    edit->selectAll();
    QTest::keyClicks(edit, "57");
    EXPECT_EQ(Form1->Edit6->Text(), "57");
    // The opposite direction: the text is set on the model and the widget has to pick it up.
    s.Shell().Dispatch([] { Form1->Edit7->SetText("12"); });
    EXPECT_EQ(s.Widget<QLineEdit>("Form1", "Edit7")->text(), QString("12"));
}

TEST(GuiEvents, ButtonsFireTheirClick) {
    GuiSession s;
    int clicks = 0;
    // This counter is set on the form's model, so a count of 1 shows that the widget's click was
    // passed on, and only once.
    Form1->On("Button3", vcl::TEventKind::Click, [&](vcl::TEventArgs&) { ++clicks; });
    auto* button = s.Widget<QPushButton>("Form1", "Button3");
    EXPECT_EQ(button->text(), QString("連回原點"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST(GuiEvents, TheListBoxFollowsItsLines) {
    GuiSession s;
    auto* list = s.Widget<QListWidget>("Form1", "ListBox1");
    ASSERT_NE(list, nullptr);
    s.Shell().Dispatch([] {
        Form1->ListBox1->Add("a");
        Form1->ListBox1->Add("b");
    });
    ASSERT_EQ(list->count(), 2);
    // A line added later must be appended without repeating the two already shown.
    s.Shell().Dispatch([] { Form1->ListBox1->Add("c"); });
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(2)->text(), QString("c"));
    // Clearing and adding happen in one Dispatch, so the widget goes from three lines straight to
    // a single different one. Merely adding the missing lines would leave the old text.
    s.Shell().Dispatch([] {
        Form1->ListBox1->Clear();
        Form1->ListBox1->Add("x");
    });
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QString("x"));
}

// A gallery whose folder holds one small part.
void OneEyePart(TempRoot& root) {
    // Given to GuiSession as its setup step, to put the part into the data root. Its size of 30 by
    // 20 is what the drop test later looks for in the pane.
    root.MakeFolder("D:\\eye\\");
    WriteBmp(MakeBitmap(30, 20, [](int x, int) { return x < 15 ? vcl::clBlack : vcl::clWhite; }),
             root.Host("D:\\eye\\round.bmp"));
}

// Builds the data a real gallery drag carries: the form, the list and the index of the tile,
// encoded under the application's own mime type.
std::unique_ptr<QMimeData> PartMime(const char* form, int item) {
    auto mime = std::make_unique<QMimeData>();
    mime->setData(kPartMimeType, EncodePartDrag({form, "ListView1", item}));
    return mime;
}

TEST(GuiEvents, GalleryShowsItsTilesAndADropLoadsThePart) {
    GuiSession s(OneEyePart);
    auto* list = s.Widget<GalleryListWidget>("Form3", "ListView1");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QString("round.bmp"));
    EXPECT_EQ(list->iconSize(), QSize(Form3->ImageList1.Width, Form3->ImageList1.Height));
    EXPECT_TRUE(list->dragEnabled());

    QWidget* cartoon = s.Widget<QWidget>("Form2", "Image2");
    const auto mime = PartMime("Form3", 0);
    // Qt offers a drop only to a widget that accepted the drag entering it, so the test sends the
    // two events in that order. Entering the pane also selects the dragged tile in the gallery's
    // model.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(cartoon, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(Form3->ListView1->Selected(), 0);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(cartoon, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(Form2->Image3->Picture().Width(), 30);
    EXPECT_EQ(Form2->Image3->Picture().Height(), 20);
    EXPECT_EQ(s.Widget<QWidget>("Form2", "Image3")->size(), QSize(30, 20));
    EXPECT_TRUE(s.boxes.empty());
}

TEST(GuiEvents, PanesRefuseDragsThatAreNotParts) {
    GuiSession s(OneEyePart);
    QWidget* cartoon = s.Widget<QWidget>("Form2", "Image2");
    QMimeData text;
    text.setText("D:\\eye\\round.bmp");
    // The format is right but the gallery has one tile, so index 5 names nothing. The plain text
    // fails earlier, for lack of the part format, even though it spells the path of a real part.
    const auto outOfRange = PartMime("Form3", 5);
    for (const QMimeData* mime : {static_cast<const QMimeData*>(&text), static_cast<const QMimeData*>(outOfRange.get())}) {
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(cartoon, &enter);
        EXPECT_FALSE(enter.isAccepted());
    }
    // A pane whose form routes no drag-over refuses even our own drag.
    const auto mime = PartMime("Form3", 0);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(s.Widget<QWidget>("Form1", "Image2"), &enter);
    EXPECT_FALSE(enter.isAccepted());
    // The width is still 0, so none of the refused drags loaded a part.
    EXPECT_EQ(Form2->Image3->Picture().Width(), 0);
}

TEST(GuiEvents, TheDraggedPartHangsFromThePointerByTheCornerItIsStampedWith) {
    GuiSession s(OneEyePart);
    auto* list = s.Widget<GalleryListWidget>("Form3", "ListView1");
    ASSERT_NE(list, nullptr);
    // An index past the last tile gives no drag at all, so a caller has to check for null.
    EXPECT_EQ(list->PartDrag(3), nullptr);
    QDrag* drag = list->PartDrag(0);
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(Form3->ListView1->Selected(), 0);
    EXPECT_FALSE(drag->pixmap().isNull());
    // A hot spot of (0, 0) puts the top-left corner of the picture at the pointer.
    EXPECT_EQ(drag->hotSpot(), QPoint(0, 0));
    EXPECT_TRUE(drag->mimeData()->hasFormat(kPartMimeType));
    // Qt disposes of a drag once it has been executed. This one never is, so the test deletes it.
    delete drag;
}

}  // namespace
}  // namespace qv::test
