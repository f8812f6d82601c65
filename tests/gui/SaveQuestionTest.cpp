// Closing the main window with an unsaved cartoon (or binarised or face picture) asks "Save the
// cartoon?" first.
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
    void Stamp() { Run("drag Form3.ListView1 eye.bmp Form2.Image2 20 30\nmouse down Form2.Image2 20 30\n"); }
    // Opens the photo and moves the threshold: the binarised picture changes, the cartoon not.
    void Binarise() { Run("answer " + Path("head.bmp") + "\nclick Form1.Open1\nscroll Form1.ScrollBar1 90\n"); }
    // On from there to the face's Bezier outline, drawn on the face picture.
    void DrawFace() {
        Binarise();
        Run("mouse down Form1.Image3 100 20\nclick Form1.Button2\nmouse down Form1.Image2 106 40\n"
            "mouse down Form1.Image2 160 90\nmouse down Form1.Image2 60 90\nclick Form1.Button3\nclick Form1.N2\n");
    }
    void Run(const std::string& script) {
        std::istringstream lines(script);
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

TEST(GuiSaveQuestion, ClosingAsksOnlyWhenTheCartoonOrAWorkPictureChangedSinceItsLastSave) {
    // A save made before closing: the form, its save command and the file it is given.
    struct Save {
        const char* form;
        const char* item;
        const char* file;
    };
    const Save cartoon{"Form2", "SaveEachImage1", "cartoon.bmp"};
    const struct {
        const char* name;
        void (Closing::*make)();                     // what is changed first, if anything
        std::optional<Save> savedFirst;              // ... and saved before closing
        std::vector<QMessageBox::StandardButton> replies;
        std::optional<std::string> saveAnswer;       // the save dialog's answer, when asked
        bool asked, ends, written;
    } cases[] = {
        {"nothing changed", nullptr, {}, {}, {}, false, true, false},
        {"saved since", &Closing::Stamp, cartoon, {}, {}, false, true, true},
        {"cancel", &Closing::Stamp, {}, {QMessageBox::Cancel}, {}, true, false, false},
        {"discard", &Closing::Stamp, {}, {QMessageBox::Discard}, {}, true, true, false},
        {"save", &Closing::Stamp, {}, {QMessageBox::Save}, "cartoon.bmp", true, true, true},
        {"save, its dialog cancelled", &Closing::Stamp, {}, {QMessageBox::Save}, std::nullopt, true, false, false},
        {"save as a picture that cannot be written", &Closing::Stamp, {}, {QMessageBox::Save}, "cartoon.gif", true,
         false, false},
        // The work pictures that can be saved beside the cartoon count as well.
        {"binarised picture changed", &Closing::Binarise, {}, {QMessageBox::Cancel}, {}, true, false, false},
        {"binarised picture saved since", &Closing::Binarise, Save{"Form1", "Save1", "binary.bmp"}, {}, {}, false, true,
         false},
        {"binarised picture changed, save, its dialog cancelled", &Closing::Binarise, {}, {QMessageBox::Save},
         std::nullopt, true, false, false},
        {"face picture changed, the binarised saved", &Closing::DrawFace, Save{"Form1", "Save1", "binary.bmp"},
         {QMessageBox::Cancel}, {}, true, false, false},
    };
    for (const auto& c : cases) {
        for (const char* way : {"close box", "Exit1"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + way);
            Closing t;
            if (c.make) (t.*c.make)();
            if (c.savedFirst) {
                t.gui.QueueAnswer(t.Path(c.savedFirst->file));
                t.gui.Window(c.savedFirst->form).MenuAction(c.savedFirst->item)->trigger();
                ASSERT_TRUE(std::filesystem::exists(t.Path(c.savedFirst->file)));
            }
            t.gui.replies = c.replies;
            if (c.saveAnswer) t.gui.QueueAnswer(t.Path(c.saveAnswer->c_str()));
            else if (c.asked && !c.replies.empty() && c.replies[0] == QMessageBox::Save) t.gui.QueueAnswer(std::nullopt);
            if (std::string(way) == "Exit1") t.gui.Window("Form1").MenuAction("Exit1")->trigger();
            else t.gui.Window("Form1").close();
            EXPECT_EQ(t.Questions(), c.asked ? 1u : 0u);
            EXPECT_EQ(vcl::Application().Terminated(), c.ends);
            EXPECT_EQ(t.gui.Ws().Terminated(), c.ends);
            if (!c.ends) {
                EXPECT_TRUE(t.gui.Window("Form1").isVisible());
            }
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
