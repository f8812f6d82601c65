// Undo, redo and save from every window.
#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "GuiSession.h"
#include "UndoFixture.h"
#include "qtshell/SessionBar.h"

namespace qv::test {
namespace {

// Reads the whole file in binary. A file that cannot be opened gives "absent", so a save that
// never happened stays distinct from one that wrote an empty file.
std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) : "absent";
}

struct Keyed {
    // The answer is queued before Open1 is triggered, because the dialog hook takes it from the
    // queue while the command runs; with an empty queue the open would count as cancelled. Form2
    // and Form3 are shown since a hidden window cannot take the focus Press waits for.
    Keyed() : session(gui.Windows()), bar(gui.Shell(), session) {
        gui.QueueAnswer((gui.Root().Path() / "head.bmp").string());
        gui.Window("Form1").MenuAction("Open1")->trigger();
        gui.Shell().Dispatch([] {
            for (vcl::TForm* form : {static_cast<vcl::TForm*>(Form2), static_cast<vcl::TForm*>(Form3)}) form->Show();
        });
    }
    // A failed wait returns from Press alone: the failure is recorded, but the calling test goes
    // on without the keys having been sent.
    void Press(const char* form, QKeySequence keys) {
        FormWindow& w = gui.Window(form);
        w.activateWindow();
        // The window system's answer, not the widget's guess: a tied window may look active early.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == w.windowHandle(); }));
        QTest::keySequence(&w, keys);
    }

    // Declaration order matters: session and bar are built from gui's windows and shell, so gui
    // comes first and is destroyed last.
    GuiSession gui{[](TempRoot& root) { PrepareRoad(root); }};
    Session session;
    SessionBar bar;
};

TEST(GuiEveryWindowKeys, UndoAndRedoKeysWorkInEveryWindow) {
    Keyed k;
    QScrollBar* threshold = k.gui.Widget<QScrollBar>("Form1", "ScrollBar1");
    int value = 30;
    for (const char* form : {"Form1", "Form2", "Form3"}) {
        for (const char* redoKeys : {"Ctrl+Y", "Ctrl+Shift+Z"}) {
            SCOPED_TRACE(std::string(form) + " " + redoKeys);
            const int before = Form1->ScrollBar1->Position();
            // Six rounds use 40, 50 and so on to 90. Each ends redone, so the second starts with
            // before = 40, sets 50, undoes to 40 and redoes to 50. A fresh value each time matters
            // because a scroll bar signals nothing when set to the value it already has.
            value += 10;
            threshold->setValue(value);
            ASSERT_EQ(Form1->ScrollBar1->Position(), value);
            k.Press(form, QKeySequence("Ctrl+Z"));
            EXPECT_EQ(Form1->ScrollBar1->Position(), before);
            k.Press(form, QKeySequence(redoKeys));
            EXPECT_EQ(Form1->ScrollBar1->Position(), value);
        }
    }
    EXPECT_TRUE(k.gui.boxes.empty());
}

TEST(GuiEveryWindowKeys, CompositionWindowHasAnEditMenuFollowingTheMainOne) {
    Keyed k;
    QAction* edit = k.gui.Window("Form2").findChild<QMenu*>("EditMenu1")->menuAction();
    ASSERT_NE(edit, nullptr);
    const QList<QAction*> items = edit->menu()->actions();
    ASSERT_EQ(items.size(), 2);
    QAction* undo = k.gui.Window("Form1").MenuAction("EditUndo1");
    EXPECT_EQ(edit->text(), QString::fromUtf8("編輯"));
    // Compared with Form1's item rather than a fixed text, so the two menus must agree whatever
    // the undo caption says.
    EXPECT_EQ(items[0]->text(), undo->text());
    EXPECT_EQ(items[0]->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(items[1]->shortcuts(), QList<QKeySequence>({QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
    EXPECT_TRUE(items[0]->isEnabled());  // the open can be undone
    EXPECT_FALSE(items[1]->isEnabled());
    // The open is the only step so far, so undoing it leaves nothing more to undo and one step to
    // redo: both items flip.
    items[0]->trigger();
    EXPECT_FALSE(items[0]->isEnabled());
    EXPECT_TRUE(items[1]->isEnabled());
    EXPECT_EQ(k.gui.Window("Form2").MenuAction("SaveEachImage1")->shortcut(), QKeySequence("Ctrl+S"));
}

TEST(GuiEveryWindowKeys, SaveKeySavesTheBinarisedPictureInTheMainWindowAndTheCartoonElsewhere) {
    Keyed k;
    k.gui.Widget<QScrollBar>("Form1", "ScrollBar1")->setValue(90);
    const struct {
        const char* form;
        const char* file;
    } cases[] = {{"Form1", "main.bmp"}, {"Form2", "composition.bmp"}, {"Form3", "gallery.bmp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        // Counted before the key, so the check below demands exactly one new dialog for each
        // press.
        const std::size_t asked = k.gui.dialogs.size();
        k.gui.QueueAnswer((k.gui.Root().Path() / c.file).string());
        k.Press(c.form, QKeySequence("Ctrl+S"));
        ASSERT_EQ(k.gui.dialogs.size(), asked + 1);
        EXPECT_EQ(k.gui.dialogs.back().first, QtWindowSystem::DialogKind::Save);
    }
    const auto path = [&](const char* file) { return k.gui.Root().Path() / file; };
    // Compared as a whole: a failure prints no picture bytes.
    const std::string main = Bytes(path("main.bmp")), composition = Bytes(path("composition.bmp"));
    // Checked first because two missing files would both read "absent" and pass as equal below.
    ASSERT_TRUE(main != "absent" && composition != "absent");
    // Form2 and Form3 must write the same bytes, while Form1's file must differ from them.
    EXPECT_TRUE(Bytes(path("gallery.bmp")) == composition);
    EXPECT_TRUE(main != composition);
    EXPECT_TRUE(k.gui.boxes.empty());
}

}  // namespace
}  // namespace qv::test
