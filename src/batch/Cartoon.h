#pragma once
#include <string>
#include <vector>

#include "app/ProgramOptions.h"

namespace qv {

// quorvale-batch --cartoon [--out DIR] [--jobs N] [--shard I/N] PHOTO-OR-FOLDER...
//
// Makes a cartoon of every photo (a folder: its pictures, sorted by name), each in a fresh
// state with a data root of its own whose galleries are those of the caller's data root (one
// worker process a job makes photos in turn, handed the next whenever it is free), and writes
// NAME.png, NAME.face.png, NAME.qvb and NAME.json into DIR. Returns the exit status: 0 when
// every photo made a cartoon, 1 when any failed, 2 when DIR cannot be made.
int RunCartoonCommand(const BatchOptions& options, const std::string& executable);

// A worker of RunCartoonCommand (a forked copy of it): reads requests from fd (a photo's
// private data root and the photo, each ended by a NUL), makes each photo's cartoon in its
// root, leaves "made" or failure.txt there and answers '\n'; returns when fd ends.
int RunCartoonWorker(const std::string& outDir, int fd, const std::string& executable);

// One photo, in the data root the environment names. Writes the four files
// into outDir, or returns 1 after writing the reason into failureFile.
int RunOneCartoon(const std::string& photo, const std::string& outDir, const std::string& failureFile,
                  const std::string& executable);

}  // namespace qv
