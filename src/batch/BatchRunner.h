#pragma once
#include <iosfwd>
#include <memory>
#include <string>

namespace vcl {
class HeadlessWindowSystem;
}

namespace qv {

class Session;
class WindowSet;

// Runs a quorvale-batch script, one event a line, against windows built as start-up builds
// them. Returns 0 when the script showed no message box, 1 when it showed one, 2 for a
// malformed script (reported with its line number on err). The program's exit status also
// counts the message boxes of start-up: see BatchExitStatus.
int RunBatchScript(std::istream& script, std::ostream& out, std::ostream& err, WindowSet& windows,
                   vcl::HeadlessWindowSystem& ws);

// The exit status of a run: the script's status, raised to 1 when a message box was shown at
// any time of the run (start-up included) and the script was well formed.
int BatchExitStatus(int scriptStatus, const vcl::HeadlessWindowSystem& ws);

// The same, with a person's session round the windows: undo and redo, scripts run from the
// File menu, and the events written to recording (as batch lines) when one is given.
int RunBatchSession(std::istream& script, std::ostream& out, std::ostream& err, WindowSet& windows,
                    vcl::HeadlessWindowSystem& ws, std::unique_ptr<std::ostream> recording = nullptr);

}  // namespace qv
