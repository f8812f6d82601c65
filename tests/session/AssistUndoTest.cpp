// The assistant's menu items under undo: each item, the whole cartoon included, is one step
// that undo takes back byte for byte (panes, controls, shared state, work files and the framed
// crop) and redo puts forward again.
#include <gtest/gtest.h>

#include <fstream>

#include "AssistSupport.h"
#include "UndoFixture.h"
#include "app/Assistant.h"

namespace qv::test {
namespace {

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) : "absent";
}

class AssistUndo : public UndoFixture {
protected:
    void SetUp() override {
        // Galleries for every part the assistant stamps, made before start-up reads them.
        for (const char* g : {"D:\\eyebrow\\", "D:\\mouth\\"}) {
            root.MakeFolder(g);
            WriteBmp(MakeBitmap(20, 8, [](int x, int y) { return (x + y) % 4 ? vcl::clWhite : vcl::RGBColor(90, 20, 20); }),
                     root.Host(g) + "part.bmp");
        }
        // Two portraits whose faces sit in different places, so their crops differ.
        WriteBmp(DrawPortrait(640, 480, {350, 230, 32, 42}), (root.Path() / "portrait.bmp").string());
        WriteBmp(DrawPortrait(600, 500, {220, 260, 40, 52}), (root.Path() / "portrait2.bmp").string());
        UndoFixture::SetUp();
    }

    // Everything undo keeps, the crop the framed open wrote included.
    Snapshot All() const {
        Snapshot s = Snap();
        s["D:\\RG\\frame.bmp"] = FileBytes(root.Host("D:\\RG\\frame.bmp"));
        return s;
    }

    // Runs the lines as one user action and checks it is one step that undoes to before and
    // redoes to after.
    void OneStep(const char* name, const std::string& lines) {
        SCOPED_TRACE(name);
        const Snapshot before = All();
        const std::size_t steps = session->History().UndoCount();
        ASSERT_EQ(Run(lines), 0) << Messages();
        const Snapshot after = All();
        EXPECT_FALSE(Differences(before, after).empty()) << "the step changed nothing";
        EXPECT_EQ(session->History().UndoCount(), steps + 1) << "one action, one step";

        Run("click Form1.EditUndo1\n");
        EXPECT_EQ(Differences(before, All()), "") << "after undo";
        Run("click Form1.EditRedo1\n");
        EXPECT_EQ(Differences(after, All()), "") << "after redo";
    }

    DetectorScope detector{std::make_unique<SkinKeyDetector>()};
};

TEST_F(AssistUndo, EachItemIsOneStepAndTheCartoonToo) {
    OneStep("frame", "answer portrait.bmp\nclick Form1.AutoFrame1\n");
    OneStep("threshold", "click Form1.AutoThreshold1\n");
    OneStep("seed", "click Form1.AutoSeed1\n");
    ASSERT_EQ(Run("click Form1.Button2\n"), 0) << Messages();
    OneStep("outline", "click Form1.AutoOutline1\n");
    ASSERT_EQ(Run("click Form1.N2\nclick Form1.N3\nclick Form1.N4\n"), 0) << Messages();
    OneStep("parts", "click Form1.AutoParts1\n");
    // The whole road on another portrait over the finished one: undo brings the first back,
    // its crop included, so Reload after the undo opens the first crop again.
    OneStep("cartoon", "answer portrait2.bmp\nclick Form1.AutoCartoon1\n");
    OneStep("threshold again", "click Form1.AutoThreshold1\n");
}

// The one-step cartoon starts from a clean road: whatever an earlier photo left (its hair,
// outline, binarisation, a filtered picture, a moved scroll bar) is not in the new cartoon,
// which equals the one made right after start-up; one undo still brings the earlier work back.
TEST_F(AssistUndo, CartoonAfterOtherWorkEqualsTheCartoonMadeAlone) {
    ASSERT_EQ(Run("answer portrait2.bmp\nclick Form1.AutoCartoon1\n"), 0) << Messages();
    const Snapshot alone = All();
    ASSERT_EQ(Run("answer portrait.bmp\nclick Form1.AutoCartoon1\nclick Form1.LPF1\nscroll Form1.ScrollBar1 200\n"), 0)
        << Messages();
    OneStep("cartoon after other work", "answer portrait2.bmp\nclick Form1.AutoCartoon1\n");
    EXPECT_EQ(Differences(alone, All()), "");
}

TEST_F(AssistUndo, ReloadAfterAnUndoneFrameOpensTheEarlierCrop) {
    ASSERT_EQ(Run("answer portrait.bmp\nclick Form1.AutoFrame1\n"), 0) << Messages();
    const Snapshot first = All();
    ASSERT_EQ(Run("answer portrait2.bmp\nclick Form1.AutoFrame1\nclick Form1.EditUndo1\nclick Form1.Undo1\n"), 0)
        << Messages();
    // Reload is a step of its own that opens the same crop again: the panes are those of the
    // first framed open.
    EXPECT_EQ(Differences(first, All()), "");
}

TEST_F(AssistUndo, AStepThatFindsNothingLeavesNoStep) {
    ASSERT_EQ(Run("answer head.bmp\nclick Form1.Open1\n"), 0) << Messages();
    const std::size_t steps = session->History().UndoCount();
    // head.bmp has no face of the detector's colour.
    std::string expected;
    for (const char* item : {"AutoThreshold1", "AutoSeed1", "AutoOutline1", "AutoParts1"}) {
        Run(std::string("click Form1.") + item + "\n");
        expected += std::string(kNoFaceMessage) + "\n";
    }
    EXPECT_EQ(Messages(), expected);
    EXPECT_EQ(session->History().UndoCount(), steps);
}

}  // namespace
}  // namespace qv::test
