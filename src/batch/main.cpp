// quorvale-batch [OPTION]... SCRIPT | -: builds the windows headless, as start-up does, and runs
// one event a line from the script.
#include <fstream>
#include <iostream>

#include "app/FirstStart.h"
#include "app/ProgramOptions.h"
#include "app/WindowSet.h"
#include "batch/BatchRunner.h"
#include "platform/HeadlessWindowSystem.h"
#if QUORVALE_WITH_QT_DECODERS
#include "qtshell/QtImageDecoders.h"
#include "qtshell/QtImageEncoders.h"
#endif

int main(int argc, char** argv) {
    qv::BatchOptions options;
    if (const auto status = qv::ParseBatchOptions(argc, argv, options, std::cout, std::cerr)) return *status;
#if QUORVALE_WITH_QT_DECODERS
    qv::RegisterQtImageDecoders();
    qv::RegisterQtImageEncoders();
#endif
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
    qv::PrepareDataRootOnFirstStart(qv::ProgramFolder());
    vcl::HeadlessWindowSystem ws;
    ws.sink = [](const vcl::HeadlessWindowSystem::Message& m) {
        std::cerr << (m.isError ? "error: " : "message: ") << m.text << std::endl;
    };
    vcl::SetWindowSystem(&ws);
    auto windows = qv::StartUp(argv[0]);
    const int scriptStatus = qv::RunBatchScript(*script, std::cout, std::cerr, *windows, ws);
    windows.reset();
    // A message box of start-up (a damaged part in a gallery, say) counts like one of the script.
    const int status = qv::BatchExitStatus(scriptStatus, ws);
    vcl::SetWindowSystem(nullptr);
    return status;
}
