// The window set on screen: what is visible, the menu bar, showing and hiding, ending the run.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include "GuiSession.h"
#include "platform/Application.h"

namespace qv::test {
namespace {

TEST(GuiWindowSet, OnlyTheMainWindowIsVisibleAtStart) {
    GuiSession s;
    const char* forms[] = {"Form1", "Form2", "Form3", "Form4", "Form5", "Form6"};
    for (const char* name : forms) {
        SCOPED_TRACE(name);
        const bool main = std::string(name) == "Form1";
        // The Qt window and the form behind it each hold a visible state, and the two must agree.
        EXPECT_EQ(s.Window(name).isVisible(), main);
        EXPECT_EQ(s.Window(name).Form().Visible(), main);
    }
    // The space at the end is part of the caption.
    EXPECT_EQ(s.Window("Form1").windowTitle(), QString("Quorvale "));
    EXPECT_EQ(s.Window("Form2").windowTitle(), QString("Verifying Extracted Facial Features "));
}

TEST(GuiWindowSet, MenuBarHoldsTheCommandsInOrder) {
    GuiSession s;
    struct Menu {
        const char* name;
        const char* caption;
        std::vector<std::pair<const char*, const char*>> items;
    };
    // The order of rows and items is checked as well as their names. RecentPhotos is not built
    // here, so its submenu is not expected under File1.
    const std::vector<Menu> expected = {
        {"File1",
         "檔案",
         {{"Open1", "開啟影像"},
          {"Save1", "儲存影像"},
          {"Exit1", "結束程式"},
          {"N1", "儲存選取範圍"},
          {"RecordSession1", "錄製操作..."},
          {"StopRecording1", "停止錄製"},
          {"RunScript1", "執行腳本..."}}},
        {"Action1",
         "動作",
         {{"ColorReverse1", "色彩反轉"}, {"GrayScale1", "灰階化"}, {"LPF1", "LPF"}, {"Undo1", "重新呼叫"}, {"N3", "填滿膚色"}}},
        {"SkinSegmentation1", "膚色分離", {{"SkinColorSegmentation1", "以HSV為基準"}, {"YCbCr1", "以YCbCr為基準"}}},
        {"Edge1", "邊緣偵測", {{"SobelsEdgeSetection1", "Sobel 邊緣偵測"}}},
        {"Feature1", "二次處理", {{"OpenForm", "開啟Form2"}, {"N2", "貝茲曲線"}, {"N4", "臉部結合髮型"}}},
        {"Auto1",
         "自動",
         {{"AutoFrame1", "取臉開檔"},
          {"AutoThreshold1", "自動閥值"},
          {"AutoSeed1", "自動種子"},
          {"AutoOutline1", "自動輪廓"},
          {"AutoParts1", "自動五官"},
          {"AutoCartoon1", "一鍵卡通"}}},
        {"ViewMenu1", "檢視", {{"ViewChinese1", "中文"}, {"ViewEnglish1", "English"}}},
        {"EditMenu1", "編輯", {{"EditUndo1", "復原"}, {"EditRedo1", "重做"}}},
    };
    const QList<QAction*> bar = s.Window("Form1").menuBar()->actions();
    // Stops the test on a different count, because the loop below uses the same index for both
    // lists. A menu too many is caught here too.
    ASSERT_EQ(bar.size(), qsizetype(expected.size()));
    for (std::size_t m = 0; m < expected.size(); ++m) {
        SCOPED_TRACE(expected[m].name);
        EXPECT_EQ(bar[m]->objectName(), QString(expected[m].name));
        EXPECT_EQ(bar[m]->text(), QString::fromUtf8(expected[m].caption));
        // Stops before the menu is used, as an action without a submenu would give a null pointer.
        ASSERT_NE(bar[m]->menu(), nullptr);
        const QList<QAction*> items = bar[m]->menu()->actions();
        ASSERT_EQ(items.size(), qsizetype(expected[m].items.size()));
        for (qsizetype i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->objectName(), QString(expected[m].items[std::size_t(i)].first));
            EXPECT_EQ(items[i]->text(), QString::fromUtf8(expected[m].items[std::size_t(i)].second));
        }
    }
    // Chinese captions carry their English gloss.
    EXPECT_EQ(s.Window("Form1").MenuAction("OpenForm")->toolTip(), QString("open the composition window"));
    EXPECT_EQ(s.Window("Form1").ControlWidget("GroupBox6")->toolTip(), QString("manual binarisation result"));
}

TEST(GuiWindowSet, OpenForm2ShowsTheCompositionWindowAndClosingHidesIt) {
    GuiSession s;
    FormWindow& form2 = s.Window("Form2");
    // The second round shows that closing merely hides the window: the same object, still held by
    // form2, can be opened again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        s.Window("Form1").MenuAction("OpenForm")->trigger();
        EXPECT_TRUE(form2.isVisible());
        EXPECT_TRUE(form2.Form().Visible());
        // close() returns true because the request is accepted, even though the window is kept for
        // the next time.
        EXPECT_TRUE(form2.close());
        EXPECT_FALSE(form2.isVisible());
        EXPECT_FALSE(form2.Form().Visible());
        EXPECT_TRUE(s.Window("Form1").isVisible());
        // Hiding a secondary window must not count as the end of the run; closing the main window
        // does.
        EXPECT_FALSE(s.Ws().Terminated());
    }
    // The composition window's own close command hides it as well.
    s.Window("Form1").MenuAction("OpenForm")->trigger();
    s.Window("Form2").MenuAction("CloseThisWindow1")->trigger();
    EXPECT_FALSE(form2.isVisible());
    EXPECT_TRUE(s.boxes.empty());
}

