#include "UndoHistory.h"

#include <cstring>
#include <iterator>
#include <type_traits>

#include "UndoValues.h"
#include "app/WindowSet.h"
#include "image/SharedState.h"
#include "image/WorkFiles.h"
#include "platform/Errors.h"
#include "platform/Paths.h"

namespace qv {

using namespace vcl;
using namespace undo;

namespace {

static_assert(std::is_trivially_copyable_v<SharedState>);

unsigned char* BytesOf(SharedState& s) { return reinterpret_cast<unsigned char*>(&s); }

}  // namespace

struct UndoHistory::Baseline {
    std::vector<TImage*> panes;
    std::vector<PaneValue> paneValues;
    std::vector<TControl*> controls;
    std::vector<ControlValue> controlValues;
    TForm1* form1 = nullptr;
    TForm1::Memo memo;
    std::unique_ptr<SharedState> state;
    std::vector<std::string> files;
    std::vector<FileValue> fileValues;
};

struct UndoHistory::Step {
    std::string label;
    std::vector<std::pair<std::size_t, PaneValue>> panes;
    std::vector<std::pair<std::size_t, ControlValue>> controls;
    std::optional<TForm1::Memo> memo;
    // Changed byte runs of the shared state (offset, length) and their other values, packed.
    std::vector<std::pair<std::size_t, std::size_t>> stateRuns;
    std::vector<std::uint8_t> statePacked;
    std::size_t stateBytes = 0;
    struct File {
        std::size_t index;
        bool exists;
        std::size_t size;
        std::vector<std::uint8_t> packed;
    };
    std::vector<File> files;
    std::size_t bytes = 0;

    bool Empty() const { return panes.empty() && controls.empty() && !memo && stateRuns.empty() && files.empty(); }
    std::size_t Cost() const {
        std::size_t n = sizeof(Step) + label.size() + statePacked.size() + stateRuns.size() * 16;
        for (const auto& [i, v] : panes) n += v.Bytes() + sizeof v;
        for (const auto& [i, v] : controls) n += v.Bytes() + sizeof v;
        for (const auto& f : files) n += f.packed.size() + sizeof f;
        if (memo) n += memo->openFileName.size();
        return n;
    }
};

namespace {

UndoHistory::Step::File KeptFile(std::size_t index, const FileValue& v) {
    return {index, v.exists, v.bytes.size(), v.exists ? Pack(v.bytes.data(), v.bytes.size()) : std::vector<std::uint8_t>{}};
}

FileValue Unkept(const UndoHistory::Step::File& f) {
    FileValue v;
    v.exists = f.exists;
    v.bytes.resize(f.size);
    if (f.exists) Unpack(f.packed, v.bytes.data(), f.size);
    return v;
}

}  // namespace

UndoHistory::UndoHistory(const WindowSet& windows, std::size_t byteLimit)
    : windows_(windows), base_(std::make_unique<Baseline>()), limit_(byteLimit) {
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
            }
        }
    }
    if (base_->form1) base_->memo = base_->form1->Remembered();
    base_->state = std::make_unique<SharedState>(State());
    // The assistant's crop is a work file too: Reload after an undone framed open reads it.
    for (const char* fixed : {kResampledFile, kRegionFile, kBinarisationFile, kFrameFile}) {
        base_->files.push_back(HostPath(fixed));
        base_->fileValues.push_back(ReadWorkFile(base_->files.back()));
    }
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

void UndoHistory::SetByteLimit(std::size_t limit) {
    limit_ = limit;
    Trim();
}

void UndoHistory::Absorb() {
    if (depth_ == 0) Commit(false);
}

