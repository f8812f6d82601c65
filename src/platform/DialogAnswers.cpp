/*
 * Keeps waiting dialog answers in a stack of layers, one base layer plus one per live Round. Queue
 * appends to the innermost layer, Next puts its entry at that layer's front, and Answer searches
 * from the innermost outwards before asking.
 */
#include "DialogAnswers.h"

#include <algorithm>

namespace vcl {

void DialogAnswers::Queue(std::optional<std::string> path) { layers_.back().push_back({std::move(path), false, nextId_++}); }

std::optional<std::string> DialogAnswers::Answer(const Ask& ask, const Seen& seen) {
    for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer) {
        if (layer->empty()) continue;
        Entry next = std::move(layer->front());
        // Removed before the callbacks run, so a dialog opened from one of them cannot take the
        // same answer again.
        layer->pop_front();
        if (!next.own) {
            if (watcher_) watcher_(next.path);
            if (seen) seen(next.path);
        }
        return next.path;
    }
    std::optional<std::string> asked = ask ? ask() : std::nullopt;
    if (watcher_) watcher_(asked);
    if (seen) seen(asked);
    return asked;
}

DialogAnswers::Seen DialogAnswers::Watch(Seen watcher) {
    std::swap(watcher, watcher_);
    return watcher;
}

DialogAnswers::Next::Next(DialogAnswers& answers, std::string path, bool own) : answers_(answers), id_(answers.nextId_++) {
    answers_.layers_.back().push_front({std::move(path), own, id_});
}

DialogAnswers::Next::~Next() {
    // The id finds the entry in whichever layer holds it; if already used, nothing is erased.
    for (Layer& layer : answers_.layers_)
        std::erase_if(layer, [this](const Entry& e) { return e.id == id_; });
}

DialogAnswers::Round::Round(DialogAnswers& answers) : answers_(answers) { answers_.layers_.emplace_back(); }

DialogAnswers::Round::~Round() {
    // The base layer stays, because Queue and Next need a back().
    if (answers_.layers_.size() > 1) answers_.layers_.pop_back();
}

}  // namespace vcl
