/*
 * Gives tests a private data root, headless windows and a way to run the batch program as a child
 * process. The root travels through the process-wide QUORVALE_ROOT variable, which child runs
 * inherit, so nested roots must end in reverse order of creation. RunBatch goes through
 * RunBatchWith, which writes the script and passes a shell line to RunInRoot.
 */
#include "TestSupport.h"
#include "FileFaults.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <random>

#include "image/SharedState.h"
#include "platform/Paths.h"
#include "platform/Picture.h"

namespace qv::test {

namespace fs = std::filesystem;

TempRoot::TempRoot(bool makeWorkFolder) {
    std::random_device rd;
    root_ = fs::temp_directory_path() / ("quorvale-test-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(root_);
    if (const char* prev = std::getenv("QUORVALE_ROOT")) {
        // Copied, because the setenv below may invalidate the pointer from getenv.
        previous_ = prev;
        hadPrevious_ = true;
    }
    ::setenv("QUORVALE_ROOT", root_.c_str(), 1);
    if (makeWorkFolder) MakeFolder("D:\\RG\\");
}

TempRoot::~TempRoot() {
    if (hadPrevious_) ::setenv("QUORVALE_ROOT", previous_.c_str(), 1);
    else ::unsetenv("QUORVALE_ROOT");
    // With an error code a failed removal doesn't throw, which in a destructor would end the
    // process.
    std::error_code ec;
    fs::remove_all(root_, ec);
}

std::string TempRoot::Host(const std::string& fixedPath) const { return vcl::HostPath(fixedPath); }

void TempRoot::MakeFolder(const std::string& fixedPath) const { fs::create_directories(vcl::HostPath(fixedPath)); }

void HeadlessWindows::SetUp() {
    vcl::SetWindowSystem(&ws);
    qv::ResetState();
    windows = qv::StartUp(ExecutableName());
    // Drops messages recorded during start-up, so a test sees only later ones.
    ws.messages.clear();
}

void HeadlessWindows::TearDown() {
    windows.reset();
    vcl::SetWindowSystem(nullptr);
}

BatchRun RunBatch(const TempRoot& root, const std::string& script, const std::string& options) {
    return RunBatchWith(root, script, "", options);
}

BatchRun RunInRoot(const TempRoot& root, const std::string& line) {
    const std::string command = "cd '" + root.Path().string() + "' && " + line + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    BatchRun r{-1, ""};
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) r.out.append(buf.data(), n);
    // Called after end of file, since closing the pipe earlier could kill a child still writing.
    const int raw = ::pclose(pipe);
    // Exit code 3 gives 3; death by a signal gives -1, like a failed popen.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

BatchRun RunBatchWith(const TempRoot& root, const std::string& script, const std::string& before,
                      const std::string& options) {
    // The temporary stream closes with this statement, so the script is complete before the
    // program starts.
    std::ofstream(root.Path() / "script.txt") << script;
    return RunInRoot(root, before + " '" QUORVALE_BATCH_EXE "' " + options + " script.txt");
}

void WriteBmp(const vcl::TBitmap& bitmap, const std::string& path) {
    vcl::SaveBitmapFile(bitmap, path, vcl::ReplaceMode::Atomic);  // a fixture needs no flush
}

}  // namespace qv::test
