// Closing the main window with an unsaved cartoon asks "Save the cartoon?" first.
#include <filesystem>
#include <sstream>

#include <QAction>
#include <QSettings>

#include <gtest/gtest.h>

#include "GuiSession.h"
#include "UndoFixture.h"
#include "platform/Application.h"
#include "qtshell/CaptionLanguage.h"
#include "qtshell/SaveQuestion.h"

namespace qv::test {
namespace {

// The real windows over the road's root (an eye part), a session, and the question installed
// as the program installs it.
struct Closing {
    Closing() : session(gui.Windows()) {
        UseCaptionLanguage(CaptionLanguage::English);
        gui.Ws().SetEndQuestion([this] { return AskToSaveTheCartoon(gui.Shell(), session); });
    }
    ~Closing() {
        gui.Ws().SetEndQuestion({});
        UseCaptionLanguage(CaptionLanguage::Chinese);
        QSettings().remove("view/language");
    }

    // Drops the eye on the cartoon and stamps it, as a person's events.
    void Stamp() {
        std::istringstream lines("drag Form3.ListView1 eye.bmp Form2.Image2 20 30\nmouse down Form2.Image2 20 30\n");
        std::ostringstream out;
        gui.Shell().Dispatch([&] { session.RunScript(lines, out); });
        ASSERT_TRUE(gui.boxes.empty());
    }
    std::string Path(const char* file) { return (gui.Root().Path() / file).string(); }
    std::size_t Questions() const {
        std::size_t n = 0;
        for (const SeenBox& b : gui.boxes) n += b.name == "SaveQuestion";
        return n;
    }

    GuiSession gui{[](TempRoot& root) { PrepareRoad(root); }};
    Session session;
};

TEST(GuiSaveQuestion, ClosingAsksOnlyWhenTheCartoonChangedSinceItsLastSave) {
    const struct {
        const char* name;
        bool stamp;                                  // a part stamped on the cartoon first
        bool savedFirst;                             // ... and saved before closing
        std::vector<QMessageBox::StandardButton> replies;
        std::optional<std::string> saveAnswer;       // the save dialog's answer, when asked
        bool asked, ends, written;
    } cases[] = {
        {"nothing changed", false, false, {}, {}, false, true, false},
        {"saved since", true, true, {}, {}, false, true, true},
        {"cancel", true, false, {QMessageBox::Cancel}, {}, true, false, false},
        {"discard", true, false, {QMessageBox::Discard}, {}, true, true, false},
        {"save", true, false, {QMessageBox::Save}, "cartoon.bmp", true, true, true},
        {"save, its dialog cancelled", true, false, {QMessageBox::Save}, std::nullopt, true, false, false},
        {"save as a picture that cannot be written", true, false, {QMessageBox::Save}, "cartoon.gif", true, false, false},
    };
    for (const auto& c : cases) {
        for (const char* way : {"close box", "Exit1"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + way);
            Closing t;
            if (c.stamp) t.Stamp();
            if (c.savedFirst) {
                t.gui.QueueAnswer(t.Path("cartoon.bmp"));
                t.gui.Window("Form2").MenuAction("SaveEachImage1")->trigger();
            }
            t.gui.replies = c.replies;
            if (c.saveAnswer) t.gui.QueueAnswer(t.Path(c.saveAnswer->c_str()));
            else if (c.asked && !c.replies.empty() && c.replies[0] == QMessageBox::Save) t.gui.QueueAnswer(std::nullopt);
            if (std::string(way) == "Exit1") t.gui.Window("Form1").MenuAction("Exit1")->trigger();
            else t.gui.Window("Form1").close();
            EXPECT_EQ(t.Questions(), c.asked ? 1u : 0u);
            EXPECT_EQ(vcl::Application().Terminated(), c.ends);
            EXPECT_EQ(t.gui.Ws().Terminated(), c.ends);
            if (!c.ends) EXPECT_TRUE(t.gui.Window("Form1").isVisible());
            EXPECT_EQ(std::filesystem::exists(t.Path("cartoon.bmp")), c.written);
        }
    }
}

TEST(GuiSaveQuestion, TheQuestionNamesTheCartoonWithSaveDiscardAndCancel) {
    Closing t;
    t.Stamp();
    t.gui.replies = {QMessageBox::Cancel};
    t.gui.Window("Form1").close();
    ASSERT_EQ(t.Questions(), 1u);
    EXPECT_EQ(t.gui.boxes.back().text, QString("Save the cartoon?"));
    EXPECT_EQ(t.gui.boxes.back().title, QString("quorvale"));
    EXPECT_EQ(t.gui.boxes.back().icon, QMessageBox::Question);
}

// A script ends the run without asking: one run in the window, and quorvale-batch (whose
// window system asks nobody).
TEST(GuiSaveQuestion, AScriptThatEndsTheRunIsNeverAsked) {
    Closing t;
    t.Stamp();
    std::istringstream lines("click Form1.Exit1\n");
    std::ostringstream out;
    t.gui.Shell().Dispatch([&] { t.session.RunScript(lines, out); });
    EXPECT_EQ(t.Questions(), 0u);
    EXPECT_TRUE(vcl::Application().Terminated());
}

}  // namespace
}  // namespace qv::test
