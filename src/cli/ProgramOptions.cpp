/*
 * Turns the command lines of the two programs into WindowOptions and BatchOptions. Each Parse
 * function fills an OptionParser with help sections and with callbacks that check a value and
 * store it, then runs it and returns its status if there is one. Rules that span several
 * arguments, such as the number of operands or the options that need --cartoon, are checked
 * afterwards, when the whole line is known. The callbacks keep references to the options and to a
 * local flag, so both must live until parsing is over.
 */
#include "ProgramOptions.h"

#include <algorithm>

#include "CommandLine.h"
#include "DataRootLayout.h"
#include "platform/Paths.h"
#include "script/Help.h"

namespace qv {

namespace {

// Names the root in force for this run, so the text follows the environment. It is put together
// before the command line is parsed, at every start and not just for --help.
std::string DataRootSection() {
    return "  $QUORVALE_ROOT if set, else $XDG_DATA_HOME/quorvale, else ~/.local/share/quorvale\n"
           "  (here: " +
           vcl::DataRoot() +
           ").\n" + cli::DataRootLayoutText() +
           " An installed program that finds no data root prepares\n"
           "  the default one from its sample parts when it first starts; see quorvale(1).";
}

// The exit statuses and the op usage are fixed text here, so a change in what the program does has
// to be repeated by hand.
void AddBatchSections(cli::OptionParser& parser) {
    parser.Section("Script commands", script::LanguageHelp());
    parser.Section("One command by name",
                   "  quorvale-batch op NAME [ARG]... IN OUT\n"
                   "                    run one whole-picture command of the main window on the working\n"
                   "                    picture File > Open makes of IN and write its result to OUT, without\n"
                   "                    the windows; exit status 1 when it fails, 2 for a wrong call\n"
                   "  quorvale-batch op --list\n"
                   "                    list the commands with their arguments");
    parser.Section("Data root", DataRootSection());
    parser.Section("Exit status",
                   "  0  no message box was shown\n"
                   "  1  a message box was shown, start-up included (each is printed to standard\n"
                   "     error as \"error: TEXT\" or \"message: TEXT\"), or the data root is in use by\n"
                   "     another process or could not be prepared (said on standard error)\n"
                   "  2  a malformed script (with its line number), an unreadable SCRIPT or a wrong\n"
                   "     command line; with --cartoon, an output folder that cannot be made or a\n"
                   "     sheet that cannot be written");
}

// --jobs N: an error text, or empty when N was taken.
std::string TakeJobs(const std::string& v, BatchOptions& options) {
    // Only digits pass, so a sign, a blank or a fraction is refused and stoi below cannot fail on
    // the form of the text.
    if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos) return "--jobs needs a number of at least 1";
    // Any larger number means as many as may be (the run keeps to its cap).
    const std::size_t digits = v.size() - std::min(v.find_first_not_of('0'), v.size());
    // Leading zeros do not count as digits: "0008" has one and gives 8, while "1000000" has seven
    // and becomes 999999 without reaching stoi, which could overflow on a long number. For "000"
    // the search finds nothing, min takes the full size, digits is 0 and stoi gives 0, which the
    // next line refuses.
    options.jobs = digits > 6 ? 999999 : std::stoi(v);
    if (options.jobs < 1) return "--jobs needs a number of at least 1";
    return {};
}

// --shard I/N: an error text, or empty when I/N was taken.
std::string TakeShard(const std::string& v, BatchOptions& options) {
    const auto slash = v.find('/');
    auto number = [](const std::string& t) {
        // Nine digits are at most 999999999, which fits a 32-bit int, so stoi cannot overflow. In
        // "1/2/3" the part after the first slash is "2/3", which is refused for its slash.
        return !t.empty() && t.size() <= 9 && t.find_first_not_of("0123456789") == std::string::npos;
    };
    if (slash == std::string::npos || !number(v.substr(0, slash)) || !number(v.substr(slash + 1)))
        return "--shard needs I/N with 0 <= I < N";
    options.shard = std::stoi(v.substr(0, slash));
    options.shards = std::stoi(v.substr(slash + 1));
    if (options.shards < 1 || options.shard >= options.shards) return "--shard needs I/N with 0 <= I < N";
    return {};
}

// --cartoon and the options that go only with it; given is set when one of those is taken.
void AddCartoonOptions(cli::OptionParser& parser, BatchOptions& options, bool& given) {
    parser.Flag("--cartoon",
                "make a cartoon of every PHOTO (a folder: its pictures, sorted by name)\n"
                "                    instead of running a script: NAME.png, NAME.face.png, NAME.qvb,\n"
                "                    NAME.json",
                [&options] { options.cartoon = true; });
    // Each taker returns an error text, or empty when the value was taken.
    auto noted = [&given](std::string error) {
        // A refused value leaves given as it was. The callbacks below each hold a copy of noted,
        // but every copy refers to the caller's flag, so they keep working after this function
        // returns.
        if (error.empty()) given = true;
        return error;
    };
    parser.Value("--out", "DIR", "with --cartoon: the folder to write into (default: the current one)",
                 [&options, noted](const std::string& v) -> std::string {
                     if (v.empty()) return "--out needs a folder";
                     options.out = v;
                     return noted({});
                 });
    // The bound in the help text comes from kMaxJobsPerCore and follows a change there; the number
    // taken is not cut down to it here.
    parser.Value("--jobs", "N",
                 "with --cartoon: photos made at once (default: the number of cores;\n"
                 "                    at most " + std::to_string(kMaxJobsPerCore) + " times that, and fewer where open files are few)",
                 [&options, noted](const std::string& v) { return noted(TakeJobs(v, options)); });
    parser.Value("--format", "EXT", "with --cartoon: the two pictures' format: png (default), bmp or jpg",
                 [&options, noted](const std::string& v) -> std::string {
                     // The comparison is exact, so "PNG" or "jpeg" is refused.
                     if (v != "png" && v != "bmp" && v != "jpg") return "--format needs png, bmp or jpg";
                     options.pictureFormat = v;
                     return noted({});
                 });
    parser.Value("--sheet", "FILE",
                 "with --cartoon: also write FILE, one picture of the run: each photo\n"
                 "                    beside its cartoon and its name, or beside why it failed",
                 [&options, noted](const std::string& v) -> std::string {
                     // An empty sheet means that none is wanted, so an empty name would otherwise
                     // drop the option without a word.
                     if (v.empty()) return "--sheet needs a file name";
                     options.sheet = v;
                     return noted({});
                 });
    parser.Value("--shard", "I/N", "with --cartoon: only every N-th photo, from the I-th (0-based)",
                 [&options, noted](const std::string& v) { return noted(TakeShard(v, options)); });
}

}  // namespace

