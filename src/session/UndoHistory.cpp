#include "UndoHistory.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <iterator>
#include <type_traits>

#include "StateDelta.h"
#include "UndoValues.h"
#include "WorkFileWatch.h"
#include "app/WindowSet.h"
#include "image/SharedState.h"
#include "image/WorkFiles.h"
#include "platform/Edits.h"
#include "platform/Errors.h"
#include "platform/Paths.h"

namespace qv {

using namespace vcl;
using namespace undo;

struct UndoHistory::Baseline {
    std::vector<TImage*> panes;
    std::vector<PaneValue> paneValues;
    std::vector<TControl*> controls;
    std::vector<ControlValue> controlValues;
    std::vector<std::uint64_t> controlRevisions;  // as last looked at: an unchanged one is skipped
    TForm1* form1 = nullptr;
    TForm1::Memo memo;
    std::unique_ptr<SharedState> state;
};

struct UndoHistory::Step {
    std::string label;
    std::vector<std::pair<std::size_t, PaneValue>> panes;
    std::vector<std::pair<std::size_t, ControlValue>> controls;
    std::optional<TForm1::Memo> memo;
    ByteDelta state;
    struct File {
        std::size_t index;
        bool isDelta;
        ByteDelta delta;  // against the baseline's bytes, of the same length
        bool exists, tooLarge;
        std::size_t size;
        std::vector<std::uint8_t> packed;  // the whole other side, when not a difference
    };
    std::vector<File> files;
    std::size_t bytes = 0;

