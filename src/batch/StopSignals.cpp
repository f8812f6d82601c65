#include "StopSignals.h"

namespace qv {

namespace {
volatile std::sig_atomic_t g_stopSignal = 0;
void NoteStop(int signo) { g_stopSignal = signo; }
}  // namespace

StopSignals::StopSignals() {
    g_stopSignal = 0;
    struct sigaction sa {};
    sa.sa_handler = NoteStop;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no restart: a wait under way returns to look at the signal
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &sa, &old_[i]);
}

int StopSignals::Noted() { return g_stopSignal; }

void StopSignals::RestoreBefore() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &old_[i], nullptr);
}

int StopSignals::EndBy(int signo) {
    for (const int s : kSignals) ::signal(s, SIG_DFL);
    ::raise(signo);
    return 128 + signo;
}

}  // namespace qv