std::optional<int> ParseWindowOptions(int argc, const char* const* argv, WindowOptions& options, std::ostream& out,
                                      std::ostream& err) {
    cli::OptionParser parser("quorvale", "[OPTION]... [PHOTO]",
                             "Turn face photographs into simple cartoons.\n"
                             "PHOTO (BMP, PNG, JPEG or GIF) is opened at start-up as File > Open opens it.");
    // Qt reads these itself when the window starts.
    for (const char* name : {"-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry",
                             "-qwindowicon", "-qwindowtitle", "-session", "-display", "-geometry", "-name", "-title",
                             "-style", "-stylesheet"})
        parser.PassThrough(name, true);
    // Qt expects a value after each of the options above, as in -style NAME, and none after these;
    // the second argument tells the two kinds apart.
    for (const char* name : {"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"}) parser.PassThrough(name, false);
    parser.Section("Toolkit options", "  Qt's own options (-platform NAME, -display DISPLAY, -style NAME, ...) are passed to Qt.");
    parser.Section("Data root", DataRootSection());
    parser.Section("Exit status",
                   "  0  the main window was closed (message boxes shown on the way do not change it)\n"
                   "  1  the data root is in use by another process (it is named)\n"
                   "  2  a wrong command line");
    // A status means the run is already settled, as after --help, so the operands are not looked
    // at.
    if (auto status = parser.Parse(argc, argv, out, err)) return status;
    if (parser.Operands().size() > 1) return parser.UsageError(err, "one photo at a time");
    options.photo = parser.Operands().empty() ? "" : parser.Operands().front();
    return std::nullopt;
}

// The operands have two meanings: with --cartoon they are one or more photos or folders, without
// it there must be exactly one, the script.
std::optional<int> ParseBatchOptions(int argc, const char* const* argv, BatchOptions& options, std::ostream& out,
                                     std::ostream& err) {
    cli::OptionParser parser("quorvale-batch", "[OPTION]... SCRIPT",
                             "Build the Quorvale windows without showing them and run SCRIPT (- for standard\n"
                             "input) on them, one event a line. Paths in the script are relative to the current\n"
                             "folder; quorvale-batch(1) describes the script language.");
    parser.Value("--record", "OUT",
                 "write the events the script runs to OUT, as File > Record session... does",
                 [&options](const std::string& path) {
                     if (path.empty()) return std::string("--record needs a file name");
                     options.record = path;
                     return std::string();
                 });
    AddBatchSections(parser);
    // The option values alone could not show this: "--out ." and "--format png" leave the same
    // values as giving no option at all.
    bool cartoonOptionGiven = false;
    AddCartoonOptions(parser, options, cartoonOptionGiven);
    if (auto status = parser.Parse(argc, argv, out, err)) return status;
    // Tested after parsing, so "--jobs 4 --cartoon a.png" and "--cartoon --jobs 4 a.png" are
    // equally good.
    if (options.cartoon) {
        if (parser.Operands().empty()) return parser.UsageError(err, "--cartoon needs a PHOTO or a folder");
        options.photos = parser.Operands();
        return std::nullopt;
    }
    // Comes before the operand checks, so a lone "--jobs 4" is answered with the need for
    // --cartoon and not with a missing script.
    if (cartoonOptionGiven)
        return parser.UsageError(err, "--out, --jobs, --shard, --format and --sheet go with --cartoon");
    if (parser.Operands().empty()) return parser.UsageError(err, "no SCRIPT given (- reads standard input)");
    if (parser.Operands().size() > 1) return parser.UsageError(err, "one SCRIPT at a time");
    options.script = parser.Operands().front();
    return std::nullopt;
}

}  // namespace qv
