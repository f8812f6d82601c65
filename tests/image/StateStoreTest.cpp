// The shared state's store: every way to write it notes what it hands out, reading notes
// nothing, and the notes are taken once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "image/SharedState.h"
#include "platform/Edits.h"

namespace {

using qv::GridBox;
using qv::GridName;
using qv::StateStore;
using qv::StateWrites;

// Runs a table of writers, each on a new StateStore, and compares the boxes and the small-field
// flag that TakeWrites returns with what that writer was handed, using Same for the boxes. The
// global vcl::EditCount is watched alongside, since a write should move it and a read should not.
// A second test ties each GridName to its own array. Writes have to come before TakeWrites,
// because taking the notes also empties them.
bool Same(const GridBox& a, const GridBox& b) { return a.columns == b.columns && a.rows == b.rows; }

TEST(StateStore, EachWriterNotesWhatItIsHandedAndReadingNotesNothing) {
    struct Case {
        const char* name;
        std::function<void(StateStore&)> write;
        GridBox filter, region, scratch;
        bool small;
    };
    const GridBox none{}, whole{qv::kGridWidth, qv::kGridHeight};
    const std::vector<Case> cases{
        {"read only", [](StateStore& s) { (void)s.Read().RegionGrid[3][3]; }, none, none, none, false},
        {"the small fields", [](StateStore& s) { s.Small().MaskWidth = 5; }, none, none, none, true},
        {"a grid's box", [](StateStore& s) { s.WriteGrid(GridName::Region, 212, 160)[0][0] = 1; }, none, {212, 160}, none, false},
        {"two boxes of one grid: the larger of each side",
         [](StateStore& s) {
             // Each side grows on its own: columns become max(300, 10) = 300 and rows max(20, 400)
             // = 400, a box that neither call asked for.
             s.WriteGrid(GridName::Filter, 300, 20);
             s.WriteGrid(GridName::Filter, 10, 400);
         },
         {300, 400}, none, none, false},
        {"boxes beyond the grid are cut to it", [](StateStore& s) { s.WriteGrid(GridName::Scratch, 700, -3); }, none, none, {640, 0}, false},
        {"anything", [](StateStore& s) { s.All().OutlineCount = 1; }, whole, whole, whole, true},
        {"back to zero", [](StateStore& s) { s.Reset(); }, whole, whole, whole, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = std::make_unique<StateStore>();
        // Sampled after the store is built, so only the writer can account for a change.
        const std::uint64_t edits = vcl::EditCount();
        c.write(*store);
        // One nonzero side is enough to expect an edit: the Scratch case is noted as {640, 0} and
        // still has to move the count.
        EXPECT_EQ(vcl::EditCount() != edits, c.small || c.filter.columns || c.region.columns || c.scratch.columns ||
                                                  c.filter.rows || c.region.rows || c.scratch.rows);
        const StateWrites w = store->TakeWrites();
        // The notes are indexed in the order Filter, Region, Scratch.
        EXPECT_TRUE(Same(w.grids[0], c.filter));
        EXPECT_TRUE(Same(w.grids[1], c.region));
        EXPECT_TRUE(Same(w.grids[2], c.scratch));
        EXPECT_EQ(w.smallFields, c.small);
        // Taken once: nothing is left for the next look.
        const StateWrites again = store->TakeWrites();
        EXPECT_FALSE(again.smallFields);
        for (const GridBox& b : again.grids) EXPECT_TRUE(Same(b, none));
    }
}

TEST(StateStore, EachGridIsHandedOutByItsName) {
    auto store = std::make_unique<StateStore>();
    // Three different values, so two names leading to the same array, or swapped ones, would show
    // in the reads below.
    store->WriteGrid(GridName::Filter, 1, 1)[0][0] = 1;
    store->WriteGrid(GridName::Region, 1, 1)[0][0] = 2;
    store->WriteGrid(GridName::Scratch, 1, 1)[0][0] = 3;
    EXPECT_EQ(store->Read().FilterGrid[0][0], 1);
    EXPECT_EQ(store->Read().RegionGrid[0][0], 2);
    EXPECT_EQ(store->Read().ScratchGrid[0][0], 3);
    store->Reset();
    EXPECT_EQ(store->Read().RegionGrid[0][0], 0);
}

}  // namespace
