// The worker pool settles every job exactly once, whatever becomes of its worker.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "batch/WorkerPool.h"

namespace qv {

namespace {

using Kind = WorkerPool::Fate::Kind;

// What a worker does with a request: answer it, or end on it one way or another.
std::string Work(const std::string& request) {
    if (request == "exit") ::_exit(0);
    if (request == "kill") ::raise(SIGKILL);
    if (request == "sleep") ::sleep(5);
    return "did " + request;
}

struct Settled {
    Kind kind;
    std::string answer;
    int waitStatus;
};

}  // namespace

TEST(WorkerPool, EveryJobIsSettledOnceWithItsWorkersFate) {
    // One slot, so the jobs go out in this order; "never" follows a worker's end, so a new
    // worker is made for it, and that fork fails.
    const struct {
        const char* request;
        Kind kind;
        const char* answer;
        int signal;  // Ended: the signal that ended the worker, 0 for a clean exit
    } cases[] = {
        {"a", Kind::Answered, "did a", 0},
        {"b", Kind::Answered, "did b", 0},
        {"exit", Kind::Ended, "", 0},
        {"c", Kind::Answered, "did c", 0},
        {"kill", Kind::Ended, "", SIGKILL},
        {"never", Kind::NotStarted, "", 0},
        {"d", Kind::Answered, "did d", 0},
    };
    std::size_t next = 0;
    std::string lastRequest;
    std::map<std::size_t, std::vector<Settled>> settled;
    WorkerPool pool(1);
    pool.forkProcess = [&] { return lastRequest == "never" ? pid_t(-1) : ::fork(); };
    WorkerPool::Hooks hooks;
    hooks.work = Work;
    hooks.next = [&]() -> std::optional<WorkerPool::Job> {
        if (next >= std::size(cases)) return std::nullopt;
        lastRequest = cases[next].request;
        return WorkerPool::Job{next, cases[next++].request};
    };
    hooks.settle = [&](std::size_t id, const WorkerPool::Fate& f) { settled[id].push_back({f.kind, f.answer, f.waitStatus}); };
    ASSERT_EQ(pool.Run(hooks), 0);

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].request);
        ASSERT_EQ(settled[i].size(), 1u);
        const Settled& s = settled[i].front();
        EXPECT_EQ(s.kind, cases[i].kind);
        EXPECT_EQ(s.answer, cases[i].answer);
        if (s.kind != Kind::Ended) continue;
        if (cases[i].signal) EXPECT_TRUE(WIFSIGNALED(s.waitStatus) && WTERMSIG(s.waitStatus) == cases[i].signal);
        else EXPECT_TRUE(WIFEXITED(s.waitStatus) && WEXITSTATUS(s.waitStatus) == 0);
    }
}

TEST(WorkerPool, AStopSignalAbandonsWhatIsUnderWayAndStartsNothingMore) {
    const std::vector<std::string> requests{"a", "sleep", "sleep", "b", "c"};
    std::size_t next = 0;
    std::map<std::size_t, std::vector<Kind>> settled;
    WorkerPool::Hooks hooks;
    hooks.work = Work;
    hooks.next = [&]() -> std::optional<WorkerPool::Job> {
        if (next >= requests.size()) return std::nullopt;
        return WorkerPool::Job{next, requests[next++]};
    };
    hooks.settle = [&](std::size_t id, const WorkerPool::Fate& f) {
        settled[id].push_back(f.kind);
        if (requests[id] == "a") ::raise(SIGTERM);  // noted by the pool, not the end of this test
    };
    EXPECT_EQ(WorkerPool(2).Run(hooks), SIGTERM);
    EXPECT_EQ(settled[0], std::vector<Kind>{Kind::Answered});
    // "a" was followed by a sleeper on its worker; the other slot holds the second one.
    EXPECT_EQ(settled[1], std::vector<Kind>{Kind::Abandoned});
    EXPECT_EQ(settled[2], std::vector<Kind>{Kind::Abandoned});
    EXPECT_EQ(settled.count(3) + settled.count(4), 0u);
    EXPECT_EQ(next, 3u);
}

}  // namespace qv
