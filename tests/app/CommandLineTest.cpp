// The command lines of both programs: help, version, wrong options, operands, toolkit options.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "TestSupport.h"
#include "cli/CommandLine.h"
#include "cli/ProgramOptions.h"
#include "cli/Version.h"

namespace {

// An empty status means the command line was accepted and the program goes on; a number is the
// exit status with which it should stop at once.
struct Outcome {
    std::optional<int> status;
    std::string out, err;
};

// Runs either program's parser on args with its output caught. The argv[0] put in front is just
// "program", while the tests expect quorvale or quorvale-batch in the texts, so those names cannot
// come from argv[0].
template <class Options, class ParseFn>
Outcome Parse(ParseFn parse, const std::vector<const char*>& args, Options& options) {
    std::vector<const char*> argv{"program"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::ostringstream out, err;
    Outcome o;
    o.status = parse(int(argv.size()), argv.data(), options, out, err);
    o.out = out.str();
    o.err = err.str();
    return o;
}

// The whole of what a refused command line prints, so comparing with it also rules out further
// lines. For "tool" and "x" it is "tool: x", then "Try 'tool --help' for more information."
std::string Wrong(const std::string& program, const std::string& line) {
    return program + ": " + line + "\nTry '" + program + " --help' for more information.\n";
}

}  // namespace

TEST(BatchCommandLine, HelpAndVersionPrintToStandardOutputAndExitZero) {
    qv::test::TempRoot root;
    for (const char* arg : {"--help", "-h"}) {
        qv::BatchOptions options;
        const Outcome o = Parse(qv::ParseBatchOptions, {arg}, options);
        ASSERT_EQ(o.status, 0) << arg;
        EXPECT_EQ(o.err, "");
        // rfind with position 0 can only match at the very start, so this asks whether the text
        // begins with the usage line.
        EXPECT_EQ(o.out.rfind("Usage: quorvale-batch [OPTION]... SCRIPT\n", 0), 0u) << o.out;
        // The last part is the temporary root made above, so the help has to show the folder in
        // force now and not a fixed text.
        for (const std::string& part : {std::string("--version"), std::string("Exit status:"),
                                        std::string("  2  a malformed script"), "(here: " + root.Path().string() + ")"})
            EXPECT_NE(o.out.find(part), std::string::npos) << part << " missing from\n" << o.out;
    }
    qv::BatchOptions options;
    // An operand beside --version does not matter: the version is printed and the script is not
    // run.
    const Outcome o = Parse(qv::ParseBatchOptions, {"--version", "script.txt"}, options);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, std::string("quorvale-batch (Quorvale) ") + qv::kProductVersion + "\n");
    EXPECT_EQ(o.err, "");
}

TEST(BatchCommandLine, WrongCommandLinesGiveOneLineAndTheWayToHelpWithStatusTwo) {
    // The -platform case is the counterpart of the window program, which accepts that option for
    // its toolkit; the batch program has to refuse it.
    const std::pair<std::vector<const char*>, std::string> cases[] = {
        {{"--frobnicate", "s.txt"}, "unrecognized option '--frobnicate'"},
        {{"s.txt", "-x"}, "unrecognized option '-x'"},
        {{"-platform", "offscreen", "s.txt"}, "unrecognized option '-platform'"},
        {{"--help=yes"}, "option '--help' takes no value"},
        {{}, "no SCRIPT given (- reads standard input)"},
        {{"a.txt", "b.txt"}, "one SCRIPT at a time"},
    };
    for (const auto& [args, line] : cases) {
        qv::BatchOptions options;
        const Outcome o = Parse(qv::ParseBatchOptions, args, options);
        EXPECT_EQ(o.status, 2) << line;
        // Nothing may reach standard output, where a caller could take the message for a result.
        EXPECT_EQ(o.out, "") << line;
        EXPECT_EQ(o.err, Wrong("quorvale-batch", line));
    }
}

