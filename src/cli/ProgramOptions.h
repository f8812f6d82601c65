#pragma once
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace qv {

// The command lines of the two programs, each an option table over cli::OptionParser. Each
// Parse function returns nothing when the program should run with the options it filled in,
// else the status to exit with (0 after --help or --version, 2 for a wrong command line), the
// text already printed.

struct WindowOptions {
    std::string photo;  // opened at start-up as Open would; empty: none
};
std::optional<int> ParseWindowOptions(int argc, const char* const* argv, WindowOptions& options, std::ostream& out,
                                      std::ostream& err);

// Workers --cartoon runs at most, for each core.
inline constexpr int kMaxJobsPerCore = 4;

struct BatchOptions {
    std::string script;  // a file, or "-" for standard input
    // --cartoon PHOTO-OR-FOLDER... instead of a script.
    bool cartoon = false;
    std::vector<std::string> photos;
    std::string out = ".";  // --out DIR
    int jobs = 0;           // --jobs N; 0: the number of cores; at most kMaxJobsPerCore a core
    int shard = 0, shards = 1;  // --shard I/N
    std::string pictureFormat = "png";  // --format EXT: the extension the two pictures are written with
    std::string sheet;  // --sheet FILE: a contact sheet of the run is written there; empty: none
    std::string record;  // where the events run are written as a session script; empty: nowhere
};
std::optional<int> ParseBatchOptions(int argc, const char* const* argv, BatchOptions& options, std::ostream& out,
                                     std::ostream& err);

}  // namespace qv
