#pragma once
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace vcl {
class TForm;
}

namespace qv::script {

// The windows a script drives, found by name (nullptr: no such window), and where its
// `answer` lines go: the queue of the next file dialogs' answers (nothing: cancel).
struct ScriptTarget {
    std::function<vcl::TForm*(const std::string& name)> findForm;
    std::function<void(std::optional<std::string> answer)> queueAnswer;
};

// Runs a script one event a line until it ends or the application is terminated; `print`
// lines write to out. False when a line is malformed, reported on err as
// "script line N: what is wrong" (the lines before it have run).
bool RunScript(std::istream& script, std::ostream& out, std::ostream& err, const ScriptTarget& target);

}  // namespace qv::script
