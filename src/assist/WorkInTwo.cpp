#include "WorkInTwo.h"

#include <atomic>
#include <thread>

#include "platform/BothAtOnce.h"

namespace qv::assist {

namespace {
std::atomic<bool> allowed{true};
// A part of two run at once does its own parts one after the other: two cores are what
// the assistant counts on.
thread_local bool insidePart = false;

struct InsidePart {
    bool was = insidePart;
    InsidePart() { insidePart = true; }
    ~InsidePart() { insidePart = was; }
};
}  // namespace

void SetWorkInTwo(bool on) { allowed = on; }

bool WorkInTwo() {
    // A machine of one core would only take turns.
    static const bool oneCore = std::thread::hardware_concurrency() == 1;
    return allowed && !insidePart && !oneCore;
}

void InTwo(const std::function<void()>& first, const std::function<void()>& second) {
    if (!WorkInTwo()) {
        first();
        second();
        return;
    }
    vcl::BothAtOnce(
        [&] {
            const InsidePart part;
            first();
        },
        [&] {
            const InsidePart part;
            second();
        });
}

}  // namespace qv::assist
