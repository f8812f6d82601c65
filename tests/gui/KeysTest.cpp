// The keyboard on the real windows: menu shortcuts, F10 into the menus, Enter in the
// threshold box.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "GuiSession.h"

namespace qv::test {
namespace {

TEST(GuiKeys, MenuShortcutsShowBesideUnchangedCaptionsAndRunTheirCommands) {
    GuiSession s;
    FormWindow& w = s.Window("Form1");
    const struct {
        const char* item;
        const char* caption;
        QKeySequence keys;
    } cases[] = {{"Open1", "開啟影像", QKeySequence("Ctrl+O")},
                 {"Save1", "儲存影像", QKeySequence("Ctrl+S")},
                 {"Undo1", "重新呼叫", QKeySequence("Ctrl+R")},
                 {"Exit1", "結束程式", QKeySequence("Ctrl+Q")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        QAction* action = w.MenuAction(c.item);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(action->shortcut(), c.keys);
    }
    // The keys reach the commands: Ctrl+O asks for a photo, Ctrl+R reloads (nothing chosen yet:
    // the loader's message), Ctrl+Q ends the run.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // An empty answer cancels the dialog, so no photo is chosen and Ctrl+R below still has nothing
    // to reload.
    s.QueueAnswer(std::nullopt);
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(s.dialogs.size(), 1u);
    EXPECT_EQ(s.dialogs[0].first, QtWindowSystem::DialogKind::Open);
    QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier);
    // The box has already come and gone here: its event loop runs inside keyClick, where the
    // session's timer records and closes it.
    ASSERT_EQ(s.boxes.size(), 1u);
    EXPECT_EQ(s.boxes[0].text, QString("Unknown picture file extension (.)"));
    w.activateWindow();  // back from the message box
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(s.Ws().Terminated());
}

TEST(GuiKeys, F10OpensTheMenuBarAndTheArrowsMoveAlongIt) {
    GuiSession s;
    FormWindow& w = s.Window("Form1");
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F10);
    QMenuBar* bar = w.menuBar();
    ASSERT_NE(bar->activeAction(), nullptr);
    EXPECT_EQ(bar->activeAction()->objectName(), QString("File1"));
    QMenu* file = bar->activeAction()->menu();
    ASSERT_NE(file, nullptr);
    // The popup must be on screen before it is sent a key.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    // Sent to the open popup, not to the window: Right in a menu without a submenu at that point
    // moves on to the bar's next menu, from File1 to Action1.
    QTest::keyClick(file, Qt::Key_Right);
    ASSERT_NE(bar->activeAction(), nullptr);
    EXPECT_EQ(bar->activeAction()->objectName(), QString("Action1"));
    // Closes the popup that the arrow opened, so none is left up when the session ends.
    if (QMenu* open = bar->activeAction()->menu()) open->close();
}

// Whole numbers from 0 to 255 are accepted, with blanks around them allowed: " 7 " moves the bar
// from 50 to 7 and leaves "7" in the box. Anything else, such as "256", "12x" or nothing at all,
// keeps 50 and puts "50" back.
TEST(GuiKeys, EnterInTheThresholdBoxMovesTheScrollBarOrRestoresTheBox) {
    GuiSession s;
    auto* box = s.Widget<QLineEdit>("Form1", "Edit1");
    ASSERT_NE(box, nullptr);
    int changes = 0;
    const struct {
        const char* typed;
        int position;  // from 50
        int changesWanted;
    } cases[] = {{"100", 100, 1}, {" 7 ", 7, 1},  {"0", 0, 1},    {"255", 255, 1}, {"50", 50, 0},
                 {"256", 50, 0},  {"-1", 50, 0}, {"abc", 50, 0}, {"", 50, 0},     {"12x", 50, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        s.Shell().Dispatch([] { Form1->ScrollBar1->SetPosition(50); });
        // Zeroed after the bar is put back to 50, so a change caused by that reset is not counted
        // as the typed one.
        changes = 0;
        // The handler copies the position into the box, but it runs only on a change. For "abc" or
        // "50" the count stays 0, so the restored text checked below cannot come from here.
        Form1->On("ScrollBar1", vcl::TEventKind::Change, [&](vcl::TEventArgs&) {
            ++changes;
            Form1->Edit1->SetText(std::to_string(Form1->ScrollBar1->Position()));
        });
        box->setFocus();
        box->selectAll();
        // Emptying the box first makes the "" case real: nothing is typed, and Return meets an
        // empty box.
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, c.typed);
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(Form1->ScrollBar1->Position(), c.position);
        EXPECT_EQ(changes, c.changesWanted);
        // The form's controls and the Qt widgets are checked separately, since either side could
        // be left with the old value.
        EXPECT_EQ(Form1->Edit1->Text(), std::to_string(c.position));
        EXPECT_EQ(box->text().toStdString(), std::to_string(c.position));
        EXPECT_EQ(s.Widget<QScrollBar>("Form1", "ScrollBar1")->value(), c.position);
    }
}

}  // namespace
}  // namespace qv::test
