#include "WorkerPool.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iostream>
#include <vector>

#include "StopSignals.h"

namespace qv {

namespace {

// A message on a worker's socket: its length in four bytes, then its bytes.
bool SendMessage(int fd, const std::string& text) {
    const auto length = std::uint32_t(text.size());
    std::string framed(reinterpret_cast<const char*>(&length), sizeof length);
    framed += text;
    std::size_t at = 0;
    while (at < framed.size()) {
        const ssize_t n = ::send(fd, framed.data() + at, framed.size() - at, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        at += std::size_t(n);
    }
    return true;
}

// The first whole message of what has come, taken out of it.
std::optional<std::string> TakeMessage(std::string& inbox) {
    std::uint32_t length = 0;
    if (inbox.size() < sizeof length) return std::nullopt;
    std::memcpy(&length, inbox.data(), sizeof length);
    if (inbox.size() - sizeof length < length) return std::nullopt;
    std::string text = inbox.substr(sizeof length, length);
    inbox.erase(0, sizeof length + length);
    return text;
}

// A worker: answers request after request until the socket ends.
int WorkerMain(int fd, const WorkerPool::Hooks& hooks) {
    if (hooks.workerStarts) hooks.workerStarts();
    std::string inbox;
    char buf[4096];
    for (;;) {
        const std::optional<std::string> request = TakeMessage(inbox);
        if (!request) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return 0;  // no more jobs (or the parent is gone)
            inbox.append(buf, std::size_t(n));
            continue;
        }
        if (!SendMessage(fd, hooks.work(*request))) return 0;
    }
}

struct Worker {
    pid_t pid = 0;
    int fd = -1;
    std::optional<WorkerPool::Job> job;  // under way
    bool sent = false;                   // its request went out whole
    int answered = 0;                    // jobs it has finished
    std::string inbox;
};

class Run {
public:
    Run(int slots, const WorkerPool::Hooks& hooks, const std::function<pid_t()>& forkProcess)
        : slots_(slots), hooks_(hooks), fork_(forkProcess) {}

    int All() {
        for (;;) {
            if (const int signo = StopSignals::Noted()) return StopAll(signo);
            while (int(workers_.size()) < slots_)
                if (auto job = Next()) Start(std::move(*job));
                else break;
            if (workers_.empty()) return 0;
            std::vector<pollfd> fds;
            for (const Worker& w : workers_) fds.push_back({w.fd, POLLIN, 0});
            if (::poll(fds.data(), fds.size(), -1) < 0) continue;  // EINTR when a stop signal came
            for (std::size_t i = fds.size(); i-- > 0;)
                if (fds[i].revents) Hear(i);
        }
    }

private:
    std::optional<WorkerPool::Job> Next() {
        if (again_.empty()) return hooks_.next();
        WorkerPool::Job job = std::move(again_.front());
        again_.pop_front();
        return job;
    }

    void Hand(Worker& w, WorkerPool::Job job) {
        w.sent = SendMessage(w.fd, job.request);  // a worker gone shows at the next poll
        w.job = std::move(job);
    }

    void Start(WorkerPool::Job job) {
        int sv[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) return NotStarted(job);
        std::cout.flush();
        std::cerr.flush();
        const pid_t parent = ::getpid();
        const pid_t pid = fork_ ? fork_() : ::fork();
        if (pid == 0) {
            // Ends with this process even when it is killed outright and cleans up nothing.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) ::_exit(0);
            stop_.RestoreBefore();
            for (const Worker& other : workers_) ::close(other.fd);
            ::close(sv[0]);
            try {
                ::_exit(WorkerMain(sv[1], hooks_));  // without this process's clean-up
            } catch (...) {
                std::abort();  // as an uncaught exception would end a process of its own
            }
        }
        ::close(sv[1]);
        if (pid < 0) {
            ::close(sv[0]);
            return NotStarted(job);
        }
        Worker w;
        w.pid = pid;
        w.fd = sv[0];
        Hand(w, std::move(job));
        workers_.push_back(std::move(w));
    }

    void NotStarted(const WorkerPool::Job& job) {
        WorkerPool::Fate fate;
        fate.kind = WorkerPool::Fate::Kind::NotStarted;
        hooks_.settle(job.id, fate);
    }

    // What worker i's socket says: more of an answer, or its end.
    void Hear(std::size_t i) {
        Worker& w = workers_[i];
        char buf[4096];
        const ssize_t n = ::read(w.fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) return;
        if (n > 0) {
            w.inbox.append(buf, std::size_t(n));
            if (auto answer = TakeMessage(w.inbox)) Answered(w, std::move(*answer));
            return;
        }
        Ended(i);
    }

    void Answered(Worker& w, std::string answer) {
        const std::size_t id = w.job->id;
        w.job.reset();
        w.answered++;
        // The next job goes out first: the worker goes on while this one is settled.
        if (auto job = Next()) Hand(w, std::move(*job));
        else ::shutdown(w.fd, SHUT_WR);  // no more jobs: the worker ends
        WorkerPool::Fate fate;
        fate.answer = std::move(answer);
        hooks_.settle(id, fate);
    }

    void Ended(std::size_t i) {
        Worker w = std::move(workers_[i]);
        workers_.erase(workers_.begin() + std::ptrdiff_t(i));
        int raw = 0;
        while (::waitpid(w.pid, &raw, 0) < 0 && errno == EINTR) {
        }
        ::close(w.fd);
        if (!w.job) return;
        // A worker that had answered before and went before its next request reached it: a new
        // one takes that job. One that went on a job it was given lost that job.
        if (!w.sent && w.answered > 0) return again_.push_front(std::move(*w.job));
        WorkerPool::Fate fate;
        fate.kind = WorkerPool::Fate::Kind::Ended;
        fate.waitStatus = raw;
        hooks_.settle(w.job->id, fate);
    }

    int StopAll(int signo) {
        // The socket's end stops a worker too: one forked just before the signal may have taken
        // it with this process's handler (noted, not ended) and would wait for requests forever.
        for (const Worker& w : workers_) {
            ::kill(w.pid, SIGTERM);
            ::shutdown(w.fd, SHUT_RDWR);
        }
        WorkerPool::Fate fate;
        fate.kind = WorkerPool::Fate::Kind::Abandoned;
        for (const Worker& w : workers_) {
            int raw = 0;
            while (::waitpid(w.pid, &raw, 0) < 0 && errno == EINTR) {
            }
            ::close(w.fd);
            if (w.job) hooks_.settle(w.job->id, fate);
        }
        workers_.clear();
        for (const WorkerPool::Job& job : again_) hooks_.settle(job.id, fate);
        again_.clear();
        return signo;
    }

    const int slots_;
    const WorkerPool::Hooks& hooks_;
    const std::function<pid_t()>& fork_;
    StopSignals stop_;
    std::vector<Worker> workers_;
    std::deque<WorkerPool::Job> again_;
};

}  // namespace

int WorkerPool::Run(const Hooks& hooks) { return qv::Run(slots_, hooks, forkProcess).All(); }

}  // namespace qv
