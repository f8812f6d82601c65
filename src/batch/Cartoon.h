#pragma once
#include <string>

#include "cli/ProgramOptions.h"

namespace qv {

// quorvale-batch --cartoon [--out DIR] [--jobs N] [--shard I/N] [--sheet FILE] PHOTO-OR-FOLDER...
//
// Makes a cartoon of every photo (a folder: its pictures, sorted by name), each in a fresh
// state with a data root of its own whose galleries are those of the caller's data root (one
// worker process a job makes photos in turn, handed the next whenever it is free), and writes
// NAME.png, NAME.face.png, NAME.qvb and NAME.json into DIR; with a sheet, one picture of the run
// (CartoonSheet.h) after the last photo. Returns the exit status: 0 when every photo made a
// cartoon, 1 when any failed, 2 when DIR cannot be made or the sheet cannot be written.
int RunCartoonCommand(const BatchOptions& options, const std::string& executable);

}  // namespace qv
