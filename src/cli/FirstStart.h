#pragma once
#include <filesystem>
#include <string>

namespace qv {

// The running program's file, read from the system once (empty when it cannot be).
const std::filesystem::path& ProgramFile();

// The folder the running program was started from (its bin folder once installed).
std::filesystem::path ProgramFolder();

// Lays out a data root from an installed data folder (parts/<gallery>/, sample/face.bmp): makes
// the work folder, the four gallery folders and photos/, fills each gallery folder that is empty
// with the sample parts and puts the sample photo in photos/ unless a file of that name is there.
// Never replaces a file. Throws std::filesystem::filesystem_error when a folder cannot be made.
void PrepareDataRoot(const std::filesystem::path& dataFolder, const std::filesystem::path& root);

// First start of an installed program: prepares the default data root when QUORVALE_ROOT is not
// set, the root does not exist yet and the installed data folder (share/quorvale beside the
// program's folder) does. Anything else is left alone: a root someone chose, made or emptied,
// a program run from its build folder, and a root relative to the current folder (no home). Returns whether it prepared; never throws (the
// program then starts as it would without).
// When preparing was due but failed (a folder on the way is a file, a home that cannot be
// written), problem (if given) says so and where.
bool PrepareDataRootOnFirstStart(const std::filesystem::path& programFolder, std::string* problem = nullptr);

}  // namespace qv
