#pragma once
// Helpers for the tests of files that are not what the program expects.
#include <atomic>
#include <string>
#include <thread>

#include "TestSupport.h"

namespace qv::test {

// Opens a named pipe for writing after a few seconds and closes it again, which releases a
// reader stuck in open() waiting for a writer (a test then fails instead of hanging); ends
// early once the test is done with it.
class LateWriter {
public:
    explicit LateWriter(std::string path);
    ~LateWriter() { Stop(); }
    LateWriter(const LateWriter&) = delete;
    LateWriter& operator=(const LateWriter&) = delete;
    // Ends the wait; true when a reader had been waiting on the pipe until the writer came.
    bool Stop();

private:
    void Run();
    std::string path_;
    std::atomic<bool> done_{false};
    std::atomic<bool> released_{false};
    std::thread thread_;
};

// RunBatch with a command put before the program (for example "env QUORVALE_ROOT=x").
BatchRun RunBatchWith(const TempRoot& root, const std::string& script, const std::string& command,
                      const std::string& options = "");

}  // namespace qv::test
