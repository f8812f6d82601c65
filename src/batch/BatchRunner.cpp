#include "BatchRunner.h"

#include <functional>
#include <memory>
#include <optional>
#include <sstream>

#include "session/Session.h"
#include "app/WindowSet.h"
#include "platform/Errors.h"
#include "platform/HeadlessWindowSystem.h"
#include "script/Runner.h"

namespace qv {

using namespace vcl;

namespace {

script::ScriptTarget TargetOf(WindowSet& windows, std::function<void(std::optional<std::string>)> queueAnswer) {
    return {[&windows](const std::string& name) { return windows.Find(name); }, std::move(queueAnswer)};
}

// Runs every line; false with the message on err when a line is malformed.
bool RunLines(std::istream& script, std::ostream& out, std::ostream& err, WindowSet& windows,
              std::function<void(std::optional<std::string>)> queueAnswer) {
    return script::RunScript(script, out, err, TargetOf(windows, std::move(queueAnswer)));
}

}  // namespace

int RunBatchScript(std::istream& script, std::ostream& out, std::ostream& err, WindowSet& windows,
                   HeadlessWindowSystem& ws) {
    const std::size_t messagesBefore = ws.messages.size();
    if (!RunLines(script, out, err, windows, [&ws](std::optional<std::string> a) { ws.QueueAnswer(std::move(a)); }))
        return 2;
    return ws.messages.size() > messagesBefore ? 1 : 0;
}

int BatchExitStatus(int scriptStatus, const HeadlessWindowSystem& ws) {
    if (scriptStatus == 0 && !ws.messages.empty()) return 1;
    return scriptStatus;
}

void InstallScriptRunner(Session& session, WindowSet& windows) {
    session.SetScriptRunner([&session, &windows](std::istream& script, std::ostream& printed) {
        std::ostringstream problem;
        if (!RunLines(script, printed, problem, windows,
                      [&session](std::optional<std::string> a) { session.QueueAnswer(std::move(a)); })) {
            std::string text = problem.str();
            if (!text.empty() && text.back() == '\n') text.pop_back();
            throw EPlatformError(text);
        }
    });
}

int RunBatchSession(std::istream& script, std::ostream& out, std::ostream& err, WindowSet& windows,
                    HeadlessWindowSystem& ws, std::unique_ptr<std::ostream> recording) {
    Session session(windows);
    InstallScriptRunner(session, windows);
    if (recording) session.StartRecording(std::move(recording));
    return RunBatchScript(script, out, err, windows, ws);
}

}  // namespace qv
