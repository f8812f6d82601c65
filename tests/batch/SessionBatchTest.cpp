// Undo, redo and session scripts through the quorvale-batch program itself.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "UndoFixture.h"

namespace qv::test {

namespace {

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) : "absent";
}

}  // namespace

TEST(SessionBatch, UndoThenRedoExportsWhatWasThereBeforeAndAfterEachStep) {
    TempRoot root;
    PrepareRoad(root);
    const struct {
        const char* name;
        const char* lines;
        const char* pane;
    } steps[] = {
        {"open", "answer head.bmp\nclick Form1.Open1\n", "Form1.Image2"},
        {"threshold", "scroll Form1.ScrollBar1 90\n", "Form1.Image3"},
        {"region grow", "mouse down Form1.Image3 100 20\nclick Form1.Button2\n", "Form1.Image5"},
        {"outline point", "mouse down Form1.Image2 106 40\n", "Form1.Image2"},
        {"second outline point", "mouse down Form1.Image2 160 90\n", "Form1.Image2"},
        {"closing", "click Form1.Button3\n", "Form1.Image2"},
        {"Bezier", "click Form1.N2\n", "Form1.Image4"},
        {"stamp", "drag Form3.ListView1 eye.bmp Form2.Image2 5 5\nmouse down Form2.Image2 100 120\n", "Form2.Image2"},
    };
    // Each step: export before, do it, export after, undo, export, redo, export; the work
    // files are copied out by exporting nothing but read back through the root.
    std::ostringstream script;
    int n = 0;
    script << "show Form2\n";
    for (const auto& s : steps) {
        const std::string tag = std::to_string(n++);
        if (n > 1) script << "export " << s.pane << " before" << tag << ".bmp\n";
        script << s.lines << "export " << s.pane << " after" << tag << ".bmp\n"
               << "click Form1.EditUndo1\n";
        if (n > 1) script << "export " << s.pane << " undone" << tag << ".bmp\n";
        script << "click Form1.EditRedo1\nexport " << s.pane << " redone" << tag << ".bmp\n";
    }
    script << "click Form1.EditUndo1\nclick Form1.EditUndo1\nexport Form1.Image4 bezier-undone.bmp\n"
           << "print Form1.ListBox1\nprint state\n";
    const BatchRun run = RunBatch(root, script.str());
    ASSERT_EQ(run.status, 0) << run.out;
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(steps[i].name);
        const std::string tag = std::to_string(i);
        if (i > 0) {
            EXPECT_EQ(FileText(root.Path() / ("undone" + tag + ".bmp")), FileText(root.Path() / ("before" + tag + ".bmp")));
            EXPECT_NE(FileText(root.Path() / ("after" + tag + ".bmp")), FileText(root.Path() / ("before" + tag + ".bmp")));
        }
        EXPECT_EQ(FileText(root.Path() / ("redone" + tag + ".bmp")), FileText(root.Path() / ("after" + tag + ".bmp")));
    }
    // Two undos from the end: the stamp and the drop went, then Bezier is still there; the
    // outline holds the two points and the closing.
    EXPECT_EQ(FileText(root.Path() / "bezier-undone.bmp"), FileText(root.Path() / "after6.bmp"));
    EXPECT_EQ(run.out,
              "Form1.ListBox1 = X座標=>106, Y座標=>40 | X座標=>160, Y座標=>90\n"
              "state: OutlineCount=3 MaskWidth=212 MaskHeight=160 SelectionRect=0,0,0,0\n");
}

TEST(SessionBatch, RunScriptFromTheFileMenuRunsItsEventsAsSteps) {
    TempRoot root;
    PrepareRoad(root);
    std::ofstream(root.Path() / "inner.txt") << "answer head.bmp\nclick Form1.Open1\nscroll Form1.ScrollBar1 90\n";
    const BatchRun run = RunBatch(root,
                                  "answer inner.txt\nclick Form1.RunScript1\nprint Form1.Edit1\n"
                                  "click Form1.EditUndo1\nprint Form1.Edit1\nprint Form1.Image2\n"
                                  "click Form1.EditUndo1\nprint Form1.Image2\n"
                                  "answer missing.txt\nclick Form1.RunScript1\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "Form1.Edit1 = 90\nForm1.Edit1 = 0\nForm1.Image2 = 212x160\nForm1.Image2 = 0x0\n"
              "error: Cannot open file missing.txt.\n");
}

}  // namespace qv::test
