// quorvale-batch [OPTION]... SCRIPT | -: builds the windows headless, as start-up does, and runs
// one event a line from the script.
#include <algorithm>
#include <fstream>
#include <string>
#include <iostream>
#include <memory>
#include <vector>

#include "app/Services.h"
#include "assist/WorkInTwo.h"
#include "batch/BatchRunner.h"
#include "batch/Cartoon.h"
#include "batch/OpCommand.h"
#include "session/RecordingFile.h"
#include "cli/DataRootLock.h"
#include "cli/ProgramOptions.h"
#include "cli/ProgramStart.h"
#include "platform/HeadlessWindowSystem.h"

namespace {

// A first start that could not lay out the data root would run on empty galleries: said instead.
bool PreparedDataRoot() {
    const std::string problem = qv::cli::ProgramStart::PrepareDataRoot();
    if (!problem.empty()) std::cerr << "quorvale-batch: " << problem << "; QUORVALE_ROOT chooses another folder\n";
    return problem.empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "op") {  // one command by name, no windows
        const qv::cli::ProgramStart start;
        return qv::RunOpCommand(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
    }
    qv::BatchOptions options;
    if (const auto status = qv::ParseBatchOptions(argc, argv, options, std::cout, std::cerr)) return *status;
    const qv::cli::ProgramStart start;
    if (options.cartoon) {
        // The workers are copies of this process, each one photo at a time on a core of its own.
        qv::assist::SetWorkInTwo(false);
        qv::cli::ProgramStart::ReadAheadForWorkers();
        if (!PreparedDataRoot()) return 1;
        return qv::RunCartoonCommand(options, argv[0]);
    }
    std::ifstream file;
    std::istream* script = &std::cin;
    if (options.script != "-") {
        file.open(options.script);
        if (!file) {
            std::cerr << "quorvale-batch: cannot read " << options.script << '\n';
            return 2;
        }
        script = &file;
    }
    std::unique_ptr<qv::RecordingFile> recording;
    if (!options.record.empty()) {
        std::string problem;
        recording = qv::RecordingFile::Open(options.record, options.script, problem);
        if (!recording) {
            std::cerr << "quorvale-batch: " << problem << '\n';
            return 2;
        }
    }
    if (!PreparedDataRoot()) return 1;
    vcl::HeadlessWindowSystem ws;
    ws.sink = [](const vcl::HeadlessWindowSystem::Message& m) {
        std::cerr << (m.isError ? "error: " : "message: ") << m.text << std::endl;
    };
    // The run's context: the environment's data root, a headless window system.
    qv::Services services({"", &ws, start.Detector()});
    // Another process on these work files would read what this one writes, and the reverse.
    std::string inUse;
    const auto lock = qv::cli::DataRootLock::Take(services.DataRoot(), "quorvale-batch", inUse);
    if (!inUse.empty()) {
        std::cerr << "quorvale-batch: " << inUse << '\n';
        return 1;
    }
    const int scriptStatus = qv::RunBatchSession(*script, std::cout, std::cerr, services.OpenWindows(argv[0]), ws,
                                                 recording ? recording->Stream() : nullptr);
    services.CloseWindows();
    // A message box of start-up (a damaged part in a gallery, say) counts like one of the script.
    int status = qv::BatchExitStatus(scriptStatus, ws);
    if (recording && !recording->Finish()) {
        std::cerr << "quorvale-batch: cannot write " << options.record << '\n';
        status = std::max(status, 1);
    }
    return status;
}
