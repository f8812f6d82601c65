/*
 * Turns argv into option callbacks and a list of operands, driven by a table that the program
 * fills before it parses. Parse walks the arguments once, looks each option up in that table and
 * runs its callback on the spot, so the order on the command line is the order of the effects.
 * Help text is built from the same table, which keeps the two in step. Parsing stops at the first
 * error or at a request for help or version.
 */
#include "CommandLine.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "cli/Version.h"

namespace qv::cli {

namespace {
const char kHelp[] = "--help";
const char kVersion[] = "--version";
}  // namespace

OptionParser::OptionParser(std::string program, std::string usage, std::string summary)
    : program_(std::move(program)), usage_(std::move(usage)), summary_(std::move(summary)) {
    // The two built-in options have no callback: Parse answers them by name before it would call
    // one.
    options_.push_back({kHelp, "", "show this help and exit", nullptr});
    options_.push_back({kVersion, "", "show the program's name and version and exit", nullptr});
}

void OptionParser::Flag(std::string name, std::string help, std::function<void()> set) {
    // Wrapped to the signature of a valued option, so Parse calls both kinds alike; the empty
    // string returned means no error.
    options_.push_back({std::move(name), "", std::move(help), [set = std::move(set)](const std::string&) {
                            set();
                            return std::string();
                        }});
}

void OptionParser::Value(std::string name, std::string valueName, std::string help,
                         std::function<std::string(const std::string&)> set) {
    options_.push_back({std::move(name), std::move(valueName), std::move(help), std::move(set)});
}

void OptionParser::PassThrough(std::string name, bool takesValue) {
    // An empty valueName marks a flag, so the placeholder only tells Parse that a value follows;
    // HelpText skips these rows.
    options_.push_back({std::move(name), takesValue ? "VALUE" : "", "", nullptr, true});
}

void OptionParser::Section(std::string title, std::string body) {
    sections_.emplace_back(std::move(title), std::move(body));
}

const OptionParser::Option* OptionParser::Find(const std::string& name) const {
    for (const Option& o : options_)
        if (o.name == name) return &o;
    return nullptr;
}

int OptionParser::UsageError(std::ostream& err, const std::string& text) const {
    err << program_ << ": " << text << "\nTry '" << program_ << " --help' for more information.\n";
    return 2;
}

std::optional<int> OptionParser::Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    operands_.clear();
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An empty argument is tested before arg[0] is looked at, and past this line arg has at
        // least two characters, which the arg[1] test below relies on.
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            operands_.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "-h") {
            out << HelpText();
            return 0;
        }
        const auto eq = arg.find('=');
        // Without an equals sign eq is npos and substr gives the whole argument.
        const std::string name = arg.substr(0, eq);
        const Option* option = Find(name);
        // Another layer's options start with one dash; ours with two.
        if (!option || option->passThrough != (arg[1] != '-')) return UsageError(err, "unrecognized option '" + arg + "'");
        if (option->passThrough) {
            // A value joined by an equals sign is part of this argument; otherwise the next one is
            // skipped unread. If there is none, i passes argc and the loop simply ends.
            if (!option->valueName.empty() && eq == std::string::npos) ++i;
            continue;
        }
        if (name == kHelp || name == kVersion) {
            if (eq != std::string::npos) return UsageError(err, "option '" + name + "' takes no value");
            out << (name == kHelp ? HelpText() : VersionText());
            return 0;
        }
        std::string value;
        if (option->valueName.empty()) {
            if (eq != std::string::npos) return UsageError(err, "option '" + name + "' takes no value");
        } else if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
        } else if (i + 1 < argc) {
            // The next argument is taken whatever it looks like, even one that starts with a dash.
            value = argv[++i];
        } else {
            return UsageError(err, "option '" + name + "' needs a value (" + option->valueName + ")");
        }
        // Callbacks of earlier options have already run when a later one fails; their effects are
        // not undone.
        if (const std::string problem = option->set(value); !problem.empty()) return UsageError(err, problem);
    }
    return std::nullopt;
}

std::string OptionParser::HelpText() const {
    std::vector<std::pair<std::string, const Option*>> rows;
    std::size_t width = 0;
    for (const Option& o : options_) {
        if (o.passThrough) continue;
        std::string left = (o.name == kHelp ? "  -h, " : "      ") + o.name;
        if (!o.valueName.empty()) left += " " + o.valueName;
        width = std::max(width, left.size());
        rows.emplace_back(std::move(left), &o);
    }
    std::ostringstream s;
    s << "Usage: " << program_ << ' ' << usage_ << '\n' << summary_ << "\n\nOptions:\n";
    // Pads each left column to the widest plus two: with only the built-in options, "--version"
    // makes the width 15, so the 12 characters of "-h, --help" and its indent get 5 spaces.
    for (const auto& [left, o] : rows) s << left << std::string(width + 2 - left.size(), ' ') << o->help << '\n';
    for (const auto& [title, body] : sections_) s << '\n' << title << ":\n" << body << '\n';
    return s.str();
}

std::string OptionParser::VersionText() const {
    return program_ + " (" + kProductName + ") " + kProductVersion + "\n";
}

}  // namespace qv::cli