TEST(BatchCommandLine, AWrongCartoonValueNamesItsOption) {
    // Shards count from 0, so 1000000/1000000 is one too far, while 999999/1000000 further down is
    // the last one allowed. The last two cases have good values but lack --cartoon, and share one
    // message for all five options.
    const std::pair<std::vector<const char*>, std::string> cases[] = {
        {{"--cartoon", "--shard", "1000000/1000000", "p"}, "--shard needs I/N with 0 <= I < N"},
        {{"--cartoon", "--shard", "1/x", "p"}, "--shard needs I/N with 0 <= I < N"},
        {{"--cartoon", "--jobs", "0", "p"}, "--jobs needs a number of at least 1"},
        {{"--cartoon", "--out=", "p"}, "--out needs a folder"},
        {{"--cartoon", "--format", "gif", "p"}, "--format needs png, bmp or jpg"},
        {{"--cartoon", "--sheet=", "p"}, "--sheet needs a file name"},
        {{"--format", "bmp", "s.txt"}, "--out, --jobs, --shard, --format and --sheet go with --cartoon"},
        {{"--sheet", "s.png", "s.txt"}, "--out, --jobs, --shard, --format and --sheet go with --cartoon"},
    };
    for (const auto& [args, line] : cases) {
        qv::BatchOptions options;
        const Outcome o = Parse(qv::ParseBatchOptions, args, options);
        EXPECT_EQ(o.status, 2) << line;
        EXPECT_EQ(o.err, Wrong("quorvale-batch", line));
    }
    // More jobs than any machine runs is as many as may be, never taken for too few.
    for (const char* many : {"2147483648", "99999999999999999999", "0001000000"}) {
        qv::BatchOptions options;
        const Outcome o = Parse(qv::ParseBatchOptions, {"--cartoon", "--jobs", many, "p"}, options);
        EXPECT_EQ(o.status, std::nullopt) << many << ": " << o.err;
        EXPECT_EQ(options.jobs, 999999) << many;
    }
    {
        qv::BatchOptions options;
        // Three digits, but still zero: the value decides, not the length of the text.
        const Outcome o = Parse(qv::ParseBatchOptions, {"--cartoon", "--jobs", "000", "p"}, options);
        EXPECT_EQ(o.err, Wrong("quorvale-batch", "--jobs needs a number of at least 1"));
    }
    // A shard of a long list: every number the list could need is taken.
    qv::BatchOptions options;
    const Outcome o = Parse(qv::ParseBatchOptions, {"--cartoon", "--shard", "999999/1000000", "p"}, options);
    EXPECT_EQ(o.status, std::nullopt) << o.err;
    EXPECT_EQ(options.shard, 999999);
    EXPECT_EQ(options.shards, 1000000);
}

TEST(BatchCommandLine, TheScriptOperandIsAFileOrADashAndFollowsADoubleDashAsItIs) {
    // A lone dash is an operand, not an option. After a double dash even --help is taken as a
    // script name, so the status stays empty and no help is printed.
    const std::pair<std::vector<const char*>, std::string> cases[] = {
        {{"run.txt"}, "run.txt"}, {{"-"}, "-"}, {{"--", "--help"}, "--help"}, {{"--", "-"}, "-"}};
    for (const auto& [args, script] : cases) {
        qv::BatchOptions options;
        const Outcome o = Parse(qv::ParseBatchOptions, args, options);
        EXPECT_EQ(o.status, std::nullopt) << script << o.err;
        EXPECT_EQ(options.script, script);
    }
}

TEST(WindowCommandLine, TakesOnePhotoAndLeavesTheToolkitsOptionsToIt) {
    // The parser must know which toolkit options take a value. In -platform offscreen the second
    // word is not the photo, but -reverse takes none, so the face.jpg after it is. A value may
    // also be joined by an equals sign, as in -style=fusion.
    const std::pair<std::vector<const char*>, std::string> cases[] = {
        {{}, ""},
        {{"face.jpg"}, "face.jpg"},
        {{"-platform", "offscreen", "face.jpg"}, "face.jpg"},
        {{"-style=fusion", "-reverse", "face.jpg", "-display", ":1"}, "face.jpg"},
        {{"--", "-face.bmp"}, "-face.bmp"},
    };
    for (const auto& [args, photo] : cases) {
        qv::WindowOptions options;
        const Outcome o = Parse(qv::ParseWindowOptions, args, options);
        EXPECT_EQ(o.status, std::nullopt) << photo << o.err;
        EXPECT_EQ(options.photo, photo);
    }
}

