#pragma once
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace qv {

// Jobs handed to processes forked from this one: one long-lived worker a slot, given the next
// job whenever it is free, so no slot idles while jobs remain and what a worker sets up (the
// libraries loaded before the fork, its heap) serves many jobs. A request goes out and an
// answer comes back over the worker's socket; every job's fate is settled exactly once, from
// that socket alone.
class WorkerPool {
public:
    struct Job {
        std::size_t id;       // the caller's
        std::string request;  // what the worker is sent
    };
    struct Fate {
        enum class Kind {
            Answered,    // answer holds what the worker said
            Ended,       // the worker ended before answering; waitStatus as waitpid gives it
            NotStarted,  // no worker could be started for it
            Abandoned,   // the run was stopped by a signal while it was under way
        };
        Kind kind = Kind::Answered;
        std::string answer;
        int waitStatus = 0;
    };
    struct Hooks {
        std::function<void()> workerStarts;                          // in a fresh worker, once
        std::function<std::string(const std::string& request)> work;  // in a worker: one job's answer
        std::function<std::optional<Job>()> next;                     // the next job; nothing: none left
        std::function<void(std::size_t id, const Fate& fate)> settle;
    };

    explicit WorkerPool(int slots) : slots_(slots < 1 ? 1 : slots) {}

    // Runs until every job is settled. Returns 0, or the stop signal (see StopSignals) that
    // ended the run early: its workers are stopped and the jobs they held Abandoned.
    int Run(const Hooks& hooks);

    // How a worker is made; a test puts one that fails.
    std::function<pid_t()> forkProcess;

private:
    int slots_;
};

}  // namespace qv
