#pragma once
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace qv::cli {

// The command line as both programs read it: long options (--name, --name=VALUE or
// --name VALUE), -h for --help, "--" ends the options, "-" alone is an operand (standard input).
// --help and --version are always there. A program describes its options in a table and then
// reads what the parse left: the operands and whatever its option callbacks stored.
class OptionParser {
public:
    // usage: what follows the program name on the usage line ("[OPTION]... SCRIPT").
    // summary: what the program does, a line or two, printed under the usage line.
    OptionParser(std::string program, std::string usage, std::string summary);

    // An option without a value.
    void Flag(std::string name, std::string help, std::function<void()> set);
    // An option with a value; set returns an error text, empty when the value is fine.
    void Value(std::string name, std::string valueName, std::string help,
               std::function<std::string(const std::string&)> set);
    // An option of another layer (the toolkit's -platform NAME, -style NAME, ...): accepted with
    // its value, left alone and not listed one by one.
    void PassThrough(std::string name, bool takesValue);
    // A section printed after the options in --help ("Exit status", "Data root", ...); body lines
    // are printed as they are.
    void Section(std::string title, std::string body);

    // Reads argv[1...]. Returns nothing when the program should run, else the status to exit
    // with: 0 after --help (on out) or --version (on out), 2 after a wrong option (on err).
    std::optional<int> Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
    const std::vector<std::string>& Operands() const { return operands_; }

    // A wrong command line found after parsing (a missing operand, two modes at once): one
    // line, then where to find help, both on err. Returns 2, the status to exit with.
    int UsageError(std::ostream& err, const std::string& text) const;

    std::string HelpText() const;
    std::string VersionText() const;

private:
    struct Option {
        std::string name;       // with its dashes
        std::string valueName;  // empty: a flag
        std::string help;
        std::function<std::string(const std::string&)> set;
        bool passThrough = false;
    };
    const Option* Find(const std::string& name) const;

    std::string program_, usage_, summary_;
    std::vector<Option> options_;
    std::vector<std::pair<std::string, std::string>> sections_;
    std::vector<std::string> operands_;
};

}  // namespace qv::cli
