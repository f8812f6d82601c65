// The status line: the next step of the road read from the windows, and what each command did
// or why it did nothing.
#include <gtest/gtest.h>

#include "UndoFixture.h"

namespace qv::test {

TEST_F(UndoFixture, HintFollowsTheRoadStepByStep) {
    const struct {
        const char* lines;
        const char* hint;
    } road[] = {
        {"", "Open a photograph: 檔案 > 開啟影像 (File > Open image)"},
        {"answer head.bmp\nclick Form1.Open1\n", "Move the threshold until the hair is black"},
        {"scroll Form1.ScrollBar1 90\n", "Click the hair on the binarised picture"},
        {"mouse down Form1.Image3 100 20\n", "Press Region Grow"},
        {"click Form1.Button2\n", "Click round the face on the feature pane"},
        {"mouse down Form1.Image2 106 40\n", "Go on clicking round the face on the feature pane (1 point so far)"},
        {"mouse down Form1.Image2 160 50\nmouse down Form1.Image2 165 110\n",
         "Click more points round the face, or press 連回原點 (connect back) to close the outline"},
        {"mouse down Form1.Image2 106 150\nmouse down Form1.Image2 45 110\nclick Form1.Button3\n",
         "Draw the face: 二次處理 > 貝茲曲線 (Bezier curve)"},
        {"click Form1.N2\n", "Fill the face: 動作 > 填滿膚色 (fill with skin colour)"},
        {"click Form1.N3\n", "Put the hair on the face: 二次處理 > 臉部結合髮型 (face with hair)"},
        {"click Form1.N4\n", "Open the composition window: 二次處理 > 開啟Form2"},
        {"click Form1.OpenForm\n", "Drag an eye, eyebrow, mouth or body from a gallery onto the cartoon"},
        {"drag Form3.ListView1 eye.bmp Form2.Image2 5 5\n",
         "Click the cartoon to stamp the part; 檔案 > 儲存影像 (File > Save image) saves the cartoon"},
    };
    for (const auto& step : road) {
        SCOPED_TRACE(step.lines);
        ASSERT_EQ(Run(step.lines), 0) << Messages();
        EXPECT_EQ(session->Hint(), step.hint);
    }
    // Undo walks the hint back with the windows.
    session->Undo();
    EXPECT_EQ(session->Hint(), "Drag an eye, eyebrow, mouth or body from a gallery onto the cartoon");
    EXPECT_EQ(session->Outcome(), "Undone: Part dropped on the cartoon");
}

TEST_F(UndoFixture, OutcomeSaysWhatTheCommandDidOrWhyItDidNothing) {
    const struct {
        const char* lines;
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
        Run(c.lines);
        EXPECT_EQ(session->Outcome(), c.outcome);
    }
    EXPECT_EQ(session->StatusLine(), "Redone: Seed at (100, 20)  \u2014  Next: Press Region Grow");
}

}  // namespace qv::test
