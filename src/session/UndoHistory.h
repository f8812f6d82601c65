#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/TForm1.h"
#include "platform/Controls.h"

namespace qv {

class WindowSet;
namespace undo {
class WorkFileWatch;
}

// Undo and redo over everything a command changes that a later command reads: the pictures of
// every pane (with their drawing settings and size), the edit boxes, list box and scroll bar,
// the shared state, what the main window keeps beside its controls, and the bytes of the three
// work files and of the assistant's crop (absence included).
//
// The history keeps a copy of that state as it was when the last step ended (the baseline).
// When a step ends, whatever differs from the baseline is the step: the step keeps the old
// values, the baseline takes the new. Undo and redo swap the kept values with the live ones,
// so a step always holds the other side. It looks only at what moved: panes by their pixels'
// identity, the shared state's grids where their writers noted writes, the work files this
// process wrote. Where old and new are alike in size (small pictures, the shared state, work
// files) a step keeps only their difference, taken against the baseline, which holds the other
// side whenever the step is the next to undo or redo; other pictures are shared copy-on-write
// or packed.
//
// With QUORVALE_UNDO_CHECK set, every step's end also compares everything the slow way and
// throws when the fast look missed a change (the tests run so).
class UndoHistory {
public:
    static constexpr std::size_t kDefaultByteLimit = std::size_t(256) << 20;

    explicit UndoHistory(const WindowSet& windows, std::size_t byteLimit = kDefaultByteLimit);
    ~UndoHistory();
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // Everything between the outermost Begin and its End is one step, named by the outermost
    // label; a step that changed nothing is not kept. A new step drops the steps to redo.
    // Steps with the same merge key one after the other (typing into one box) become one.
    void Begin(const std::string& label, const std::string& mergeKey = "");
    void End();
    // As End, for an outermost event that stopped on an error: a step that holds nothing but what
    // the main window keeps beside its controls (the name a refused file dialog answer left) is
    // taken into the baseline, so a refused command leaves no step of its own.
    void EndRefused();
    int Depth() const { return depth_; }

    // Takes what changed since the last step into the baseline without making a step (a mouse
    // passing over a pane: the inspector may give an empty pane its blank picture).
    void Absorb();

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    std::size_t UndoCount() const { return undo_.size(); }
    std::size_t RedoCount() const { return redo_.size(); }
    std::string UndoLabel() const;  // "" when nothing to undo
    std::string RedoLabel() const;
    // Both return false when there is nothing to do. An open group is ended first.
    bool Undo();
    bool Redo();

    // What the kept steps hold, in bytes; the oldest steps go when it passes the limit.
    std::size_t Bytes() const { return bytes_; }
    std::size_t ByteLimit() const { return limit_; }
    void SetByteLimit(std::size_t limit);

    // Steps kept so far (counting from construction); tells whether an End kept one.
    std::size_t Commits() const { return commits_; }

    struct Step;
    struct Baseline;

private:
    // keep false: take the changes into the baseline without a step, unless a kept difference
    // would then no longer fit its baseline.
    // refused: a step of the main window's kept values alone is taken in as keep false does.
    void Commit(bool keep = true, bool refused = false);
    void CheckNothingMissed() const;
    using Steps = std::deque<std::unique_ptr<Step>>;
    // Takes the newest step of from back (swapping it with the live values) onto to.
    bool Replay(Steps& from, Steps& to);
    void Swap(Step& step);
    void Trim();

    const WindowSet& windows_;
    StateStore& state_;  // the main window's
    std::unique_ptr<Baseline> base_;
    std::unique_ptr<undo::WorkFileWatch> files_;
    std::unique_ptr<Step> spare_;
    bool check_ = false;
    Steps undo_;
    Steps redo_;
    std::size_t bytes_ = 0;
    std::size_t limit_;
    std::uint64_t seenEdits_ = 0;  // the platform's edit count when the baseline was last brought up to date
    int depth_ = 0;
    std::string label_;
    std::string mergeKey_;      // of the group now open
    std::string lastMergeKey_;  // of the newest step, while it may take more
    std::size_t commits_ = 0;
};

}  // namespace qv
