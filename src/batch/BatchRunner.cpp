/*
 * Runs a batch script against a set of windows and derives an exit status from it. The script
 * finds windows by name and queues answers on the headless window system, whose list of shown
 * messages separates status 0 from 1.
 */
#include "BatchRunner.h"

#include <memory>
#include <optional>

#include "app/WindowSet.h"
#include "platform/HeadlessWindowSystem.h"
#include "script/Runner.h"
#include "session/Session.h"

namespace qv {

using namespace vcl;

int RunBatchScript(std::istream& script, std::ostream& out, std::ostream& err, WindowSet& windows,
                   HeadlessWindowSystem& ws) {
    // Counted first, since messages from start-up may already be listed: 2 before and 3 after
    // gives 1.
    const std::size_t messagesBefore = ws.messages.size();
    const script::ScriptTarget target{[&windows](const std::string& name) { return windows.Find(name); },
                                      [&ws](std::optional<std::string> a) { ws.QueueAnswer(std::move(a)); }};
    if (!script::RunScript(script, out, err, target)) return 2;
    return ws.messages.size() > messagesBefore ? 1 : 0;
}

int BatchExitStatus(int scriptStatus, const HeadlessWindowSystem& ws) {
    if (scriptStatus == 0 && !ws.messages.empty()) return 1;
    return scriptStatus;
}

int RunBatchSession(std::istream& script, std::ostream& out, std::ostream& err, WindowSet& windows,
                    HeadlessWindowSystem& ws, std::unique_ptr<std::ostream> recording) {
    // Lives until the script has returned; recording starts before the first event.
    Session session(windows);
    if (recording) session.StartRecording(std::move(recording));
    return RunBatchScript(script, out, err, windows, ws);
}

}  // namespace qv