TEST(GuiWindowSet, ClosingAGalleryKeepsTheRunGoing) {
    GuiSession s;
    s.Window("Form1").MenuAction("OpenForm")->trigger();
    // The gallery is reached through the composition window, which is why that one is opened
    // first. A missing button ends the test here instead of crashing it in the click.
    ASSERT_NE(s.Widget<QPushButton>("Form2", "Button1"), nullptr);
    s.Widget<QPushButton>("Form2", "Button1")->click();  // "眼睛"
    EXPECT_TRUE(s.Window("Form3").isVisible());
    s.Window("Form3").close();
    EXPECT_FALSE(s.Window("Form3").isVisible());
    EXPECT_TRUE(s.Window("Form1").isVisible());
    EXPECT_FALSE(s.Ws().Terminated());
}

// Both ways of closing the main window end the event loop with exit code 0, also while a
// secondary window is shown.
TEST(GuiWindowSet, ClosingTheMainWindowEndsTheRun) {
    // Each way gets the session as an argument, because a closed main window ends the run and
    // every round therefore needs a fresh one.
    const std::vector<std::pair<const char*, std::function<void(GuiSession&)>>> ways = {
        {"close box", [](GuiSession& s) { s.Window("Form1").close(); }},
        {"Exit1", [](GuiSession& s) { s.Window("Form1").MenuAction("Exit1")->trigger(); }},
    };
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        GuiSession s;
        // Leaves a second window on screen, which could otherwise keep the event loop going after
        // the main one has closed.
        s.Window("Form1").MenuAction("OpenForm")->trigger();
        // Put off until exec() is running, since there is no loop to end before that. The capture
        // gives the structured binding a name of its own, as C++17 lambdas cannot capture one
        // directly. Both references stay valid, because exec() returns within this round.
        QTimer::singleShot(0, [&s, &close = close] { close(s); });
        QTimer watchdog;  // ends the loop with another code if closing does not
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(7); });
        // If closing does not end the loop, it stops after five seconds with code 7, so the check
        // below fails instead of the test hanging.
        watchdog.start(5000);
        EXPECT_EQ(QApplication::exec(), 0);
        // The window system and the application each keep their own flag for the end of the run,
        // and closing must set both.
        EXPECT_TRUE(s.Ws().Terminated());
        EXPECT_TRUE(vcl::Application().Terminated());
    }
}

TEST(GuiWindowSet, TheMainWindowScrollsToControlsBeyondItsSize) {
    GuiSession s;
    FormWindow& w = s.Window("Form1");
    // Controls reach to x = 1016 (Image5's right edge) and y = 649 (the lower group boxes).
    EXPECT_EQ(w.Canvas()->minimumSize(), QSize(1016, 649));
    // The scroll bars get their ranges when the layout is worked out, so the pending events have
    // to run first.
    QApplication::processEvents();
    // A range above 0 means that the visible part is smaller than the canvas. Image5 sets the
    // width needed: it starts at 776 and is 240 wide, which gives 1016.
    EXPECT_GT(w.ScrollArea()->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(w.ScrollArea()->verticalScrollBar()->maximum(), 0);
    // Image5 starts 8 pixels above the client area, which clips it.
    EXPECT_EQ(s.Widget<QWidget>("Form1", "Image5")->geometry(), QRect(776, -8, 240, 320));
}

}  // namespace
}  // namespace qv::test
