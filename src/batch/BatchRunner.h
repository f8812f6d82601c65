#pragma once
#include <iosfwd>
#include <string>

namespace vcl {
class HeadlessWindowSystem;
}

namespace qv {

class WindowSet;

// Runs a quorvale-batch script, one event a line, against windows built as start-up builds
// them. Returns the exit status: 0 when no message box was shown, 1 when one was, 2 for a
// malformed script (reported with its line number on err).
int RunBatchScript(std::istream& script, std::ostream& out, std::ostream& err, WindowSet& windows,
                   vcl::HeadlessWindowSystem& ws);

}  // namespace qv
