// The status line: the next step of the road read from the windows, and what each command did
// or why it did nothing.
#include <gtest/gtest.h>

#include "UndoFixture.h"

namespace qv::test {

// Drives a session with script lines and reads back the two halves of its status line: the hint,
// which names the next step from the present state of the windows, and the outcome, which tells
// what the last command did. Each table is one continuous session, so a row starts from what the
// rows before it left, and reordering or dropping rows changes what later ones should expect. The
// tests walk the road from start to finish, check outcomes including undo and redo, open a second
// picture late in the work, and grow a region from a bad seed.
TEST_F(UndoFixture, HintFollowsTheRoadStepByStep) {
    const struct {
        const char* lines;
        const char* hint;
    } road[] = {
        {"", "Open a photograph: File > Open image"},
        {"answer head.bmp\nclick Form1.Open1\n", "Move the threshold until the hair is black"},
        {"scroll Form1.ScrollBar1 90\n", "Click the hair on the binarised picture"},
        {"mouse down Form1.Image3 100 20\n", "Press Region Grow"},
        {"click Form1.Button2\n", "Click round the face on the feature pane"},
        {"mouse down Form1.Image2 106 40\n", "Go on clicking round the face on the feature pane (1 point so far)"},
        {"mouse down Form1.Image2 160 50\nmouse down Form1.Image2 165 110\n",
         "Click more points round the face, or press Connect back to close the outline"},
        {"mouse down Form1.Image2 106 150\nmouse down Form1.Image2 45 110\nclick Form1.Button3\n",
         "Draw the face: Second-stage processing > Bezier curve"},
        {"click Form1.N2\n", "Fill the face: Action > Fill with skin colour"},
        {"click Form1.N3\n", "Put the hair on the face: Second-stage processing > Combine face with hair"},
        {"click Form1.N4\n", "Open the composition window: Second-stage processing > Open composition window"},
        {"click Form1.OpenForm\n", "Drag an eye, eyebrow, mouth or body from a gallery onto the cartoon"},
        {"drag Form3.ListView1 eye.bmp Form2.Image2 5 5\n",
         "Click the cartoon to stamp the part; the composition window's File > Save image (Ctrl+S) saves it"},
    };
    // The outline rows show the hint depending on the number of points: one point gives a count,
    // three offer Connect back, and closing after five moves on to drawing the face.
    for (const auto& step : road) {
        SCOPED_TRACE(step.lines);
        // A failed row ends the test, since the later hints would be read from the wrong state.
        ASSERT_EQ(Run(step.lines), 0) << Messages();
        EXPECT_EQ(session->Hint(), step.hint);
    }
    // Undo walks the hint back with the windows.
    session->Undo();
    // The last step was the part dropped from the gallery, so undoing it gives the hint of the row
    // before.
    EXPECT_EQ(session->Hint(), "Drag an eye, eyebrow, mouth or body from a gallery onto the cartoon");
    EXPECT_EQ(session->Outcome(), "Undone: Part dropped on the cartoon");
}

// Covers commands that succeed, are cancelled, have nothing to work on or stop on an error, each
// with its own wording.
TEST_F(UndoFixture, OutcomeSaysWhatTheCommandDidOrWhyItDidNothing) {
    const struct {
        const char* lines;
        // A string rather than a pointer, because the Region Grow row builds its text at run time
        // from the host path of the work file.
        std::string outcome;
    } cases[] = {
        {"", ""},
        {"click Form1.EditUndo1\n", "Nothing to undo"},
        {"answer cancel\nclick Form1.Open1\n", "Open: cancelled, nothing changed"},
        {"click Form1.Button3\n", "Close outline: nothing changed (there are no outline points to close)"},
        {"click Form1.N3\n", "Skin fill: There are no outline points to fill from."},
        {"click Form1.Button2\n", "Region Grow stopped: Cannot open file " + root.Host("d:\\RG\\3.bmp") + "."},
        {"answer head.bmp\nclick Form1.Open1\n", "Open: done"},
        {"mouse move Form1.Image1 5 5\n", "Open: done"},  // hovering says nothing new
        {"scroll Form1.ScrollBar1 90\n", "Threshold 90: done"},
        {"mouse down Form1.Image3 100 20\n", "Seed at (100, 20): done"},
        {"click Form1.EditUndo1\n", "Undone: Seed at (100, 20)"},
        {"click Form1.EditRedo1\n", "Redone: Seed at (100, 20)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        // The result is not asserted: the Region Grow row stops on a file it cannot open, and the
        // rows after it must still run.
        Run(c.lines);
        EXPECT_EQ(session->Outcome(), c.outcome);
    }
    // The full line joins outcome and hint with a dash and "Next:". Redoing the seed puts the road
    // back at Region Grow, so that is the hint shown.
    EXPECT_EQ(session->StatusLine(), "Redone: Seed at (100, 20)  \u2014  Next: Press Region Grow");
}

// The long first run goes right up to the open composition window, leaving outline points, a grown
// region and a finished face behind for the next open to deal with.
TEST_F(UndoFixture, AnOpenInAUsedSessionStartsTheRoadAgainFromWhatThePanesHold) {
    ASSERT_EQ(Run("answer head.bmp\nclick Form1.Open1\nscroll Form1.ScrollBar1 90\nmouse down Form1.Image3 100 20\n"
                  "click Form1.Button2\nmouse down Form1.Image2 106 40\nmouse down Form1.Image2 160 50\n"
                  "mouse down Form1.Image2 165 110\nclick Form1.Button3\nclick Form1.N2\nclick Form1.N3\n"
                  "click Form1.N4\nclick Form1.OpenForm\n"),
              0)
        << Messages();
    // Confirms the road was at its late stage, so the earlier hint in the first row comes from
    // opening other.bmp.
    ASSERT_EQ(session->Hint(), "Drag an eye, eyebrow, mouth or body from a gallery onto the cartoon");
    // Outline points outlive the open: after the new picture is grown, the hint asks for Clear
    // arrays, and only once Button1 has been clicked does it ask for new points.
    const struct {
        const char* lines;
        const char* hint;
    } road[] = {
        {"answer other.bmp\nclick Form1.Open1\n", "Move the threshold until the hair is black"},
        {"scroll Form1.ScrollBar1 91\n", "Click the hair on the binarised picture"},
        {"mouse down Form1.Image3 100 20\nclick Form1.Button2\n",
         "Press Clear arrays: the outline points were clicked on another picture"},
        {"click Form1.Button1\n", "Click round the face on the feature pane"},
        // A command on the feature pane leaves the binarised picture behind.
        {"click Form1.ColorReverse1\n", "Move the threshold until the hair is black"},
    };
    for (const auto& step : road) {
        SCOPED_TRACE(step.lines);
        ASSERT_EQ(Run(step.lines), 0) << Messages();
        EXPECT_EQ(session->Hint(), step.hint);
    }
}

// A grow that finds nothing still counts as a successful run, so only the outcome and the hint
// tell the user about it.
TEST_F(UndoFixture, RegionGrowThatFindsNothingAndSavesSaySo) {
    const struct {
        const char* lines;
        std::string outcome;
        // Null where a row leaves the hint unchecked, as the two cartoon saves do. Saving the
        // binarised picture does check it: the hint must stay as the failed grow left it.
        const char* hint;
    } cases[] = {
        {"answer head.bmp\nclick Form1.Open1\nscroll Form1.ScrollBar1 90\n", "Threshold 90: done",
         "Click the hair on the binarised picture"},
        // The bottom-left corner is background: white on the binarised picture.
        {"mouse down Form1.Image3 2 157\nclick Form1.Button2\n",
         "Region Grow: no dark area round the seed, nothing was grown",
         "Region Grow found no dark area: click the black hair on the binarised picture"},
        {"answer bin.bmp\nclick Form1.Save1\n", "Saved the binarised picture as bin.bmp",
         "Region Grow found no dark area: click the black hair on the binarised picture"},
        {"answer cartoon.bmp\nclick Form2.SaveEachImage1\n", "Saved the cartoon as cartoon.bmp", nullptr},
        {"answer cancel\nclick Form2.SaveEachImage1\n", "Save cartoon: cancelled, nothing changed", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        ASSERT_EQ(Run(c.lines), 0) << Messages();
        EXPECT_EQ(session->Outcome(), c.outcome);
        // The guard is needed because comparing a string with a null character pointer is
        // undefined.
        if (c.hint) {
            EXPECT_EQ(session->Hint(), c.hint);
        }
    }
    // The outcome is only a message, so this looks for the file itself; the relative name given as
    // the answer ends up under the test's root folder.
    EXPECT_TRUE(std::filesystem::exists(root.Path() / "bin.bmp"));
}

}  // namespace qv::test