void UndoHistory::Commit(bool keep) {
    Baseline& b = *base_;
    auto step = std::make_unique<Step>();
    step->label = label_;
    for (std::size_t i = 0; i < b.panes.size(); ++i)
        if (!Same(b.paneValues[i], *b.panes[i])) {
            step->panes.emplace_back(i, PackedIfSmall(std::move(b.paneValues[i])));
            b.paneValues[i] = Capture(*b.panes[i]);
        }
    for (std::size_t i = 0; i < b.controls.size(); ++i) {
        ControlValue now = Capture(*b.controls[i]);
        if (now == b.controlValues[i]) continue;
        step->controls.emplace_back(i, std::move(b.controlValues[i]));
        b.controlValues[i] = std::move(now);
    }
    if (b.form1 && !(b.form1->Remembered() == b.memo)) {
        step->memo = b.memo;
        b.memo = b.form1->Remembered();
    }
    {
        // Byte runs that differ, merged across short equal gaps; the step keeps the old bytes.
        const unsigned char* live = BytesOf(State());
        unsigned char* base = BytesOf(*b.state);
        const std::size_t n = sizeof(SharedState);
        constexpr std::size_t kBlock = 256, kGap = 16;
        std::vector<std::uint8_t> old;
        std::size_t i = 0;
        while (i < n) {
            while (i + kBlock <= n && std::memcmp(live + i, base + i, kBlock) == 0) i += kBlock;
            while (i < n && live[i] == base[i]) ++i;
            if (i >= n) break;
            const std::size_t start = i;
            std::size_t last = i;
            while (i < n && i - last <= kGap) {
                if (live[i] != base[i]) last = i;
                ++i;
            }
            const std::size_t end = last + 1;
            step->stateRuns.emplace_back(start, end - start);
            old.insert(old.end(), base + start, base + end);
            std::memcpy(base + start, live + start, end - start);
            i = end;
        }
        if (!old.empty()) {
            step->stateBytes = old.size();
            step->statePacked = Pack(old.data(), old.size());
        }
    }
    for (std::size_t i = 0; i < b.files.size(); ++i) {
        FileValue now = ReadWorkFile(b.files[i]);
        if (now == b.fileValues[i]) continue;
        step->files.push_back(KeptFile(i, b.fileValues[i]));
        b.fileValues[i] = std::move(now);
    }
    if (step->Empty() || !keep) return;
    ++commits_;
    const bool merge = !mergeKey_.empty() && mergeKey_ == lastMergeKey_ && !undo_.empty() && redo_.empty() &&
                       step->panes.empty() && !step->memo && step->stateRuns.empty() && step->files.empty();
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

void UndoHistory::Swap(Step& step) {
    Baseline& b = *base_;
    for (auto& [i, kept] : step.panes) {
        PaneValue live = Capture(*b.panes[i]);
        Restore(*b.panes[i], kept);
        kept = PackedIfSmall(std::move(live));
        b.paneValues[i] = Capture(*b.panes[i]);
    }
    for (auto& [i, kept] : step.controls) {
        ControlValue live = Capture(*b.controls[i]);
        Restore(*b.controls[i], kept);
        kept = std::move(live);
        b.controlValues[i] = Capture(*b.controls[i]);
    }
    if (step.memo && b.form1) {
        const TForm1::Memo live = b.form1->Remembered();
        b.form1->Restore(*step.memo);
        b.memo = *step.memo;
        step.memo = live;
    }
    if (!step.stateRuns.empty()) {
        std::vector<std::uint8_t> kept(step.stateBytes);
        Unpack(step.statePacked, kept.data(), kept.size());
        std::vector<std::uint8_t> live;
        live.reserve(kept.size());
        unsigned char* state = BytesOf(State());
        unsigned char* base = BytesOf(*b.state);
        std::size_t at = 0;
        for (const auto& [start, length] : step.stateRuns) {
            live.insert(live.end(), state + start, state + start + length);
            std::memcpy(state + start, kept.data() + at, length);
            std::memcpy(base + start, kept.data() + at, length);
            at += length;
        }
        step.statePacked = Pack(live.data(), live.size());
    }
    for (auto& f : step.files) {
        FileValue live = ReadWorkFile(b.files[f.index]);
        const FileValue kept = Unkept(f);
        WriteWorkFile(b.files[f.index], kept);
        f = KeptFile(f.index, live);
        b.fileValues[f.index] = ReadWorkFile(b.files[f.index]);
    }
    step.bytes = step.Cost();
}

bool UndoHistory::Undo() { return Replay(undo_, redo_); }

bool UndoHistory::Redo() { return Replay(redo_, undo_); }

bool UndoHistory::Replay(Steps& from, Steps& to) {
    if (depth_ > 0) {
        depth_ = 0;
        Commit();
    }
    lastMergeKey_.clear();
    if (from.empty()) return false;
    std::unique_ptr<Step> step = std::move(from.back());
    from.pop_back();
    bytes_ -= step->bytes;
    Swap(*step);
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