    bool Empty() const { return panes.empty() && controls.empty() && !memo && state.Empty() && files.empty(); }
    // Whether a difference in it is taken against the baseline (which must then not move
    // without a step).
    bool HoldsDifferences() const {
        if (!state.Empty()) return true;
        for (const auto& f : files)
            if (f.isDelta) return true;
        for (const auto& [i, v] : panes)
            if (v.isDelta) return true;
        return false;
    }
    std::size_t Cost() const {
        std::size_t n = sizeof(Step) + label.size() + state.Bytes();
        for (const auto& [i, v] : panes) n += v.Bytes() + sizeof v;
        for (const auto& [i, v] : controls) n += v.Bytes() + sizeof v;
        for (const auto& f : files) n += f.packed.size() + f.delta.Bytes() + sizeof f;
        if (memo) n += memo->openFileName.size();
        return n;
    }
};

namespace {

// Hands an unused (empty) step back for the next commit when it goes out of scope.
struct Spare {
    std::unique_ptr<UndoHistory::Step>& spare;
    std::unique_ptr<UndoHistory::Step>& step;
    ~Spare() {
        if (step && step->Empty()) spare = std::move(step);
    }
};

// What a step keeps of a work file's old content, now that the watch holds the new.
UndoHistory::Step::File KeptFile(std::size_t index, const FileValue& old, const FileValue& now) {
    UndoHistory::Step::File f{index, false, {}, old.exists, old.tooLarge, old.bytes.size(), {}};
    if (old.exists && now.exists && !old.tooLarge && !now.tooLarge && old.bytes.size() == now.bytes.size()) {
        f.isDelta = true;
        f.delta = ByteDelta::Between(old.bytes.data(), now.bytes.data(), old.bytes.size());
        f.delta.Settle();
    } else if (old.exists && !old.tooLarge) {
        f.packed = Pack(old.bytes.data(), old.bytes.size());
    }
    return f;
}

// The other side of a work file kept whole (a difference is applied in place instead).
FileValue Unkept(const UndoHistory::Step::File& f) {
    FileValue v;
    v.exists = f.exists;
    v.tooLarge = f.tooLarge;
    if (f.exists && !f.tooLarge) {
        v.bytes.resize(f.size);
        Unpack(f.packed, v.bytes.data(), f.size);
    }
    return v;
}

}  // namespace

UndoHistory::UndoHistory(const WindowSet& windows, std::size_t byteLimit)
    : windows_(windows), state_(windows.Main()->State()), base_(std::make_unique<Baseline>()), limit_(byteLimit) {
    for (TForm* form : windows_.All()) {
        if (!form) continue;
        if (auto* f1 = dynamic_cast<TForm1*>(form)) base_->form1 = f1;
        for (const auto& c : form->Controls()) {
            if (auto* pane = dynamic_cast<TImage*>(c.get())) {
                base_->panes.push_back(pane);
                base_->paneValues.push_back(Capture(*pane));
            } else if (dynamic_cast<TEdit*>(c.get()) || dynamic_cast<TListBox*>(c.get()) ||
                       dynamic_cast<TScrollBar*>(c.get())) {
                base_->controls.push_back(c.get());
                base_->controlValues.push_back(Capture(*c));
                base_->controlRevisions.push_back(c->Revision());
            }
        }
    }
    if (base_->form1) base_->memo = base_->form1->Remembered();
    state_.TakeWrites();
    base_->state = std::make_unique<SharedState>(state_.Read());
    // The assistant's crop is a work file too: Reload after an undone framed open reads it.
    std::vector<std::string> files;
    for (const char* fixed : {kResampledFile, kRegionFile, kBinarisationFile, kFrameFile}) files.push_back(HostPath(fixed));
    files_ = std::make_unique<WorkFileWatch>(std::move(files));
    seenEdits_ = vcl::EditCount();
    const char* check = std::getenv("QUORVALE_UNDO_CHECK");
    check_ = check && *check && std::string(check) != "0";
}

UndoHistory::~UndoHistory() = default;

std::string UndoHistory::UndoLabel() const { return undo_.empty() ? "" : undo_.back()->label; }
std::string UndoHistory::RedoLabel() const { return redo_.empty() ? "" : redo_.back()->label; }

void UndoHistory::Begin(const std::string& label, const std::string& mergeKey) {
    if (depth_++ == 0) {
        label_ = label;
        mergeKey_ = mergeKey;
    }
}

void UndoHistory::End() {
    if (depth_ == 0) return;
    if (--depth_ == 0) Commit();
}

void UndoHistory::EndRefused() {
    if (depth_ == 0) return;
    if (--depth_ == 0) Commit(true, true);
}

void UndoHistory::SetByteLimit(std::size_t limit) {
    limit_ = limit;
    Trim();
}

void UndoHistory::Absorb() {
    if (depth_ == 0) Commit(false);
}

void UndoHistory::Commit(bool keep, bool refused) {
    Baseline& b = *base_;
    // Nothing a person can undo was taken for writing since the last look (a pointer move):
    // nothing to look at.
    if (vcl::EditCount() == seenEdits_ && (!b.form1 || b.form1->Remembers(b.memo))) {
        if (check_) CheckNothingMissed();
        return;
    }
    seenEdits_ = vcl::EditCount();
    // Most events change nothing: the step they looked for is kept for the next one.
    std::unique_ptr<Step> step = spare_ ? std::move(spare_) : std::make_unique<Step>();
    const Spare keepSpare{spare_, step};
    for (std::size_t i = 0; i < b.panes.size(); ++i)
        if (!Same(b.paneValues[i], *b.panes[i])) {
            PaneValue now = Capture(*b.panes[i]);
            step->panes.emplace_back(i, KeptAgainst(std::move(b.paneValues[i]), now));
            b.paneValues[i] = std::move(now);
        }
    for (std::size_t i = 0; i < b.controls.size(); ++i) {
        if (b.controls[i]->Revision() == b.controlRevisions[i]) continue;
        b.controlRevisions[i] = b.controls[i]->Revision();
        ControlValue now = Capture(*b.controls[i]);
        if (now == b.controlValues[i]) continue;
        step->controls.emplace_back(i, std::move(b.controlValues[i]));
        b.controlValues[i] = std::move(now);
    }
    if (b.form1 && !b.form1->Remembers(b.memo)) {
        step->memo = b.memo;
        b.memo = b.form1->Remembered();
    }
    step->state = TakeStateChanges(*b.state, state_.Read(), state_.TakeWrites());
    for (auto& change : files_->TakeChanges()) {
        step->files.push_back(KeptFile(change.index, change.old, files_->Value(change.index)));
        files_->Recycle(change.index, std::move(change.old.bytes));
    }
    if (check_) CheckNothingMissed();
    // A change taken in without a step would leave the differences kept against the old
    // baseline wrong: it becomes a step after all. (A pane's first blank picture, which a
    // pointer passing over an empty pane gives it, is no such change.)
    if (!keep && !step->HoldsDifferences()) return;
    if (step->Empty()) return;
    if (refused && step->panes.empty() && step->controls.empty() && step->state.Empty() && step->files.empty()) {
        step->memo.reset();  // the baseline holds the new values already
        return;
    }
    step->label = label_;
    ++commits_;
    const bool merge = !mergeKey_.empty() && mergeKey_ == lastMergeKey_ && !undo_.empty() && redo_.empty() &&
                       step->panes.empty() && !step->memo && step->state.Empty() && step->files.empty();
    lastMergeKey_ = mergeKey_;
    if (merge) {
        // The older step already holds the values from before the first of them.
        Step& into = *undo_.back();
        for (auto& change : step->controls) {
            bool held = false;
            for (const auto& mine : into.controls) held = held || mine.first == change.first;
            if (!held) into.controls.push_back(std::move(change));
        }
        bytes_ -= into.bytes;
        into.bytes = into.Cost();
        bytes_ += into.bytes;
        Trim();
        return;
    }
    step->bytes = step->Cost();
    bytes_ += step->bytes;
    for (const auto& r : redo_) bytes_ -= r->bytes;
    redo_.clear();
    undo_.push_back(std::move(step));
    Trim();
}

void UndoHistory::CheckNothingMissed() const {
    const Baseline& b = *base_;
    std::string missed;
    for (std::size_t i = 0; i < b.panes.size(); ++i)
        if (!Same(b.paneValues[i], *b.panes[i])) missed += " pane " + b.panes[i]->Name();
    for (std::size_t i = 0; i < b.controls.size(); ++i)
        if (!(Capture(*b.controls[i]) == b.controlValues[i])) missed += " control " + b.controls[i]->Name();
    if (!SameState(*b.state, state_.Read())) missed += " shared state (a grid written without a note)";
    // A folder that took the work folder's place holds someone else's files: nothing missed there.
    for (std::size_t i = 0; i < files_->Count() && files_->FolderIsTheSame(); ++i)
        if (!(ReadWorkFile(files_->Path(i)) == files_->Value(i))) missed += " file " + files_->Path(i);
    if (!missed.empty()) throw std::logic_error("the undo history missed a change:" + missed);
}

void UndoHistory::Swap(Step& step) {
    Baseline& b = *base_;
    // The work files first: when one cannot be written, those already written are put back and
    // the error ends the undo with nothing changed, so the panes go on showing what the files
    // hold (a Region Grow after it reads the file the panes show).
    std::vector<FileValue> after(step.files.size());
    for (std::size_t k = 0; k < step.files.size(); ++k) {
        const Step::File& f = step.files[k];
        if (f.isDelta) {
            after[k] = files_->Value(f.index);
            f.delta.ApplyTo(after[k].bytes.data());
        } else {
            after[k] = Unkept(f);
        }
    }
    std::size_t written = 0;
    try {
        for (; written < step.files.size(); ++written) files_->Put(step.files[written].index, after[written]);
    } catch (const EPlatformError&) {
        for (std::size_t k = 0; k < written; ++k) {
            try {
                files_->Put(step.files[k].index, files_->Value(step.files[k].index));
            } catch (const EPlatformError&) {
            }
        }
        throw;
    }
    for (auto& [i, kept] : step.panes) {
        PaneValue live = Capture(*b.panes[i]);
        Restore(*b.panes[i], kept, b.paneValues[i]);
        if (kept.isDelta) {
            // The same difference leads back: only the settings beside the pixels change sides.
            ByteDelta delta = std::move(kept.delta);
            kept = std::move(live);
            kept.bitmap = TBitmap();
            kept.delta = std::move(delta);
            kept.isDelta = true;
        } else {
            kept = PackedIfSmall(std::move(live));
        }
        b.paneValues[i] = Capture(*b.panes[i]);
    }
    for (auto& [i, kept] : step.controls) {
        ControlValue live = Capture(*b.controls[i]);
        Restore(*b.controls[i], kept);
        kept = std::move(live);
        b.controlValues[i] = Capture(*b.controls[i]);
        b.controlRevisions[i] = b.controls[i]->Revision();
    }
    if (step.memo && b.form1) {
        const TForm1::Memo live = b.form1->Remembered();
        b.form1->Restore(*step.memo);
        b.memo = *step.memo;
        step.memo = live;
    }
    if (!step.state.Empty()) {
        // Noted, as every write is; the baseline follows, so the notes need no comparison.
        ApplyToState(step.state, state_.All());
        ApplyToState(step.state, *b.state);
        state_.TakeWrites();
    }
    for (std::size_t k = 0; k < step.files.size(); ++k) {
        Step::File& f = step.files[k];
        FileValue& value = files_->Value(f.index);
        FileValue live = std::move(value);
        value = std::move(after[k]);
        if (!f.isDelta) f = KeptFile(f.index, live, value);  // a difference leads back as it is
    }
    step.bytes = step.Cost();
}

bool UndoHistory::Undo() { return Replay(undo_, redo_); }

bool UndoHistory::Redo() { return Replay(redo_, undo_); }

bool UndoHistory::Replay(Steps& from, Steps& to) {
    // What another process did to the work files meanwhile goes first (the history puts back
    // what it holds); then the differences kept are taken against what is there now.
    files_->Reconcile();
    if (depth_ > 0) {
        depth_ = 0;
        Commit();
    } else {
        Commit(false);
    }
    lastMergeKey_.clear();
    if (from.empty()) return false;
    std::unique_ptr<Step> step = std::move(from.back());
    from.pop_back();
    bytes_ -= step->bytes;
    try {
        Swap(*step);
    } catch (const EPlatformError&) {
        // Nothing changed: the step stays where it was, to undo once the files can be written.
        bytes_ += step->bytes;
        from.push_back(std::move(step));
        throw;
    }
    seenEdits_ = vcl::EditCount();  // the baseline is what Swap put back
    bytes_ += step->bytes;
    to.push_back(std::move(step));
    Trim();
    return true;
}

void UndoHistory::Trim() {
    while (bytes_ > limit_ && !undo_.empty()) {
        bytes_ -= undo_.front()->bytes;
        undo_.pop_front();
    }
    while (bytes_ > limit_ && !redo_.empty()) {
        bytes_ -= redo_.front()->bytes;
        redo_.pop_front();
    }
}

}  // namespace qv