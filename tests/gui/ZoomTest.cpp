// Zoom: the main and composition windows scale, pictures are drawn with every pixel repeated,
// and every mouse position on a pane reaches the handlers as the picture pixel under it.
#include <QAbstractScrollArea>
#include <QAction>
#include <QCoreApplication>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>

#include <fstream>

#include <gtest/gtest.h>

#include "GuiSession.h"
#include "UndoFixture.h"
#include "qtshell/PaneWidget.h"
#include "qtshell/PartDrag.h"
#include "qtshell/ZoomMenu.h"

namespace qv::test {
namespace {

// Every test starts and ends without a stored zoom, so no other window test starts zoomed.
class GuiZoom : public ::testing::Test {
protected:
    // Clearing before the test matters as well as after it, because a run that was cut short
    // leaves its choice in the settings and ZoomMenu takes up a stored value when it is built.
    void SetUp() override { Forget(); }
    void TearDown() override { Forget(); }
    // Both keys go together, since the maximised state is stored apart from the zoom and would
    // otherwise carry over into the next test by itself.
    static void Forget() {
        QSettings().remove(ZoomMenu::kSettingKey);
        QSettings().remove(ZoomMenu::kMaximisedKey);
    }

    // Triggers the menu action itself, so the choice is also stored in the settings as it is for a
    // user. The assertion leaves only this helper when the menu has no such level; the calling
    // test goes on.
    static void Choose(ZoomMenu& zoom, int percent) {
        QAction* item = zoom.Action(percent);
        ASSERT_NE(item, nullptr) << percent;
        item->trigger();
    }
};

// The first screen pixel showing picture pixel p: p * percent / 100, rounded up.
int ScreenOf(int percent, int p) { return (p * percent + 99) / 100; }

// QImage compares unequal when the formats differ, so each grab is brought to one format before
// its pixels are compared.
QImage Grab(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Collects the mouse events in the order the pane's handlers receive them, with the coordinates
// they were given. The handlers keep a pointer to the log, so it has to be alive for every mouse
// event sent to that pane.
struct MouseLog {
    std::vector<std::tuple<vcl::TEventKind, int, int>> events;
    void Route(vcl::TForm& form, const std::string& pane) {
        for (auto kind : {vcl::TEventKind::MouseDown, vcl::TEventKind::MouseMove, vcl::TEventKind::MouseUp})
            form.On(pane, kind, [this, kind](vcl::TEventArgs& a) { events.emplace_back(kind, a.X, a.Y); });
    }
};

// The expected picture position is screen * 100 / percent rounded down, not towards zero. At 150%
// screen 317 gives 211.3 and so 211, while -1 gives -0.67 and so -1, and -4 gives -2.67 and so -3.
// Rounding towards zero would make a drag just beyond the edge look as if it were still on pixel
// 0.
TEST_F(GuiZoom, ScreenPositionsMapToThePicturePixelUnderThem) {
    struct Case {
        int percent;
        QPoint screen;
        QPoint picture;
    };
    // (QTest takes the point 0, 0 for the widget's centre.) At 150% picture pixels are two, one, two, one ... screen pixels wide; a drag beyond the
    // left or top edge stays negative.
    const Case cases[] = {
        {100, {0, 1}, {0, 1}},      {100, {211, 159}, {211, 159}}, {100, {-3, -1}, {-3, -1}},
        {150, {1, 1}, {0, 0}},      {150, {2, 3}, {1, 2}},         {150, {4, 5}, {2, 3}},
        {150, {317, 239}, {211, 159}}, {150, {-1, -2}, {-1, -2}},  {150, {-3, -4}, {-2, -3}},
        {200, {1, 1}, {0, 0}},      {200, {61, 82}, {30, 41}},     {200, {423, 319}, {211, 159}},
        {200, {-1, -2}, {-1, -1}},  {300, {2, 3}, {0, 1}},         {300, {92, 125}, {30, 41}},
        {300, {635, 479}, {211, 159}}, {300, {-1, -4}, {-1, -2}},
    };
    GuiSession s;
    ZoomMenu zoom(s.Shell());
    MouseLog log;
    log.Route(*Form1, "Image1");
    QWidget* pane = s.Widget<QWidget>("Form1", "Image1");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << "% at " << c.screen.x() << "," << c.screen.y());
        Choose(zoom, c.percent);
        // Each case is compared with its own events alone, so whatever the earlier cases left is
        // dropped first.
        log.events.clear();
        QTest::mousePress(pane, Qt::LeftButton, {}, c.screen);
        QTest::mouseMove(pane, c.screen);
        QTest::mouseRelease(pane, Qt::LeftButton, {}, c.screen);
        using K = vcl::TEventKind;
        const std::vector<std::tuple<K, int, int>> want = {{K::MouseDown, c.picture.x(), c.picture.y()},
                                                           {K::MouseMove, c.picture.x(), c.picture.y()},
                                                           {K::MouseUp, c.picture.x(), c.picture.y()}};
        // The whole list is compared, so a missing, repeated or reordered event fails as surely as
        // a wrong coordinate.
        EXPECT_EQ(log.events, want);
    }
}

// The road from photo to cartoon with every click given on the screen at the zoom: the panes,
// text boxes, outline, shared state and work files end exactly as at 100%, and so does a
// recording of it.
struct Road {
    Snapshot snap;
    std::string recording;  // the session's folder written as ROOT
};

// Plays the whole road in a fresh session at one zoom and returns what can be compared between
// runs. The zoom chosen here stays in the settings after the session ends, so a run at 100 has to
// come before any zoomed one: it triggers no action and would start at the stored level.
Road RoadAt(int percent) {
    GuiSession gui([](TempRoot& root) { PrepareRoad(root); });
    Session session(gui.Windows());
    const auto script = gui.Root().Path() / "recorded.txt";
    // Recording starts before the zoom is chosen, so the comparison of recordings also shows that
    // choosing a zoom leaves no trace in them.
    session.StartRecording(std::make_unique<std::ofstream>(script, std::ios::binary));
    ZoomMenu zoom(gui.Shell());
    if (percent != 100) zoom.Action(percent)->trigger();
    EXPECT_EQ(gui.Window("Form1").CurrentZoom().percent, percent);
    // Turns a picture position into the screen pixel to click. At 150%, picture pixel 31 becomes
    // (4650 + 99) / 100 = 47, and 47 * 100 / 150 leads back to 31.
    const auto at = [percent](int x, int y) { return QPoint(ScreenOf(percent, x), ScreenOf(percent, y)); };
    const auto menu = [&](const char* item) { gui.Window("Form1").MenuAction(item)->trigger(); };
    const auto click = [&](const char* form, const char* pane, int x, int y) {
        QTest::mouseClick(gui.Window(form).ControlWidget(pane), Qt::LeftButton, {}, at(x, y));
    };
    // The answer must be waiting before the menu item is triggered, because the file dialog takes
    // it from the queue.
    gui.QueueAnswer((gui.Root().Path() / "head.bmp").string());
    menu("Open1");
    gui.Widget<QScrollBar>("Form1", "ScrollBar1")->setValue(90);
    click("Form1", "Image3", 100, 20);  // seed in the hair
    gui.Widget<QPushButton>("Form1", "Button2")->click();
    for (const QPoint p : {QPoint(106, 40), QPoint(160, 90), QPoint(107, 150), QPoint(60, 90)})
        click("Form1", "Image2", p.x(), p.y());
    gui.Widget<QPushButton>("Form1", "Button3")->click();
    menu("N2");
    menu("N3");
    menu("N4");
    QWidget* source = gui.Window("Form1").ControlWidget("Image1");
    // The release repeats the last move's position, so the drag ends at picture pixel 57, 43 at
    // every zoom.
    QTest::mousePress(source, Qt::LeftButton, {}, at(10, 10));
    QTest::mouseMove(source, at(31, 25));
    QTest::mouseMove(source, at(57, 43));
    QTest::mouseRelease(source, Qt::LeftButton, {}, at(57, 43));
    // A part dropped on the cartoon and stamped.
    menu("OpenForm");
    QWidget* cartoon = gui.Window("Form2").ControlWidget("Image2");
    // The drag is made by hand: the enter and drop events go straight to the widget with
    // sendEvent, which returns once they are handled. Both events only point to the mime data, so
    // it has to outlive them.
    QMimeData mime;
    mime.setData(kPartMimeType, EncodePartDrag({"Form3", "ListView1", 0}));
    QDragEnterEvent enter(at(90, 100), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(cartoon, &enter);
    QDropEvent drop(at(95, 103), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(cartoon, &drop);
    click("Form2", "Image2", 101, 117);
    EXPECT_TRUE(gui.boxes.empty());
    // The session owns the output stream, so recording is ended before the script is read back
    // from disk below.
    session.StopRecording();
    Road road;
    road.snap = Snap(gui.Windows().All(), gui.Root());
    road.snap.erase("Form1 memo");  // names the session's own temporary folder
    std::ifstream in(script, std::ios::binary);
    road.recording.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const std::string root = gui.Root().Path().string();
    // Every session has its own temporary folder, so its path is replaced to let two recordings
    // compare equal. The search goes on from the replaced text, which catches a path that occurs
    // more than once.
    for (std::size_t at = road.recording.find(root); at != std::string::npos; at = road.recording.find(root, at))
        road.recording.replace(at, root.size(), "ROOT");
    return road;
}

TEST_F(GuiZoom, TheRoadClickedAtEveryZoomEndsAsAt100) {
    // The plain run comes first, while no zoom is stored.
    const Road plain = RoadAt(100);
    // Guards against an empty success: if the clicks had produced no outline, all the runs would
    // agree without showing anything.
    ASSERT_NE(plain.snap.at("Form1.ListBox1"), "");
    // The click on Image2 was given as 160, 90 in picture pixels, and the recording has to hold
    // those numbers, not screen positions.
    ASSERT_NE(plain.recording.find("mouse down Form1.Image2 160 90"), std::string::npos) << plain.recording;
    for (int percent : {150, 200, 300}) {
        SCOPED_TRACE(percent);
        const Road zoomed = RoadAt(percent);
        // Differences names the entries that do not match, so an empty string means the two
        // snapshots agree.
        EXPECT_EQ(Differences(plain.snap, zoomed.snap), "");
        EXPECT_EQ(zoomed.recording, plain.recording);
    }
}

// The picture scaled the way the pane must show it: screen pixel s shows pixel s * 100 / percent.
QImage NearestScaled(const QImage& picture, int percent) {
    // The size is rounded up so that a partly covered last pixel is still shown. At 150% a 23 x 11
    // picture becomes 35 x 17, and the last column, 34, reads picture column 22.
    QImage out(ScreenOf(percent, picture.width()), ScreenOf(percent, picture.height()), QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) out.setPixel(x, y, picture.pixel(x * 100 / percent, y * 100 / percent));
    return out;
}

TEST_F(GuiZoom, PicturesAreDrawnWithEveryPixelRepeated) {
    GuiSession s;
    ZoomMenu zoom(s.Shell());
    // 22 * 11 = 242 and 10 * 23 = 230 stay within a byte, so every pixel has its own pair of red
    // and green and a shifted row or column cannot go unnoticed.
    const vcl::TBitmap bitmap = MakeBitmap(23, 11, [](int x, int y) { return vcl::RGBColor(x * 11, y * 23, (x ^ y) * 7); });
    s.Shell().Dispatch([&] { Form1->Image6->SetPicture(bitmap); });
    // The reference is what the pane itself draws at 100%, so it must be grabbed before a zoom is
    // chosen.
    const QImage picture = Grab(s.Widget<QWidget>("Form1", "Image6")).copy(0, 0, 23, 11);
    QWidget* pane = s.Widget<QWidget>("Form1", "Image6");  // 169 x 249
    for (int percent : {150, 200, 300}) {
        SCOPED_TRACE(percent);
        Choose(zoom, percent);
        // The pane's size rounds up like the picture's: at 150% 169 x 249 becomes 254 x 374.
        EXPECT_EQ(pane->size(), QSize(ScreenOf(percent, 169), ScreenOf(percent, 249)));
        const QImage want = NearestScaled(picture, percent);
        // The pane is larger than the picture, so only the area the scaled picture covers is
        // compared.
        EXPECT_EQ(Grab(pane).copy(want.rect()), want);
    }
    // Twice as large: exactly the picture scaled by two, nearest neighbour.
    Choose(zoom, 200);
    // Qt's own fast scaling serves as a second reference that does not depend on NearestScaled.
    EXPECT_EQ(Grab(pane).copy(0, 0, 46, 22), picture.scaled(46, 22, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

TEST_F(GuiZoom, ATransparentPaneStillLeavesOutItsBottomLeftColour) {
    GuiSession s;
    ZoomMenu zoom(s.Shell());
    Choose(zoom, 200);
    QWidget* group = s.Widget<QWidget>("Form2", "GroupBox2");  // Image2 sits at 8, 16 in it
    // Grabbed after the zoom is set, so that both images have the same size and the pixels can be
    // compared one by one.
    const QImage before = Grab(group);
    s.Shell().Dispatch([] {
        Form2->Image2->SetPicture(MakeBitmap(240, 320, [](int x, int y) {
            return (x >= 50 && x < 60 && y >= 50 && y < 60) ? vcl::clBlack : vcl::clWhite;
        }));
    });
    const QImage after = Grab(group);
    // The black square covers picture pixels 50 to 59, which at 200% are screen pixels 100 to 119;
    // these two points are its opposite corners. The offset 16, 32 is the pane's position 8, 16
    // doubled.
    for (const QPoint p : {QPoint(100, 100), QPoint(119, 119)})
        EXPECT_EQ(after.pixel(QPoint(16, 32) + p), qRgb(0, 0, 0)) << p.x() << "," << p.y();
    // White is the colour of the bottom left pixel, so here the group box must look as it did
    // before. Columns 99 and 120 lie directly beside the square and would show a blurred or
    // shifted edge.
    for (const QPoint p : {QPoint(99, 110), QPoint(120, 110), QPoint(20, 20), QPoint(470, 630)})
        EXPECT_EQ(after.pixel(QPoint(16, 32) + p), before.pixel(QPoint(16, 32) + p)) << p.x() << "," << p.y();
}

TEST_F(GuiZoom, ControlsAndFontsScaleAndComeBackExactlyAt100) {
    GuiSession s;
    FormWindow& main = s.Window("Form1");
    std::map<std::string, QRect> plain;
    // The geometry is taken before the menu exists and any zoom is applied, as the measure for the
    // return to 100%.
    for (const auto& c : main.Form().Controls()) plain[c->Name()] = main.ControlWidget(c->Name())->geometry();
    const QSize plainSize = main.size();
    ZoomMenu zoom(s.Shell());
    Choose(zoom, 200);
    // Twice 32, 248, 57 and 21: position and size both scale.
    EXPECT_EQ(s.Widget<QLineEdit>("Form1", "Edit1")->geometry(), QRect(64, 496, 114, 42));
    EXPECT_EQ(main.ControlWidget("Image2")->geometry(), QRect(10, 34, 480, 640));
    EXPECT_EQ(main.font().pixelSize(), 22);
    EXPECT_EQ(s.Window("Form2").ControlWidget("Image2")->size(), QSize(480, 640));
    // The part galleries keep their size.
    EXPECT_EQ(s.Window("Form3").CurrentZoom().percent, 100);
    EXPECT_TRUE(zoom.Action(200)->isChecked());
    EXPECT_FALSE(zoom.Action(100)->isChecked());
    Choose(zoom, 300);
    // Too large for the screen: moved and cut to fit on it, the client area scrolls.
    EXPECT_TRUE(main.screen()->availableGeometry().contains(main.frameGeometry())) << main.frameGeometry().x();
    Choose(zoom, 100);
    // The way here led through 200% and 300%, so a rounding error carried from one zoom to the
    // next would show as a control off by a pixel.
    for (const auto& [name, geometry] : plain) EXPECT_EQ(main.ControlWidget(name)->geometry(), geometry) << name;
    // The window must also find its old size again after 300%, where it had to be fitted to the
    // screen.
    EXPECT_EQ(main.size(), plainSize);
    EXPECT_EQ(main.font().pixelSize(), 11);
}

TEST_F(GuiZoom, TheChoiceIsKeptForTheNextStart) {
    {
        GuiSession s;
        ZoomMenu zoom(s.Shell());
        EXPECT_EQ(zoom.Current().percent, 100);
        EXPECT_TRUE(zoom.Action(100)->isChecked());
        Choose(zoom, 150);
    }
    // Read after the first session has ended, so the value comes from the settings and not from a
    // living menu.
    EXPECT_EQ(QSettings().value(ZoomMenu::kSettingKey).toInt(), 150);
    {
        GuiSession s;
        // Building the menu is enough to apply the stored level to the windows; no action is
        // triggered in this session.
        ZoomMenu zoom(s.Shell());
        EXPECT_EQ(zoom.Current().percent, 150);
        EXPECT_TRUE(zoom.Action(150)->isChecked());
        EXPECT_EQ(s.Window("Form1").CurrentZoom().percent, 150);
        EXPECT_EQ(s.Window("Form2").CurrentZoom().percent, 150);
    }
    // A stored value that is no zoom level is ignored.
    QSettings().setValue(ZoomMenu::kSettingKey, 175);
    // 175 lies between two levels on offer, and the result is the default of 100, not the nearest
    // level.
    GuiSession s;
    ZoomMenu zoom(s.Shell());
    EXPECT_EQ(zoom.Current().percent, 100);
    EXPECT_EQ(s.Window("Form1").CurrentZoom().percent, 100);
}

TEST_F(GuiZoom, AMaximisedWindowStaysMaximisedAndIsRememberedSo) {
    {
        GuiSession s;
        FormWindow& main = s.Window("Form1");
        ZoomMenu zoom(s.Shell());
        main.showMaximized();
        // A window system may answer the request later, so the test waits for the state before it
        // goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return main.isMaximized(); }));
        const QRect room = main.screen()->availableGeometry();
        // The levels go up and then down again, because both growing and shrinking the contents
        // could pull the window out of its maximised state.
        for (int percent : {200, 300, 150, 100}) {
            SCOPED_TRACE(percent);
            Choose(zoom, percent);
            // Lets the resize and layout events caused by the zoom arrive before the window is
            // measured.
            QCoreApplication::processEvents();
            EXPECT_TRUE(main.isMaximized());
            EXPECT_TRUE(room.contains(main.frameGeometry()));
        }
        Choose(zoom, 200);
    }
    EXPECT_TRUE(QSettings().value(ZoomMenu::kMaximisedKey).toBool());
    {
        GuiSession s;
        ZoomMenu zoom(s.Shell());
        FormWindow& main = s.Window("Form1");
        // This session has not asked for a maximised window, so the flag can only come from the
        // stored setting.
        EXPECT_TRUE(main.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(main.CurrentZoom().percent, 200);
        main.showNormal();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !main.isMaximized(); }));
    }
    // Going back to the normal size has to overwrite the stored state; the third session below
    // then starts without it.
    EXPECT_FALSE(QSettings().value(ZoomMenu::kMaximisedKey).toBool());
    GuiSession s;
    ZoomMenu zoom(s.Shell());
    EXPECT_FALSE(s.Window("Form1").windowState() & Qt::WindowMaximized);
}

TEST_F(GuiZoom, MenusAndScrollBarsScaleWithTheWindow) {
    GuiSession s;
    FormWindow& main = s.Window("Form1");
    QMenu* file = main.findChild<QMenu*>("File1");
    ASSERT_NE(file, nullptr);
    // The scroll bars of the client area, a scroll box and the outline list.
    const std::vector<QAbstractScrollArea*> areas = {static_cast<QAbstractScrollArea*>(main.ScrollArea()),
                                                     s.Widget<QAbstractScrollArea>("Form1", "ScrollBox1"),
                                                     s.Widget<QAbstractScrollArea>("Form1", "ListBox1")};
    for (QAbstractScrollArea* area : areas) ASSERT_NE(area, nullptr);
    // The size hint is asked for instead of the width, as a scroll bar that is hidden at the
    // moment has no meaningful laid-out width.
    const auto breadth = [](QAbstractScrollArea* area) { return area->verticalScrollBar()->sizeHint().width(); };
    std::vector<int> plain;
    for (QAbstractScrollArea* area : areas) plain.push_back(breadth(area));
    // QFontInfo gives the size of the font in use, in pixels, even where the font was set in
    // points.
    const int plainText = QFontInfo(file->font()).pixelSize();
    const int plainMenuHeight = file->sizeHint().height();
    ZoomMenu zoom(s.Shell());
    for (int percent : {200, 300, 100}) {
        SCOPED_TRACE(percent);
        Choose(zoom, percent);
        const Zoom z{percent};
        for (std::size_t i = 0; i < areas.size(); ++i) EXPECT_EQ(breadth(areas[i]), z.ToScreen(plain[i])) << i;
        // Fonts come in whole pixels, so one pixel of difference is allowed.
        EXPECT_NEAR(QFontInfo(file->font()).pixelSize(), plainText * percent / 100.0, 1.0);
        // At 100% the height must return exactly. Otherwise the bound is 1.5 times the plain
        // height at 200% and twice at 300%.
        if (percent == 100) EXPECT_EQ(file->sizeHint().height(), plainMenuHeight);
        // Taller by at least half the zoom (the style's fixed paddings stay as they are).
        else EXPECT_GT(file->sizeHint().height(), plainMenuHeight * (100 + (percent - 100) / 2) / 100);
    }
    // The part galleries keep their size, and so do their scroll bars.
    Choose(zoom, 200);
    auto* gallery = s.Widget<QAbstractScrollArea>("Form3", "ListView1");
    ASSERT_NE(gallery, nullptr);
    // The main window stands at 200% here, while the gallery's bar must match the breadth measured
    // before any zoom.
    EXPECT_EQ(breadth(gallery), plain[0]);
}

}  // namespace
}  // namespace qv::test
