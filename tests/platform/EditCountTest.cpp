// The edit count the undo history trusts to skip looking: every way of changing what a person
// can undo moves it, and reading or a label's caption does not.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Edits.h"
#include "platform/FileBytes.h"
#include "platform/FileWrites.h"
#include "platform/Form.h"
#include "TestSupport.h"

namespace vcl {
namespace {

struct Window {
    TForm form{"Form9", "", 0, 0, 300, 200};
    TImage& pane = form.Add<TImage>("Image1", nullptr, 0, 0, 20, 10);
    TEdit& box = form.Add<TEdit>("Edit1", nullptr, 0, 0, 40, 20);
    TListBox& list = form.Add<TListBox>("ListBox1", nullptr, 0, 0, 40, 40);
    TScrollBar& bar = form.Add<TScrollBar>("ScrollBar1", nullptr, 0, 0, 100, 16);
    TLabel& label = form.Add<TLabel>("Label1", nullptr, 0, 0, 40, 16);
    // A pane that already holds a bitmap: taking it for writing changes nothing else to count.
    Window() { pane.SetPicture(TBitmap(4, 4)); }
};

TEST(EditCount, MovesWithEveryWayOfChangingWhatCanBeUndone) {
    struct Case {
        const char* what;
        std::function<void(Window&)> act;
    };
    const qv::test::TempRoot root;
    const std::string file = (root.Path() / "w.bin").string();
    const Case cases[] = {
        {"pane's canvas", [](Window& w) { w.pane.Canvas().SetPixel(0, 0, clBlack); }},
        {"pane's bitmap", [](Window& w) { w.pane.PictureBitmap().Transparent = true; }},
        {"pane's picture", [](Window& w) { w.pane.Picture().Clear(); }},
        {"pane given a picture", [](Window& w) { w.pane.SetPicture(TBitmap(3, 3)); }},
        {"pane moved", [](Window& w) { w.pane.SetBounds(5, 5, 20, 10); }},
        {"box text", [](Window& w) { w.box.SetText("12"); }},
        {"list line", [](Window& w) { w.list.Add("(1,2)"); }},
        {"scroll position", [](Window& w) { w.bar.RestorePosition(40); }},
        {"file written", [&](Window&) {
             const std::uint8_t byte = 7;
             WriteFileBytes(file, &byte, 1);
         }},
    };
    for (const Case& c : cases) {
        Window w;
        const std::uint64_t before = EditCount();
        c.act(w);
        EXPECT_GT(EditCount(), before) << c.what;
    }
}

TEST(EditCount, StandsStillForReadingAndLabels) {
    Window w;
    const std::uint64_t before = EditCount();
    const TImage& seen = w.pane;
    EXPECT_EQ(seen.Picture().BitmapOrNull()->GetPixel(1, 1), clWhite);
    w.label.SetCaption("123");
    EXPECT_EQ(w.box.Text(), "");
    EXPECT_EQ(EditCount(), before);
}

}  // namespace
}  // namespace vcl
