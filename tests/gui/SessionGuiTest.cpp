// The session in the real windows: undo and redo from the Edit menu after steps made on the
// widgets, a thumb drag as one step, the status line under the panes, and a recording made in
// the window that quorvale-batch replays to the same panes and work files.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

#include <fstream>
#include <functional>
#include <map>

#include "GuiSession.h"
#include "UndoFixture.h"
#include "qtshell/SessionBar.h"

namespace qv::test {

namespace {

// The real windows over a root with the road's photos and part, a session and its bar.
struct Road {
    Road() : session(gui.Windows()), bar(gui.Shell(), session) {}

    // Covers the panes of all windows and the work files under the root, each under its name, so
    // two snapshots can be compared as a whole. The call is qualified because this member hides
    // the free function of the same name.
    Snapshot Snap() { return qv::test::Snap(gui.Windows().All(), gui.Root()); }
    QWidget* Pane(const char* form, const char* name) { return gui.Window(form).ControlWidget(name); }
    void Menu(const char* item) { gui.Window("Form1").MenuAction(item)->trigger(); }
    // Sends a real press and release to the widget, in the pane's own coordinates, so the step
    // takes the same way as a person's click.
    void Click(const char* form, const char* pane, int x, int y) {
        QTest::mouseClick(Pane(form, pane), Qt::LeftButton, {}, QPoint(x, y));
    }
    std::string Path(const char* file) { return (gui.Root().Path() / file).string(); }

    // The order of these three members matters: the session is built from gui's windows and the
    // bar from both, and they are destroyed in reverse.
    GuiSession gui{[](TempRoot& root) { PrepareRoad(root); }};
    Session session;
    SessionBar bar;
};

}  // namespace

TEST(GuiSession, StepsMadeOnTheWidgetsUndoAndRedoFromTheEditMenu) {
    Road r;
    QScrollBar* threshold = r.gui.Widget<QScrollBar>("Form1", "ScrollBar1");
    // Each entry is one action of a person and must make exactly one undo step. The order counts,
    // as later entries build on earlier ones: the region grows from the seed, and the outline is
    // closed after its three points.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"open",
         [&] {
             r.gui.QueueAnswer(r.Path("head.bmp"));
             r.Menu("Open1");
         }},
        {"thumb drag",
         [&] {
             // While the slider is held down the values belong to one drag. It passes 95 and
             // settles on 90, so undo must go from 90 straight back to 0, without stopping at 40,
             // 70 or 95.
             threshold->setSliderDown(true);
             for (int v : {40, 70, 95, 90}) threshold->setValue(v);
             threshold->setSliderDown(false);
         }},
        {"arrow key", [&] { QTest::keyClick(threshold, Qt::Key_Right); }},
        {"seed", [&] { r.Click("Form1", "Image3", 100, 20); }},
        {"region grow", [&] { r.gui.Widget<QPushButton>("Form1", "Button2")->click(); }},
        {"outline point", [&] { r.Click("Form1", "Image2", 106, 40); }},
        {"second outline point", [&] { r.Click("Form1", "Image2", 160, 90); }},
        {"third outline point", [&] { r.Click("Form1", "Image2", 60, 90); }},
        {"closing", [&] { r.gui.Widget<QPushButton>("Form1", "Button3")->click(); }},
        {"Bezier", [&] { r.Menu("N2"); }},
        {"crop",
         [&] {
             QWidget* source = r.Pane("Form1", "Image1");
             QTest::mousePress(source, Qt::LeftButton, {}, QPoint(10, 10));
             QTest::mouseMove(source, QPoint(30, 25));
             QTest::mouseMove(source, QPoint(50, 40));
             QTest::mouseRelease(source, Qt::LeftButton, {}, QPoint(50, 40));
         }},
        {"typing",
         [&] {
             // With the old text selected, the first key replaces it. The three keystrokes
             // together count as one step.
             QLineEdit* seedX = r.gui.Widget<QLineEdit>("Form1", "Edit6");
             seedX->selectAll();
             QTest::keyClicks(seedX, "123");
         }},
    };
    QAction* undo = r.gui.Window("Form1").MenuAction("EditUndo1");
    QAction* redo = r.gui.Window("Form1").MenuAction("EditRedo1");
    EXPECT_FALSE(undo->isEnabled());
    std::map<std::string, Snapshot> afterStep;
    // Each step is taken, undone and redone, which leaves its result in place for the next one to
    // start from.
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        const Snapshot before = r.Snap();
        const std::size_t count = r.session.History().UndoCount();
        step();
        const Snapshot after = r.Snap();
        // Kept by name so that the longer way back below can be compared with the state after the
        // arrow key.
        afterStep[name] = after;
        // A step that changed nothing would let the undo and redo comparisons below pass without
        // proving anything.
        EXPECT_NE(Differences(before, after), "");
        EXPECT_EQ(r.session.History().UndoCount(), count + 1);
        ASSERT_TRUE(undo->isEnabled());
        undo->trigger();
        EXPECT_EQ(Differences(before, r.Snap()), "") << "after undo";
        ASSERT_TRUE(redo->isEnabled());
        redo->trigger();
        EXPECT_EQ(Differences(after, r.Snap()), "") << "after redo";
        EXPECT_FALSE(redo->isEnabled());
    }
    EXPECT_TRUE(r.gui.boxes.empty());
    // The widgets show what undo put back.
    undo->trigger();  // typing
    undo->trigger();  // crop
    undo->trigger();  // Bezier
    EXPECT_EQ(r.gui.Widget<QLineEdit>("Form1", "Edit6")->text(), QString("GOGO"));
    // The six are the closing, the three outline points, the region growing and the seed.
    for (int i = 0; i < 6; ++i) undo->trigger();  // back to the arrow key
    EXPECT_EQ(Differences(afterStep["arrow key"], r.Snap()), "");
    // The position is held in the form, the scroll bar and the edit field. All three must agree
    // after an undo, not the form alone.
    const int position = Form1->ScrollBar1->Position();
    EXPECT_NE(position, 90) << "the arrow key moved the thumb";
    EXPECT_EQ(threshold->value(), position);
    EXPECT_EQ(r.gui.Widget<QLineEdit>("Form1", "Edit1")->text(), QString::number(position));
    undo->trigger();  // the arrow key
    EXPECT_EQ(threshold->value(), 90);
    undo->trigger();  // the whole thumb drag
    // One undo covers all four values of the drag. The opened photo is a step of its own and is
    // still there.
    EXPECT_EQ(threshold->value(), 0);
    EXPECT_EQ(r.gui.Widget<QLineEdit>("Form1", "Edit1")->text(), QString("0"));
}

