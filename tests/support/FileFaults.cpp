#include "FileFaults.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>

namespace qv::test {

LateWriter::LateWriter(std::string path) : path_(std::move(path)), thread_([this] { Run(); }) {}

bool LateWriter::Stop() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
    return released_;
}

void LateWriter::Run() {
    for (int i = 0; i < 300 && !done_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (done_) return;
    // Succeeds only when a reader is there: one that has been waiting in open().
    const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
    released_ = fd >= 0;
}

}  // namespace qv::test
