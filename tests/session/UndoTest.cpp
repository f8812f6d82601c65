// Undo and redo through the form dispatch: every kind of step along the road, undone and redone,
// gives back byte for byte the panes, controls, shared state and work files from before and
// after it; the history's memory is bounded; a new step drops the redo steps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "UndoFixture.h"

namespace qv::test {

using namespace vcl;

namespace {

struct StepCase {
    const char* name;
    const char* lines;
};

// The road of one photograph, a step at a time; each entry is one user action.
const StepCase kRoad[] = {
    {"open", "answer head.bmp\nclick Form1.Open1\n"},
    {"colour reverse", "click Form1.ColorReverse1\n"},
    {"grayscale", "click Form1.GrayScale1\n"},
    {"low-pass filter", "click Form1.LPF1\n"},
    {"reload", "click Form1.Undo1\n"},
    {"skin separation HSV", "click Form1.SkinColorSegmentation1\n"},
    {"open another photo", "answer other.bmp\nclick Form1.Open1\n"},
    {"skin separation YCbCr", "click Form1.YCbCr1\n"},
    {"Sobel edges", "click Form1.SobelsEdgeSetection1\n"},
    {"open again", "answer head.bmp\nclick Form1.Open1\n"},
    {"threshold", "scroll Form1.ScrollBar1 90\n"},
    {"seed", "mouse down Form1.Image3 100 20\n"},
    {"region grow", "click Form1.Button2\n"},
    {"outline point 1", "mouse down Form1.Image2 106 40\n"},
    {"outline point 2", "mouse down Form1.Image2 160 50 right\n"},
    {"outline point 3", "mouse down Form1.Image2 165 110\n"},
    {"outline point 4", "mouse down Form1.Image2 106 150\n"},
    {"outline point 5", "mouse down Form1.Image2 45 110\n"},
    {"closing", "click Form1.Button3\n"},
    {"Bezier", "click Form1.N2\n"},
    {"skin fill", "click Form1.N3\n"},
    {"face with hair", "click Form1.N4\n"},
    {"crop", "mouse down Form1.Image1 10 12\nmouse move Form1.Image1 30 20\nmouse move Form1.Image1 60 44\n"
             "mouse up Form1.Image1 60 44\n"},
    {"part dropped", "show Form2\ndrag Form3.ListView1 eye.bmp Form2.Image2 5 5\n"},
    {"stamp", "mouse down Form2.Image2 100 120\n"},
    {"typing", "type Form1.Edit6 4\ntype Form1.Edit6 42\n"},
    {"clearing", "click Form1.Button1\n"},
};

}  // namespace

TEST_F(UndoFixture, EveryStepOfTheRoadUndoesAndRedoesByteForByte) {
    const Snapshot start = Snap();
    for (const StepCase& c : kRoad) {
        SCOPED_TRACE(c.name);
        const Snapshot before = Snap();
        const std::size_t steps = session->History().UndoCount();
        ASSERT_EQ(Run(c.lines), 0) << Messages();
        const Snapshot after = Snap();
        EXPECT_FALSE(Differences(before, after).empty()) << "the step changed nothing";
        EXPECT_EQ(session->History().UndoCount(), steps + 1) << "one action, one step";

        Run("click Form1.EditUndo1\n");
        EXPECT_EQ(Differences(before, Snap()), "") << "after undo";
        Run("click Form1.EditRedo1\n");
        EXPECT_EQ(Differences(after, Snap()), "") << "after redo";
    }
    // All the way back to the start: the work files the road wrote are gone again.
    while (session->History().CanUndo()) session->Undo();
    EXPECT_EQ(Differences(start, Snap()), "");
    for (const char* f : {"D:\\RG\\1.bmp", "D:\\RG\\2.bmp", "D:\\RG\\3.bmp"})
        EXPECT_FALSE(std::ifstream(root.Host(f)).good()) << f;
    // And forward to the end again.
    while (session->History().CanRedo()) session->Redo();
    EXPECT_EQ(session->History().UndoCount(), std::size(kRoad));
}

TEST_F(UndoFixture, ActionsThatChangeNothingLeaveNoStep) {
    const struct {
        const char* name;
        const char* lines;
    } cases[] = {
        {"cancelled open", "answer cancel\nclick Form1.Open1\n"},
        {"region grow without a binarisation file", "click Form1.Button2\n"},
        {"closing without points", "click Form1.Button3\n"},
        {"hover over the source pane", "mouse move Form1.Image1 5 5\n"},
        {"showing a window", "show Form2\n"},
        {"undo with nothing to undo", "click Form1.EditUndo1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Run(c.lines);
        EXPECT_FALSE(session->History().CanUndo());
        EXPECT_FALSE(Form1->FindMenuItem("EditUndo1")->Enabled);
    }
}

TEST_F(UndoFixture, ANewStepAfterUndoDropsTheRedoSteps) {
    Run("answer head.bmp\nclick Form1.Open1\nscroll Form1.ScrollBar1 80\nscroll Form1.ScrollBar1 120\n");
    Run("click Form1.EditUndo1\nclick Form1.EditUndo1\n");
    EXPECT_TRUE(Form1->FindMenuItem("EditRedo1")->Enabled);
    EXPECT_EQ(session->History().RedoCount(), 2u);
    Run("scroll Form1.ScrollBar1 60\n");
    EXPECT_FALSE(session->History().CanRedo());
    EXPECT_FALSE(Form1->FindMenuItem("EditRedo1")->Enabled);
    Run("click Form1.EditRedo1\n");
    EXPECT_EQ(Form1->ScrollBar1->Position(), 60);
    Run("click Form1.EditUndo1\n");
    EXPECT_EQ(Form1->ScrollBar1->Position(), 0);
    EXPECT_EQ(Form1->Edit1->Text(), "0");
}

TEST_F(UndoFixture, AGroupOfEventsIsOneStep) {
    Run("answer head.bmp\nclick Form1.Open1\n");
    const Snapshot before = Snap();
    session->BeginStep("assistant");
    Run("scroll Form1.ScrollBar1 70\nscroll Form1.ScrollBar1 90\nmouse down Form1.Image3 100 20\n");
    session->EndStep();
    EXPECT_EQ(session->History().UndoCount(), 2u);
    EXPECT_EQ(session->History().UndoLabel(), "assistant");
    session->Undo();
    EXPECT_EQ(Differences(before, Snap()), "");
}

TEST_F(UndoFixture, ThresholdStepsCostKilobytesAndTheOldestGoFirst) {
    Run("answer head.bmp\nclick Form1.Open1\n");
    const std::size_t afterOpen = session->History().Bytes();
    Run("scroll Form1.ScrollBar1 90\n");
    const std::size_t one = session->History().Bytes() - afterOpen;
    EXPECT_LT(one, 32u * 1024) << "a threshold step on a 212 x 160 picture";

    Run("scroll Form1.ScrollBar1 91\n");
    const std::size_t next = session->History().Bytes() - afterOpen - one;
    EXPECT_LT(next, 32u * 1024);

    session->History().SetByteLimit(afterOpen + one + 10 * next);
    for (int pos = 92; pos < 160; ++pos) Run("scroll Form1.ScrollBar1 " + std::to_string(pos) + "\n");
    EXPECT_LE(session->History().Bytes(), session->History().ByteLimit());
    EXPECT_LT(session->History().UndoCount(), 40u) << "the oldest steps went";
    EXPECT_GT(session->History().UndoCount(), 5u);
    // The oldest went first: undoing all that is left stops at a threshold, not before Open.
    while (session->History().CanUndo()) session->Undo();
    EXPECT_EQ(Form1->Image2->Picture().Width(), 212);
    EXPECT_GT(Form1->ScrollBar1->Position(), 90);
    while (session->History().CanRedo()) session->Redo();
    // What is left still undoes exactly.
    const Snapshot at150 = [&] {
        Run("scroll Form1.ScrollBar1 150\n");
        return Snap();
    }();
    Run("scroll Form1.ScrollBar1 151\nclick Form1.EditUndo1\n");
    EXPECT_EQ(Differences(at150, Snap()), "");
}

TEST_F(UndoFixture, MenuItemsFollowTheHistory) {
    TMenuItem* undo = Form1->FindMenuItem("EditUndo1");
    TMenuItem* redo = Form1->FindMenuItem("EditRedo1");
    EXPECT_FALSE(undo->Enabled);
    EXPECT_FALSE(redo->Enabled);
    Run("answer head.bmp\nclick Form1.Open1\n");
    EXPECT_TRUE(undo->Enabled);
    EXPECT_FALSE(redo->Enabled);
    Run("click Form1.EditUndo1\n");
    EXPECT_FALSE(undo->Enabled);
    EXPECT_TRUE(redo->Enabled);
}

TEST_F(UndoFixture, AThousandThresholdStepsKeepTheHistoryUnderTenMegabytes) {
    Run("answer head.bmp\nclick Form1.Open1\n");
    std::string lines;
    for (int i = 1; i <= 1000; ++i) lines += "scroll Form1.ScrollBar1 " + std::to_string(i % 256) + "\n";
    Run(lines);
    EXPECT_EQ(session->History().UndoCount(), 1001u) << "nothing was forgotten";
    EXPECT_LT(session->History().Bytes(), std::size_t(10) << 20);
    // The steps still undo exactly, the first of them included.
    const Snapshot end = Snap();
    Run("scroll Form1.ScrollBar1 3\n");
    const Snapshot three = Snap();
    while (session->History().UndoCount() > 1) session->Undo();
    EXPECT_EQ(Form1->ScrollBar1->Position(), 0);
    while (session->History().CanRedo()) session->Redo();
    EXPECT_EQ(Differences(three, Snap()), "");
    session->Undo();
    EXPECT_EQ(Differences(end, Snap()), "");
}

// Another process removed the work files between two steps: undo and redo put the files back
// as the panes show them, not panes that show a region whose file is gone.
TEST_F(UndoFixture, WorkFilesRemovedBehindItsBackComeBackWithUndoAndRedo) {
    Run("answer head.bmp\nclick Form1.Open1\nscroll Form1.ScrollBar1 90\nmouse down Form1.Image3 100 20\n");
    const Snapshot beforeGrow = Snap();
    Run("click Form1.Button2\n");
    const Snapshot afterGrow = Snap();
    for (const char* f : {"D:\\RG\\1.bmp", "D:\\RG\\2.bmp", "D:\\RG\\3.bmp"}) std::filesystem::remove(root.Host(f));
    Run("click Form1.EditUndo1\n");
    EXPECT_EQ(Differences(beforeGrow, Snap()), "");
    for (const char* f : {"D:\\RG\\1.bmp", "D:\\RG\\3.bmp"}) std::filesystem::remove(root.Host(f));
    Run("click Form1.EditRedo1\n");
    EXPECT_EQ(Differences(afterGrow, Snap()), "");
}

namespace {

// Resident memory of this process (now or its peak since the last reset), in bytes.
long StatusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size())) * 1024;
    return -1;
}

}  // namespace

// A huge stray file at a work file's name is neither read nor kept, and stays as it was.
TEST_F(UndoFixture, AHugeFileAtAWorkFilesNameIsLeftAlone) {
    const std::string frame = root.Host("D:\\RG\\frame.bmp");
    constexpr std::uintmax_t kHuge = std::uintmax_t(1) << 30;  // sparse: costs no disk
    std::ofstream(frame).put('B');
    std::filesystem::resize_file(frame, kHuge);
    session.reset();
    ASSERT_TRUE(std::ofstream("/proc/self/clear_refs") << "5");
    const long before = StatusBytes("VmHWM");
    session = std::make_unique<Session>(*windows);
    Run("answer head.bmp\nclick Form1.Open1\nscroll Form1.ScrollBar1 90\nclick Form1.EditUndo1\nclick Form1.EditRedo1\n");
    EXPECT_LT(StatusBytes("VmHWM") - before, 128L << 20) << "the file was read";
    EXPECT_EQ(Form1->ScrollBar1->Position(), 90);
    EXPECT_EQ(std::filesystem::file_size(frame), kHuge);
}

}  // namespace qv::test
