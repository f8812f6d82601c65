// A thumb drag of the threshold bar is one undo step in the session itself, whichever shell or
// script fires its press, positions and release.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "UndoFixture.h"

namespace qv::test {
namespace {

using Thumb = UndoFixture;

void Drag(std::initializer_list<int> positions) {
    Form1->Fire("ScrollBar1", vcl::TEventKind::MouseDown);
    for (int p : positions) Form1->ScrollBar1->SetPosition(p);
    Form1->Fire("ScrollBar1", vcl::TEventKind::MouseUp);
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(Thumb, ADragIsOneStepAndItsRecordingReplaysAsOneStep) {
    Run("answer head.bmp\nclick Form1.Open1\n");
    const Snapshot before = Snap();
    const std::string recording = (root.Path() / "drag.txt").string();
    session->StartRecording(std::make_unique<std::ofstream>(recording, std::ios::binary));
    Drag({40, 70, 95});
    session->StopRecording();
    EXPECT_EQ(session->History().UndoCount(), 2u);
    EXPECT_EQ(session->History().UndoLabel(), "Threshold");
    EXPECT_EQ(session->Outcome(), "Threshold 95: done");
    const Snapshot dragged = Snap();

    const std::string script = ReadAll(recording);
    EXPECT_NE(script.find("mouse down Form1.ScrollBar1 0 0\nscroll Form1.ScrollBar1 40\n"), std::string::npos) << script;
    EXPECT_EQ(script.find("mouse up"), std::string::npos) << script;

    session->Undo();
    EXPECT_EQ(Differences(before, Snap()), "");
    // Replayed, the press opens one step that the next event ends.
    ASSERT_EQ(Run(script + "click Form1.GrayScale1\n"), 0) << printed.str();
    EXPECT_EQ(session->History().UndoCount(), 3u);
    session->Undo();
    EXPECT_EQ(Differences(dragged, Snap()), "");
    EXPECT_EQ(session->History().UndoLabel(), "Threshold");
    session->Undo();
    EXPECT_EQ(Differences(before, Snap()), "");
}

TEST_F(Thumb, APressAndReleaseWithoutMovingMakesNoStepAndClosesNothingOpen) {
    Run("answer head.bmp\nclick Form1.Open1\n");
    Drag({});
    EXPECT_EQ(session->History().UndoCount(), 1u);
    EXPECT_EQ(session->History().Depth(), 0);
    // Positions after the release are steps of their own again.
    Run("scroll Form1.ScrollBar1 30\nscroll Form1.ScrollBar1 60\n");
    EXPECT_EQ(session->History().UndoCount(), 3u);
}

}  // namespace
}  // namespace qv::test