TEST(GuiSession, EditMenuSitsAtTheEndWithItsKeys) {
    Road r;
    const QList<QAction*> bar = r.gui.Window("Form1").menuBar()->actions();
    ASSERT_FALSE(bar.isEmpty());
    EXPECT_EQ(bar.back()->objectName(), QString("EditMenu1"));
    EXPECT_EQ(bar.back()->text(), QString::fromUtf8("編輯"));
    QAction* undo = r.gui.Window("Form1").MenuAction("EditUndo1");
    QAction* redo = r.gui.Window("Form1").MenuAction("EditRedo1");
    EXPECT_EQ(undo->text(), QString::fromUtf8("復原"));
    EXPECT_EQ(undo->shortcut(), QKeySequence("Ctrl+Z"));
    // The order is compared too: Qt treats the first shortcut as the primary one, the one a menu
    // shows.
    EXPECT_EQ(redo->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
}

TEST(GuiSession, StatusLineSaysWhatHappenedAndWhatComesNextWithoutMovingAControl) {
    int plainHeight = 0, plainViewport = 0;
    QRect plainPane;
    {
        // A window without the session's bar gives the sizes to compare with. They are copied out,
        // and this session ends with the block before Road builds its own windows.
        GuiSession plain;
        // Pending layout work is carried out first, so that the sizes read are the final ones.
        QCoreApplication::processEvents();
        plainHeight = plain.Window("Form1").height();
        plainViewport = plain.Window("Form1").ScrollArea()->viewport()->height();
        plainPane = plain.Window("Form1").ControlWidget("GroupBox4")->geometry();
    }

    Road r;
    FormWindow& main = r.gui.Window("Form1");
    QLabel* line = r.bar.StatusLabel();
    ASSERT_NE(line, nullptr);
    QCoreApplication::processEvents();
    // Asks whether the bar would show within its window, whatever the state of the window itself.
    EXPECT_TRUE(main.statusBar()->isVisibleTo(&main));
    // The window grows by exactly the height of the status bar, which is why the pane and the
    // viewport below keep their sizes.
    EXPECT_EQ(main.height(), plainHeight + main.statusBar()->height());
    EXPECT_EQ(main.ControlWidget("GroupBox4")->geometry(), plainPane);
    EXPECT_EQ(main.ScrollArea()->viewport()->height(), plainViewport);
    EXPECT_TRUE(line->text().startsWith("Open a photograph")) << line->text().toStdString();

    r.gui.QueueAnswer(std::nullopt);
    r.Menu("Open1");
    EXPECT_TRUE(line->text().startsWith("Open: cancelled, nothing changed")) << line->text().toStdString();
    r.gui.QueueAnswer(r.Path("head.bmp"));
    r.Menu("Open1");
    EXPECT_EQ(line->text(), QString::fromUtf8("Open: done  \u2014  Next: Move the threshold until the hair is black"));
    // Set without holding the slider down, so this single value already counts as a finished step
    // and the line moves on to the next advice.
    r.gui.Widget<QScrollBar>("Form1", "ScrollBar1")->setValue(90);
    EXPECT_TRUE(line->text().endsWith("Next: Click the hair on the binarised picture")) << line->text().toStdString();
    // No outline point has been clicked in this test, so the command has nothing to work on, and
    // the line has to give the reason.
    r.gui.Widget<QPushButton>("Form1", "Button3")->click();
    EXPECT_TRUE(line->text().startsWith("Close outline: nothing changed (there are no outline points to close)"))
        << line->text().toStdString();
}

TEST(GuiSession, ARecordingMadeInTheWindowReplaysInBatchToTheSamePanesAndFiles) {
    Road r;
    const std::string recording = r.Path("session.txt");
    // This answer is for the file the recording goes to; the photo is queued afterwards, for Open.
    r.gui.QueueAnswer(recording);
    r.Menu("RecordSession1");
    ASSERT_TRUE(r.session.Recording());
    EXPECT_TRUE(r.gui.Window("Form1").MenuAction("StopRecording1")->isEnabled());
    EXPECT_FALSE(r.gui.Window("Form1").MenuAction("RecordSession1")->isEnabled());

    r.gui.QueueAnswer(r.Path("head.bmp"));
    r.Menu("Open1");
    QScrollBar* threshold = r.gui.Widget<QScrollBar>("Form1", "ScrollBar1");
    // Three values in one drag, which the script must hold as a single line with the last one, 90.
    threshold->setSliderDown(true);
    for (int v : {50, 80, 90}) threshold->setValue(v);
    threshold->setSliderDown(false);
    QTest::mouseMove(r.Pane("Form1", "Image1"), QPoint(20, 20));  // hover: not recorded
    r.Click("Form1", "Image3", 100, 20);
    r.gui.Widget<QPushButton>("Form1", "Button2")->click();
    for (QPoint p : {QPoint(106, 40), QPoint(160, 60), QPoint(150, 130), QPoint(60, 130), QPoint(50, 60)})
        r.Click("Form1", "Image2", p.x(), p.y());
    r.gui.Widget<QPushButton>("Form1", "Button3")->click();
    r.Menu("N2");
    r.Menu("N3");
    // An undo in the middle of the work is recorded as a command like the others, so the replay
    // has to undo and then run N3 again as well.
    r.Menu("EditUndo1");
    r.Menu("N3");
    r.Menu("N4");
    QLineEdit* seedY = r.gui.Widget<QLineEdit>("Form1", "Edit7");
    seedY->selectAll();
    QTest::keyClicks(seedY, "  7 x");
    r.Menu("StopRecording1");
    EXPECT_FALSE(r.session.Recording());

    std::ifstream in(recording);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The answer stands before the click, because on replay the dialog needs it as soon as the
    // command runs.
    EXPECT_NE(text.find("answer " + r.Path("head.bmp") + "\nclick Form1.Open1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("scroll Form1.ScrollBar1 90\nmouse down Form1.Image3 100 20\n"), std::string::npos) << text;
    EXPECT_NE(text.find("click Form1.EditUndo1\n"), std::string::npos) << text;
    // Of the three spaces after Edit7, the first separates the text and the other two were typed;
    // the replay needs them to fill in the same text.
    EXPECT_NE(text.find("type Form1.Edit7   7 x\n"), std::string::npos) << "one line for the typing: " << text;
    EXPECT_EQ(text.find("mouse move"), std::string::npos) << text;
    // The command that started the recording is not part of it, so a replay does not start a
    // recording of its own.
    EXPECT_EQ(text.find("RecordSession1"), std::string::npos) << text;

    // Replayed by quorvale-batch in another root: the same panes and work files.
    TempRoot other;
    // The script still names head.bmp under the first root, so r has to live until the replay is
    // over. The work files go to this second root.
    PrepareRoad(other);
    std::string script = text;
    // The exports come after the recorded steps, so they catch the final pictures. Their plain
    // file names end up in the second root, where they are read below.
    for (const char* pane : {"Form1.Image1", "Form1.Image2", "Form1.Image3", "Form1.Image4", "Form1.Image5", "Form2.Image2"})
        script += std::string("export ") + pane + " " + pane + ".bmp\n";
    const BatchRun run = RunBatch(other, script);
    ASSERT_EQ(run.status, 0) << run.out;
    const Snapshot here = r.Snap();
    for (const char* pane : {"Form1.Image1", "Form1.Image2", "Form1.Image3", "Form1.Image4", "Form1.Image5", "Form2.Image2"}) {
        std::ifstream exported(other.Path() / (std::string(pane) + ".bmp"), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(exported)), std::istreambuf_iterator<char>());
        // An empty string is found in every string, so without this check a missing export would
        // pass the next one.
        EXPECT_NE(bytes, "");
        // Searched for rather than compared, since a pane's snapshot entry may hold more than the
        // bitmap's bytes.
        EXPECT_NE(here.at(pane).find(bytes), std::string::npos) << pane;
    }
    // The work files are compared byte for byte. Host() gives the place under the second root
    // where such a D: path is kept.
    for (const char* f : {"D:\\RG\\1.bmp", "D:\\RG\\2.bmp", "D:\\RG\\3.bmp"}) {
        std::ifstream replayed(other.Host(f), std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(replayed)), std::istreambuf_iterator<char>()), here.at(f))
            << f;
    }
}

}  // namespace qv::test
