#pragma once
#include <csignal>
#include <iterator>

#include <signal.h>

namespace qv {

// Ctrl+C, a hang-up, a kill or a closed output pipe while work is under way: the signal is
// noted rather than ending the process at once, so the run can stop its children and clean up,
// then end by that signal as it would have without the handler (EndBy).
class StopSignals {
public:
    StopSignals();
    ~StopSignals() { RestoreBefore(); }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The stop signal that came, or 0.
    static int Noted();
    // The handlers as they were (a forked child does this first).
    void RestoreBefore();
    // Ends the process by signo with its default action; returns 128 + signo when that action
    // is to ignore it.
    static int EndBy(int signo);

private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
    struct sigaction old_[std::size(kSignals)] {};
};

}  // namespace qv