TEST(WindowCommandLine, HelpVersionAndWrongOptions) {
    qv::WindowOptions options;
    Outcome o = Parse(qv::ParseWindowOptions, {"--help"}, options);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out.rfind("Usage: quorvale [OPTION]... [PHOTO]\n", 0), 0u) << o.out;
    EXPECT_NE(o.out.find("Exit status:"), std::string::npos);
    EXPECT_EQ(o.out.find("-platformpluginpath"), std::string::npos) << "toolkit options are not listed one by one";
    o = Parse(qv::ParseWindowOptions, {"--version"}, options);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, std::string("quorvale (Quorvale) ") + qv::kProductVersion + "\n");

    // With two dashes --platform is an ordinary unknown option; only the spelling with one dash is
    // left to the toolkit.
    const std::pair<std::vector<const char*>, std::string> wrong[] = {
        {{"--platform", "offscreen"}, "unrecognized option '--platform'"},
        {{"-q"}, "unrecognized option '-q'"},
        {{"a.bmp", "b.bmp"}, "one photo at a time"},
    };
    for (const auto& [args, line] : wrong) {
        o = Parse(qv::ParseWindowOptions, args, options);
        EXPECT_EQ(o.status, 2) << line;
        EXPECT_EQ(o.err, Wrong("quorvale", line));
    }
}

TEST(OptionParser, ValuesComeAfterAnEqualsSignOrAsTheNextArgumentAndAreChecked) {
    std::string out;
    int jobs = 0;
    bool dry = false;
    qv::cli::OptionParser parser("tool", "[OPTION]... FILE", "Does things.");
    // The callback returns an empty string to accept a value; any other text is the error line to
    // print, as the jobs callback below shows.
    parser.Value("--out", "DIR", "where to write", [&](const std::string& v) {
        out = v;
        return std::string();
    });
    parser.Value("--jobs", "N", "how many at once", [&](const std::string& v) {
        // atoi gives 0 for text without a number, so "none" fails the same test as a plain 0.
        jobs = std::atoi(v.c_str());
        return jobs > 0 ? std::string() : "'" + v + "' is not a number of jobs";
    });
    parser.Flag("--dry-run", "write nothing", [&] { dry = true; });
    std::ostringstream sout, serr;
    // Covers both ways to give a value, a value with a space in it, and an operand between
    // options, which must not end the parsing.
    const char* good[] = {"tool", "--out", "x y", "in.txt", "--jobs=3", "--dry-run"};
    EXPECT_EQ(parser.Parse(6, good, sout, serr), std::nullopt) << serr.str();
    EXPECT_EQ(out, "x y");
    EXPECT_EQ(jobs, 3);
    EXPECT_TRUE(dry);
    EXPECT_EQ(parser.Operands(), std::vector<std::string>{"in.txt"});

    // The same parser is used again after its successful run. The first and third lines come from
    // the parser itself, the second from the jobs callback.
    const std::pair<std::vector<const char*>, std::string> wrong[] = {
        {{"tool", "--out"}, "option '--out' needs a value (DIR)"},
        {{"tool", "--jobs", "none"}, "'none' is not a number of jobs"},
        {{"tool", "--dry-run=1"}, "option '--dry-run' takes no value"},
    };
    for (const auto& [args, line] : wrong) {
        std::ostringstream o, e;
        EXPECT_EQ(parser.Parse(int(args.size()), args.data(), o, e), 2) << line;
        EXPECT_EQ(e.str(), Wrong("tool", line));
    }

    const std::string help = parser.HelpText();
    // The two built-in options come first, then the others in the order they were added. The
    // longest left part, such as "      --version", has 15 characters, so each description starts
    // after 17.
    EXPECT_EQ(help,
              "Usage: tool [OPTION]... FILE\nDoes things.\n\nOptions:\n"
              "  -h, --help     show this help and exit\n"
              "      --version  show the program's name and version and exit\n"
              "      --out DIR  where to write\n"
              "      --jobs N   how many at once\n"
              "      --dry-run  write nothing\n");
}
